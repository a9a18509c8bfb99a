#!/bin/sh
# Builds the Debian package from the build folder, unpacks it into a
# temporary root (dpkg-deb -x, the system is never touched) and checks it:
# its name and control fields, the tree and its validators, and the unpacked
# program itself, run from there.
#   check-deb.sh <build folder> <desktop id> <version> <stand-in archiver> <sample comment file>
set -eu
build=$1
id=$2
version=$3
archiver=$4
sample=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/checks.sh"

need cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli update-mime-database man \
  xvfb-run xdotool timeout

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$work/out/tintnote_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work/out"; fail "no $(basename "$deb")"; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tintnote ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Suggests)" = rar ] || fail "Suggests is '$(field Suggests)', not rar"
# The libraries come from dpkg-shlibdeps: Qt's widgets and chmlib at least.
for library in libqt6widgets6 libchm1 libc6; do
  field Depends | grep -q "\(^\|, \)$library\( \|,\|$\)" || fail "Depends lacks $library: $(field Depends)"
done

dpkg-deb -x "$deb" "$work/root"
prefix="$work/root/usr"
for file in bin/tintnote share/tintnote/pallix.chm share/tintnote/pallix.en.chm \
  "share/applications/$id.desktop" \
  "share/metainfo/$id.metainfo.xml" "share/mime/packages/$id.xml" \
  share/man/man1/tintnote.1.gz share/man/ru/man1/tintnote.1.gz; do
  [ -f "$prefix/$file" ] || fail "the package lacks /usr/$file"
done
check_icons "$prefix" "$id"
check_desktop_files "$prefix" "$id"
check_mime "$prefix" "$id"
check_manuals "$prefix"

# The unpacked program, in a home of its own, with the tests' stand-in
# archiver as `rar` so that start-up asks nothing.
mkdir -p "$work/home/.config" "$work/bin" "$work/runtime"
chmod 700 "$work/runtime"
ln -s "$archiver" "$work/bin/rar"
run() {
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
    PATH="$work/bin:$PATH" LC_ALL=C.UTF-8 timeout 60 "$@"
}

out=$(run "$prefix/bin/tintnote" --version) || fail "tintnote --version failed"
[ "$out" = "tintnote $version" ] || fail "tintnote --version printed: $out"
check_manuals_cover_help "$prefix"

cp "$sample" "$work/comment.mcw"
# The comment file read by the unpacked program: the red and yellow of its
# first line come out as the archiver's escape sequences.
esc=$(printf '\033')
run "$prefix/bin/tintnote" --encode "$work/comment.mcw" -o "$work/comment.txt" ||
  fail "tintnote --encode failed"
grep -q "${esc}\[1;31m\*\*\* ${esc}\[1;33mСборник утилит" "$work/comment.txt" ||
  fail "the encoded comment is not the sample's: $(od -c "$work/comment.txt" | head -n 4)"

# A comment file named on the command line: the window opens with it,
# paints and ends.
QT_QPA_PLATFORM=offscreen TINTNOTE_QUIT_AFTER_FIRST_PAINT=1 \
  run "$prefix/bin/tintnote" "$work/comment.mcw" || fail "tintnote <file>.mcw failed"

# F1 in the unpacked program opens its help window: the help file is found
# in the package's data folder, relative to the executable.
cat >"$work/help.sh" <<'SH'
#!/bin/sh
set -eu
"$PROGRAM" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --class '^tintnote$' | head -n 1)
xdotool windowfocus --sync "$window" key F1
status=0
timeout 30 xdotool search --sync --onlyvisible --name '^Справка Tintnote$' >/dev/null || status=1
kill "$pid"
wait "$pid" 2>/dev/null || true
exit "$status"
SH
chmod +x "$work/help.sh"
PROGRAM="$prefix/bin/tintnote" QT_QPA_PLATFORM=xcb run xvfb-run -a "$work/help.sh" ||
  fail "F1 did not open the help window of the unpacked program"
echo "check-deb: all good"
