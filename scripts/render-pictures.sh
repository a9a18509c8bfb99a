#!/bin/sh
# Renders the program's PNG pictures from their SVG sources (needs rsvg-convert
# from librsvg2-bin). The results are committed; run again after editing an SVG.
set -eu
cd "$(dirname "$0")/../resources"
# Prints the width and height stored in a PNG file's IHDR chunk.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%d %d\n", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

# Renders SVG $1 at $2 pixels to name.png and at twice that to name@2x.png
# (picked up by Qt on high-DPI screens), then checks both results.
render_pair() {
  base="${1%.svg}"
  for scale in 1 2; do
    px=$(( $2 * scale ))
    out="$base.png"
    [ "$scale" = 1 ] || out="$base@${scale}x.png"
    rsvg-convert -w "$px" -h "$px" "$1" -o "$out"
    got=$(png_size "$out")
    if [ "$got" != "$px $px" ]; then
      echo "render-pictures: $out is $got, expected $px $px" >&2
      exit 1
    fi
  done
}

# The program's icon and the comment files' icon at every size the desktop's
# icon theme (hicolor) is given; the program also carries its own icon inside.
for size in 16 24 32 48 64 128 256; do
  for name in tintnote tintnote-comment; do
    out="icons/$name-$size.png"
    rsvg-convert -w "$size" -h "$size" "icons/$name.svg" -o "$out"
    got=$(png_size "$out")
    if [ "$got" != "$size $size" ]; then
      echo "render-pictures: $out is $got, expected $size $size" >&2
      exit 1
    fi
  done
done

# Toolbar pictures: 40 x 40, each on the same blue tile.
for name in open save archive colors help web; do
  render_pair "toolbar/$name.svg" 40
done

# Status bar icons: 16 x 16.
for name in archive document; do
  render_pair "status/$name.svg" 16
done
