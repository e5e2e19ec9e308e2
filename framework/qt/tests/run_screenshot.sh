#!/usr/bin/env bash
# Runs the frame's screenshot test on its own X server and probes the pictures with PIL.
# Usage: run_screenshot.sh TEST_PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
here=$(dirname "$0")
mkdir -p "$out"
rm -f "$out"/frame_*.png "$out"/frame.json "$out"/tiled.json
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb QUOB_SCREENSHOT_DIR="$out" \
  "$program" --gtest_filter='Screenshot.*'
/usr/bin/python3 "$here/probe_screenshot.py" "$out"
/usr/bin/python3 "$here/probe_tiled.py" "$out"
