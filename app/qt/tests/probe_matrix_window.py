#!/usr/bin/env python3
"""Pixel probes of the matrix window MED opened (matrix_window_med.png with its .json): the
selected block's cells share one highlight colour at their left ends (numbers are
right-aligned), the unselected cells another, and the prompt line above the grid holds
dark text on its own background."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
meta = json.load(open(os.path.join(folder, "matrix_window_med.json")))
shot = Image.open(os.path.join(folder, "matrix_window_med.png")).convert("RGB")
problems = []


def left_end(cell):
    x0, y0, w, h = cell
    return shot.getpixel((x0 + 3, y0 + h // 2))


selected = [left_end(c) for c in meta["selected"]]
normal = [left_end(c) for c in meta["normal"]]
if len(set(selected)) != 1:
    problems.append(f"selected cells differ: {selected}")
if len(set(normal)) != 1:
    problems.append(f"unselected cells differ: {normal}")
if selected and normal and selected[0] == normal[0]:
    problems.append(f"the selection shows no highlight: {selected[0]}")
px, py, pw, ph = meta["prompt"]
dark = sum(1 for x in range(px, px + pw) for y in range(py, py + ph) if sum(shot.getpixel((x, y))) < 200)
if dark < 20:
    problems.append(f"the prompt line shows no text ({dark} dark pixels)")
for p in problems:
    print("probe:", p)
print(f"matrix window screenshot probes: {len(problems)} problems")
sys.exit(1 if problems else 0)
