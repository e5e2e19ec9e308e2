#!/usr/bin/env bash
# Runs the empty desktop frame's screenshot test on its own X server of 1280 x 800 and
# probes the picture with PIL.
# Usage: run_desktop_screenshot.sh TEST_PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
here=$(dirname "$0")
mkdir -p "$out"
rm -f "$out"/desktop_empty.png "$out"/desktop_empty.json
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb QUOB_SCREENSHOT_DIR="$out" \
  "$program" --gtest_filter='Screenshot.*'
/usr/bin/python3 "$here/probe_desktop_screenshot.py" "$out"
