#!/bin/sh
# Runs every benchmark executable built into <build dir>/bench (default: build)
# and prints its output. Benchmarks are plain executables added in
# bench/CMakeLists.txt; they are not CTest tests.
set -eu
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
bench_dir="$build_dir/bench"
if [ ! -d "$bench_dir" ]; then
  echo "no $bench_dir: build the project first (make build)" >&2
  exit 1
fi
: "${QT_QPA_PLATFORM:=offscreen}"
export QT_QPA_PLATFORM
status=0
found=0
for bench in "$bench_dir"/*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  found=1
  echo "== $(basename "$bench")"
  "$bench" || { echo "!! $(basename "$bench") failed" >&2; status=1; }
  echo
done
if [ "$found" = 0 ]; then
  echo "no benchmarks in $bench_dir" >&2
fi
exit "$status"
