#!/bin/sh
# Installs the build into a temporary DESTDIR and checks the installed tree:
# every file in its place and nothing else, the icons at their sizes, and the
# desktop entry, AppStream metainfo, file type and manual pages through their
# validators.
#   check-install.sh <build folder> <desktop id>
set -eu
build=$1
id=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/checks.sh"

need cmake desktop-file-validate appstreamcli update-mime-database man

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT INT TERM

DESTDIR="$root/dest" cmake --install "$build" --prefix /usr >"$root/install.log" 2>&1 ||
  { cat "$root/install.log"; fail "cmake --install failed"; }
prefix="$root/dest/usr"

# The tree: exactly these files.
expected="$root/expected"
{
  echo bin/tintnote
  echo share/tintnote/pallix.chm
  echo share/tintnote/pallix.en.chm
  echo "share/applications/$id.desktop"
  echo "share/metainfo/$id.metainfo.xml"
  echo "share/mime/packages/$id.xml"
  for size in 16 24 32 48 64 128 256; do
    echo "share/icons/hicolor/${size}x$size/apps/$id.png"
    echo "share/icons/hicolor/${size}x$size/mimetypes/application-x-tintnote-comment.png"
  done
  echo "share/icons/hicolor/scalable/apps/$id.svg"
  echo share/icons/hicolor/scalable/mimetypes/application-x-tintnote-comment.svg
  echo share/man/man1/tintnote.1.gz
  echo share/man/ru/man1/tintnote.1.gz
  echo share/doc/tintnote/copyright
} | LC_ALL=C sort >"$expected"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$root/found"
diff -u "$expected" "$root/found" || fail "the installed tree differs from the expected one"

[ -x "$prefix/bin/tintnote" ] || fail "bin/tintnote is not executable"
for help in pallix.chm pallix.en.chm; do
  cmp -s "$prefix/share/tintnote/$help" "$build/src/app/$help" ||
    fail "the installed help file $help is not the one the build made"
done

check_icons "$prefix" "$id"
check_desktop_files "$prefix" "$id"
check_mime "$prefix" "$id"
check_manuals "$prefix"
check_manuals_cover_help "$prefix"
echo "check-install: all good"
