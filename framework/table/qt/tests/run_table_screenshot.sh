#!/usr/bin/env bash
# Runs the table's screenshot test on its own X server and probes the picture with PIL.
# Usage: run_table_screenshot.sh TEST_PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
here=$(dirname "$0")
mkdir -p "$out"
rm -f "$out"/table_selection.png "$out"/table_selection.json
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb QUOB_SCREENSHOT_DIR="$out" \
  "$program" --gtest_filter='TableScreenshot.*'
/usr/bin/python3 "$here/probe_table_screenshot.py" "$out"
