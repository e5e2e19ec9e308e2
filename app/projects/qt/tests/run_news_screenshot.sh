#!/usr/bin/env bash
# Runs the news window's screenshot test on its own X server and probes the picture.
# Usage: run_news_screenshot.sh TEST_PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
here=$(dirname "$0")
mkdir -p "$out"
rm -f "$out"/news_window.png "$out"/news_window.json
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb QUOB_SCREENSHOT_DIR="$out" \
  "$program" --gtest_filter='NewsScreenshot.*'
/usr/bin/python3 "$here/probe_news_screenshot.py" "$out"
