#!/usr/bin/env python3
"""Pixel probes of table_selection.png (table_selection.json gives the selected rectangle,
the edit box over the cursor cell and the colours): the highlight colour fills the selected
cells away from their texts and the box, the normal background the cells outside it."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
meta = json.load(open(os.path.join(folder, "table_selection.json")))
shot = Image.open(os.path.join(folder, "table_selection.png")).convert("RGB")
problems = []
highlight, normal = tuple(meta["highlight"]), tuple(meta["normal"])
sx, sy, sw, sh = meta["selected"]
bx, by, bw, bh = meta["box"]
cell_w, cell_h = sw // 3, sh // 4


def inside_box(x, y):
    return bx - 2 <= x <= bx + bw + 3 and by - 2 <= y <= by + bh + 2


# Cells' left ends hold no text (numbers are right-aligned): probe 4 pixels in from each.
inside = [(sx + c * cell_w + 4, sy + r * cell_h + cell_h // 2) for r in range(4) for c in range(3)]
for x, y in inside:
    if inside_box(x, y):
        continue
    if shot.getpixel((x, y)) != highlight:
        problems.append(f"inside the rectangle at {(x, y)}: {shot.getpixel((x, y))}, not the highlight {highlight}")
outside = [(sx - cell_w + 4, sy + cell_h // 2), (sx + sw + 4, sy + cell_h // 2), (sx + 4, sy - cell_h // 2),
           (sx + 4, sy + sh + cell_h // 2)]
for x, y in outside:
    if shot.getpixel((x, y)) != normal:
        problems.append(f"outside the rectangle at {(x, y)}: {shot.getpixel((x, y))}, not the background {normal}")
if not meta["box_visible"]:
    problems.append("the edit box is not shown")
# The box is the line edit's own white, not the highlight.
if shot.getpixel((bx + 3, by + bh // 2)) == highlight:
    problems.append("the edit box shows the highlight")
for p in problems:
    print("probe:", p)
print(f"table screenshot probes: {len(problems)} problems")
sys.exit(1 if problems else 0)
