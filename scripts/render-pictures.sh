#!/bin/sh
# Renders the program's PNG pictures from their SVG sources (needs rsvg-convert
# from librsvg2-bin). The results are committed; run again after editing an SVG.
set -eu
cd "$(dirname "$0")/../resources"
for size in 16 24 32 48; do
  rsvg-convert -w "$size" -h "$size" icons/tintnote.svg -o "icons/tintnote-$size.png"
done
