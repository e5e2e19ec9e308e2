#!/usr/bin/env bash
# Takes the dialog screenshots on an X server of their own and probes them with PIL.
# Usage: run_dialog_screenshots.sh TEST_PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
here=$(dirname "$0")
mkdir -p "$out"
rm -f "$out"/dialog_alert.png "$out"/dialog_coloured.png "$out"/dialog_progress.png "$out"/dialog_progress.json
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb QUOB_SCREENSHOT_DIR="$out" \
  "$program" --gtest_filter='DialogScreenshot.*'
/usr/bin/python3 "$here/probe_dialogs.py" "$out"
