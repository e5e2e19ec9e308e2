#!/usr/bin/env python3
"""Pixel probes of the editor grids' pictures (NAME.png with NAME.json): the highlight fills
each selected cell at its left end (numbers are right-aligned) away from the edit box, the
background each cell listed as unselected, and the edit box is shown. The pictures are
those named after the folder, or the two the grid screenshot tests write."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
problems = []
for name in sys.argv[2:] or ["series_grid_run", "matrix_grid_block"]:
    meta = json.load(open(os.path.join(folder, name + ".json")))
    shot = Image.open(os.path.join(folder, name + ".png")).convert("RGB")
    highlight, background = tuple(meta["highlight"]), tuple(meta["background"])
    bx, by, bw, bh = meta["box"]

    def in_box(x, y):
        return bx - 2 <= x <= bx + bw + 2 and by - 2 <= y <= by + bh + 2

    for want, cells in ((highlight, meta["selected"]), (background, meta["normal"])):
        for x0, y0, w, h in cells:
            x, y = x0 + 4, y0 + h // 2
            if in_box(x, y):
                continue
            if shot.getpixel((x, y)) != want:
                problems.append(f"{name}: cell at {(x0, y0)} shows {shot.getpixel((x, y))}, not {want}")
    if not meta["box_visible"]:
        problems.append(f"{name}: the edit box is not shown")
    elif shot.getpixel((bx + 3, by + bh // 2)) == highlight:
        problems.append(f"{name}: the edit box shows the highlight")
for p in problems:
    print("probe:", p)
print(f"editor grid screenshot probes: {len(problems)} problems")
sys.exit(1 if problems else 0)
