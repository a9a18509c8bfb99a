#!/bin/sh
# Installs the Debian packages Tintnote needs. Idempotent: when everything is
# present it only runs dpkg-query and exits.
#   install-deps.sh           what building and running the program need
#   install-deps.sh --package also what `make package` needs to build the .deb
#   install-deps.sh --test    also the test, benchmark and developer tooling
set -eu

# Building and running.
RUN_PACKAGES="
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libchm-dev fp-utils libvterm-dev
  fonts-liberation2
"

# Building the Debian package: dpkg-shlibdeps and the ELF check CPack runs.
PACKAGE_PACKAGES="
  dpkg-dev file
"

# Tests, benchmarks and developer scripts: the X server and tools for window
# checks and the screenshot, unrtf to compare against, the validators of the
# desktop files and manual pages, the picture renderer, the format check and
# the cross compiler that type-checks the Windows side.
TEST_PACKAGES="
  xvfb xauth xdotool imagemagick
  unrtf
  desktop-file-utils appstream shared-mime-info man-db
  librsvg2-bin
  clang-format g++-mingw-w64-x86-64-win32
"

case "${1:-}" in
  "") PACKAGES="$RUN_PACKAGES" ;;
  --package) PACKAGES="$RUN_PACKAGES $PACKAGE_PACKAGES" ;;
  --test) PACKAGES="$RUN_PACKAGES $PACKAGE_PACKAGES $TEST_PACKAGES" ;;
  *)
    echo "usage: $0 [--package | --test]" >&2
    exit 2
    ;;
esac

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

echo "install-deps: installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "install-deps: need root or sudo to install:$missing" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
