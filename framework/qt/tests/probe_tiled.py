#!/usr/bin/env python3
"""Pixel probes of frame_tiled.png (three windows tiled horizontally) with tiled.json
holding the MDI area's rectangle: the area's background shows in rows across its whole
width between three bands of windows, one above the other, and each band reaches from
the area's left edge to its right edge (one pixel in)."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
ax, ay, aw, ah = json.load(open(os.path.join(folder, "tiled.json")))["area"]
image = Image.open(os.path.join(folder, "frame_tiled.png")).convert("RGB")
background = (0, 128, 128)
problems = []


def is_gap(y):
    return all(image.getpixel((x, y)) == background for x in range(ax, ax + aw))


bands = []
y = ay
while y < ay + ah:
    if is_gap(y):
        y += 1
        continue
    start = y
    while y < ay + ah and not is_gap(y):
        y += 1
    bands.append((start, y))

if len(bands) != 3:
    problems.append(f"{len(bands)} bands of windows, not 3: {bands}")
for top, bottom in bands:
    middle = (top + bottom) // 2
    row = [image.getpixel((x, middle)) != background for x in range(ax, ax + aw)]
    left = row.index(True)
    right = len(row) - 1 - row[::-1].index(True)
    if left > 2 or right < aw - 3:
        problems.append(f"band {top}-{bottom} spans {left}..{right} of the area's {aw} pixels")
    if abs((bottom - top) - ah / 3) > 4:
        problems.append(f"band {top}-{bottom} is not a third of the area's {ah} rows")

for p in problems:
    print("probe:", p)
print(f"tiled probes: {len(problems)} problems, bands {bands}")
sys.exit(1 if problems else 0)
