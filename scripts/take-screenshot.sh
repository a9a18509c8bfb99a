#!/bin/sh
# Takes the screenshot of the program's main window kept in
# resources/screenshots/main-window.png (shown by the README and the AppStream
# metainfo). Runs the built program under Xvfb with a sample comment restored
# at start; needs xvfb-run (xvfb), xdotool and import (imagemagick).
#   scripts/take-screenshot.sh [build folder]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
program="$build/src/app/tintnote"
archiver="$build/tests/archive/fakebin/rar"
out="$here/resources/screenshots/main-window.png"

for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "take-screenshot: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "take-screenshot: build the program first ($program)" >&2; exit 1; }
[ -x "$archiver" ] || { echo "take-screenshot: build the tests first ($archiver)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# A home of its own: the settings name the sample comment as the one saved
# last, so the program opens it at start. The tests' stand-in archiver plays
# `rar`, so the status bar shows a version instead of the missing-archiver
# question.
mkdir -p "$work/config/tintnote" "$work/bin" "$work/runtime"
chmod 700 "$work/runtime"
cp "$here/resources/screenshots/sample.mcw" "$work/Сборник утилит.mcw"
cat >"$work/config/tintnote/HKEY_CURRENT_USER.json" <<JSON
{
  "Software\\\\Vestrel Soft\\\\Tintnote\\\\1.0.0": {
    "LastComment": { "type": "REG_SZ", "data": "$work/Сборник утилит.mcw" },
    "SaveCounter": { "type": "REG_DWORD", "data": 1 }
  }
}
JSON
ln -s "$archiver" "$work/bin/rar"

cat >"$work/shoot.sh" <<'SHOT'
#!/bin/sh
set -eu
"$PROGRAM" &
pid=$!
# The class of the window is what the desktop entry's StartupWMClass names.
window=$(xdotool search --sync --onlyvisible --class '^tintnote$' | head -n 1)
sleep 2 # let the banner and the archiver's version arrive
import -window "$window" "$OUT"
kill "$pid"
wait "$pid" 2>/dev/null || true
SHOT
chmod +x "$work/shoot.sh"

HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  PATH="$work/bin:$PATH" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
  PROGRAM="$program" OUT="$work/shot.png" \
  xvfb-run -a -s "-screen 0 1024x768x24" "$work/shoot.sh"

# Drop the metadata that changes from run to run, so an unchanged window
# gives an unchanged file.
convert "$work/shot.png" -strip "$out"
echo "take-screenshot: wrote $out"
