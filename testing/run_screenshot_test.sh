#!/usr/bin/env bash
# Runs the screenshot tests of a test program on an X server of their own (1280 x 800) and
# probes the pictures with PIL. The pictures the run writes are removed first, so that a
# probe never passes on an old picture; other tests' pictures in the folder stay.
# Usage: run_screenshot_test.sh TEST_PROGRAM OUTPUT_FOLDER GTEST_FILTER "PICTURES" PROBE...
#   PICTURES: the names of the files the run writes, blank-separated (patterns allowed)
set -euo pipefail
program=$1
out=$2
filter=$3
set -f
pictures=($4)
set +f
shift 4
mkdir -p "$out"
for name in "${pictures[@]}"; do rm -f "$out"/$name; done
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb QUOB_SCREENSHOT_DIR="$out" \
  "$program" --gtest_filter="$filter"
# The probes import what they share (screenshot_probe.py) from this folder.
for probe in "$@"; do PYTHONPATH="$(dirname "$0")" /usr/bin/python3 "$probe" "$out"; done
