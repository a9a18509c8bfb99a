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
  qt6-l10n-tools qt6-tools-dev
  libchm-dev fp-utils libvterm-dev zlib1g-dev
  fonts-liberation2
"

# Building the Debian package: dpkg-shlibdeps and the ELF check CPack runs.
PACKAGE_PACKAGES="
  dpkg-dev file
"

# Tests, benchmarks and developer scripts: the X server and tools for window
# checks and the screenshot, unrtf to compare against, the validators of the
# desktop files and manual pages, the picture renderer, the format check and
# the cross compiler that type-checks the Windows side; Info-ZIP's zip and
# unzip and Python to check the ZIP archives the program writes, Node.js to
# run the RAR library (node-unrar-js, below) and libarchive's bsdtar (its own
# RAR 5 reader) on the RAR archives the tests build.
TEST_PACKAGES="
  xvfb xauth xdotool imagemagick
  unrtf zip unzip python3 libarchive-tools
  desktop-file-utils appstream shared-mime-info man-db
  librsvg2-bin
  clang-format g++-mingw-w64-x86-64-win32
"

# The RAR library compiled for JavaScript, test tooling only: installed into
# tools/node beside the sources (ignored by git), where the tests look for it.
NODE_TOOLS="node-unrar-js@2.0.2"
TOOLS_DIR="$(cd "$(dirname "$0")/.." && pwd)/tools/node"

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
# Node.js with npm: Debian's packages, unless a Node.js that brings its own
# npm is installed already.
if [ "${1:-}" = "--test" ] && ! command -v npm >/dev/null 2>&1; then
  missing="$missing nodejs npm"
fi
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

install_node_tools() {
  [ "${1:-}" = "--test" ] || return 0
  [ -f "$TOOLS_DIR/node_modules/node-unrar-js/package.json" ] && return 0
  echo "install-deps: installing into $TOOLS_DIR: $NODE_TOOLS"
  mkdir -p "$TOOLS_DIR"
  # shellcheck disable=SC2086
  npm install --prefix "$TOOLS_DIR" --no-audit --no-fund --no-save --loglevel=error $NODE_TOOLS
}

if [ -z "$missing" ]; then
  install_node_tools "${1:-}"
  exit 0
fi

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
install_node_tools "${1:-}"
