#!/usr/bin/env bash
# Runs the editor grids' screenshot tests on their own X server and probes the pictures.
# Usage: run_editor_grids_screenshot.sh TEST_PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
here=$(dirname "$0")
mkdir -p "$out"
rm -f "$out"/series_grid_run.png "$out"/series_grid_run.json "$out"/matrix_grid_block.png "$out"/matrix_grid_block.json
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb QUOB_SCREENSHOT_DIR="$out" \
  "$program" --gtest_filter='EditorGridScreenshot.*'
/usr/bin/python3 "$here/probe_editor_grids.py" "$out" series_grid_run matrix_grid_block
