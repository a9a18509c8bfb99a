#!/bin/sh
# Runs bench_archives on other file systems than the one the temporary folder
# is on: each is made in a sparse image beside this script's work folder,
# attached to a loop device with direct I/O (so that the image's own file
# system does not cache the data a second time), mounted, used as TMPDIR for
# one run, then taken down again.
#
#   sudo scripts/bench-filesystems.sh [build dir] [MiB] [rounds] [file system...]
#
# File systems: ext4 (as mkfs.ext4 makes it: journalled, ordered data),
# ext4-discard (the same mounted with -o discard), ext4-nojournal-discard
# (no journal, mounted with -o discard: freed blocks are discarded at once,
# inside the unlink or close that frees them), xfs (shared extents, reflink=1)
# and btrfs. Default: all five. Needs root, util-linux, e2fsprogs, xfsprogs
# and btrfs-progs.
set -eu
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
mib="${2:-1024}"
rounds="${3:-3}"
[ $# -gt 3 ] && shift 3 || set --
[ $# -gt 0 ] || set -- ext4 ext4-discard ext4-nojournal-discard xfs btrfs

bench="$build_dir/bench/bench_archives"
if [ ! -x "$bench" ]; then
  echo "no $bench: build the project first (make build)" >&2
  exit 1
fi
if [ "$(id -u)" != 0 ]; then
  echo "loop devices and mounts need root" >&2
  exit 1
fi

work=$(mktemp -d "${WORK_DIR:-$PWD}/bench-fs-XXXXXX")
image="$work/fs.img"
mnt="$work/mnt"
loop=""
cleanup() {
  if mountpoint -q "$mnt" 2>/dev/null; then umount "$mnt"; fi
  if [ -n "$loop" ]; then losetup -d "$loop" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkdir "$mnt"

# The runs need three copies of the big archive at once, and room to spare.
size_mib=$((mib * 4 + 2048))

status=0
for fs in "$@"; do
  rm -f "$image"
  truncate -s "${size_mib}M" "$image"
  options=""
  case "$fs" in
    ext4) mkfs.ext4 -q "$image" ;;
    ext4-discard) mkfs.ext4 -q "$image"; options=discard ;;
    ext4-nojournal-discard) mkfs.ext4 -q -O ^has_journal "$image"; options=discard ;;
    xfs) mkfs.xfs -q -m reflink=1 "$image" ;;
    btrfs) mkfs.btrfs -q "$image" ;;
    *) echo "unknown file system: $fs" >&2; exit 2 ;;
  esac
  loop=$(losetup --find --show --direct-io=on "$image")
  mount ${options:+-o "$options"} "$loop" "$mnt"
  mkdir "$mnt/tmp"
  chmod 1777 "$mnt/tmp"
  echo "== $fs: $(findmnt -n -o FSTYPE,OPTIONS "$mnt")"
  TMPDIR="$mnt/tmp" "$bench" "$mib" "$rounds" || { echo "!! bench_archives failed on $fs" >&2; status=1; }
  echo
  umount "$mnt"
  losetup -d "$loop"
  loop=""
done
exit "$status"
