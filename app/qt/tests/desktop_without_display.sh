#!/usr/bin/env bash
# Without a display the batch run still works, loads no Qt platform plugin, and the
# desktop start fails cleanly (a batch-only build says it has no desktop).
# Usage: desktop_without_display.sh QUOB SOURCE_ROOT [desktop|batch-only]
set -euo pipefail
quob=$(realpath "$1")
front_ends=${3:-desktop}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$2"/examples/longley.qpf "$2"/examples/longley.csv "$work"/
cd "$work"
export XDG_CONFIG_HOME=$work/config
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QT_DEBUG_PLUGINS=1 "$quob" -run longley.qpf 2>plugins.txt
[[ -s longley.out ]] || { echo "no longley.out"; exit 1; }
[[ ! -s plugins.txt ]] || { echo "the batch run loaded Qt plugins or wrote to stderr:"; cat plugins.txt; exit 1; }
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quob" 2>err.txt || status=$?
[[ $status == 1 ]] || { echo "desktop start without a display: status $status"; exit 1; }
if [[ $front_ends == desktop ]]; then
  grep -qx "Create Window Failed" err.txt || { echo "stderr:"; cat err.txt; exit 1; }
else
  grep -q "this build has no desktop" err.txt || { echo "stderr:"; cat err.txt; exit 1; }
fi
[[ ! -e config ]] || { echo "the failed start wrote settings"; exit 1; }
echo "desktop without a display ($front_ends): batch run fine, desktop start status 1"
