#!/usr/bin/env bash
# Without a display the batch run still works and the desktop start fails cleanly.
# Usage: desktop_without_display.sh QUOB SOURCE_ROOT
set -euo pipefail
quob=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$2"/examples/longley.qpf "$2"/examples/longley.csv "$work"/
cd "$work"
export XDG_CONFIG_HOME=$work/config
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quob" -run longley.qpf
[[ -s longley.out ]] || { echo "no longley.out"; exit 1; }
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quob" 2>err.txt || status=$?
[[ $status == 1 ]] || { echo "desktop start without a display: status $status"; exit 1; }
grep -qx "Create Window Failed" err.txt || { echo "stderr:"; cat err.txt; exit 1; }
[[ ! -e config ]] || { echo "the failed start wrote settings"; exit 1; }
echo "desktop without a display: batch run fine, desktop start status 1"
