#!/usr/bin/env bash
# Takes the screenshot of a dialog with two folder tabs on an X server of its own and
# probes it with PIL.
# Usage: run_list_screenshots.sh TEST_PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
here=$(dirname "$0")
mkdir -p "$out"
rm -f "$out"/dialog_tabs.png "$out"/dialog_tabs_options.png "$out"/dialog_tabs.json
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb QUOB_SCREENSHOT_DIR="$out" \
  "$program" --gtest_filter='ListScreenshot.*'
/usr/bin/python3 "$here/probe_list_dialog.py" "$out"
