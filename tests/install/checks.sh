# Checks shared by the install and package tests; sourced, not run.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Fails unless every named program is on PATH (the test tooling of make test).
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps.sh --test)"
  done
}

# The width and height stored in a PNG file's IHDR chunk.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%d %d\n", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

# check_icons <prefix> <id>: each theme PNG is as large as its folder says.
check_icons() {
  for size in 16 24 32 48 64 128 256; do
    for icon in "$1/share/icons/hicolor/${size}x$size/apps/$2.png" \
      "$1/share/icons/hicolor/${size}x$size/mimetypes/application-x-tintnote-comment.png"; do
      got=$(png_size "$icon")
      [ "$got" = "$size $size" ] || fail "$icon is $got, expected $size $size"
    done
  done
}

# The value of key $2 in the [Desktop Entry] group of desktop file $1.
desktop_value() {
  sed -n '/^\[Desktop Entry\]/,/^\[/ s/^'"$2"'=//p' "$1"
}

# check_desktop_files <prefix> <id>: the desktop entry and the metainfo pass
# their validators and agree with each other and with the installed files.
check_desktop_files() {
  desktop="$1/share/applications/$2.desktop"
  metainfo="$1/share/metainfo/$2.metainfo.xml"
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

  [ "$(desktop_value "$desktop" Name)" = Tintnote ] || fail "Name is not Tintnote"
  [ "$(desktop_value "$desktop" Exec)" = "tintnote %f" ] || fail "Exec is not 'tintnote %f'"
  [ "$(desktop_value "$desktop" Icon)" = "$2" ] || fail "Icon is not $2"
  [ "$(desktop_value "$desktop" StartupWMClass)" = tintnote ] || fail "StartupWMClass is not tintnote"
  desktop_value "$desktop" MimeType | grep -q '\(^\|;\)application/x-tintnote-comment;' ||
    fail "MimeType does not name application/x-tintnote-comment"
  for category in Utility TextEditor Archiving; do
    desktop_value "$desktop" Categories | grep -q "\(^\|;\)$category;" || fail "Categories lack $category"
  done
  for key in 'GenericName\[ru\]' GenericName 'Comment\[ru\]' Comment; do
    [ -n "$(desktop_value "$desktop" "$key")" ] || fail "$key is missing"
  done

  grep -q "<launchable type=\"desktop-id\">$2.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $2.desktop"
  grep -q '<binary>tintnote</binary>' "$metainfo" || fail "the metainfo does not provide the binary"
  grep -q '<mediatype>application/x-tintnote-comment</mediatype>' "$metainfo" ||
    fail "the metainfo does not provide the comment file type"
}

# check_mime <prefix> <id>: the file type, compiled by update-mime-database
# into a copy of the tree, maps *.mcw to the comment type, a sub-class of RTF
# with its own icon.
check_mime() {
  data=$(mktemp -d)
  mime="$data/mime"
  mkdir -p "$mime/packages"
  cp "$1/share/mime/packages/$2.xml" "$mime/packages/"
  XDG_DATA_DIRS="$data" update-mime-database "$mime" || fail "update-mime-database rejects $2.xml"
  grep -q ':application/x-tintnote-comment:\*\.mcw$' "$mime/globs2" || fail "no *.mcw glob"
  grep -qx 'application/x-tintnote-comment text/rtf' "$mime/subclasses" ||
    fail "the comment type is not a sub-class of text/rtf"
  grep -qx 'application/x-tintnote-comment:application-x-tintnote-comment' "$mime/icons" ||
    fail "the comment type has no icon of its own"
  rm -rf "$data"
}

# check_manuals <prefix>: the English and Russian pages format without a warning.
check_manuals() {
  for page in "$1/share/man/man1/tintnote.1.gz" "$1/share/man/ru/man1/tintnote.1.gz"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | grep -q 'tintnote' ||
      fail "$page shows nothing"
  done
}

# check_manuals_cover_help <prefix>: every option the program's --help names
# is described on both manual pages.
check_manuals_cover_help() {
  help=$("$1/bin/tintnote" --help) || fail "tintnote --help failed"
  options=$(echo "$help" | grep -o -- '--\?[a-z][a-z-]*' | grep '^-' | sort -u)
  [ -n "$options" ] || fail "tintnote --help names no option"
  for page in "$1/share/man/man1/tintnote.1.gz" "$1/share/man/ru/man1/tintnote.1.gz"; do
    for option in $options; do
      roff=$(echo "$option" | sed 's/-/\\\\-/g')
      gzip -dc "$page" | grep -q -- "$roff\\b" || fail "$page does not describe $option"
    done
  done
}
