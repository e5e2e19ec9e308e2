#!/usr/bin/python3
"""Probes a report window's picture: the selected cell in a colour of its own, glyphs in the
text and number cells on the plain background, an empty cell below the rows, and the seven
buttons of its tool bar, each with a picture."""
import json
import sys
from collections import Counter
from pathlib import Path

from PIL import Image

out = Path(sys.argv[1])
facts = json.loads((out / "report_window.json").read_text())
picture = Image.open(out / "report_window.png").convert("RGB")


def pixels(box):
    x0, y0, x1, y1 = box
    return [picture.getpixel((x, y)) for y in range(y0, y1) for x in range(x0, x1)]


def commonest(box):
    return Counter(pixels(box)).most_common(1)[0][0]


def dark(box):
    return sum(1 for p in pixels(box) if sum(p) < 300)


problems = []
plain = commonest(facts["text"])
selected = commonest(facts["selected"])
if sum(abs(a - b) for a, b in zip(plain, selected)) < 60:
    problems.append(f"the selected cell {selected} looks like the plain ones {plain}")
for name in ("text", "number"):
    if dark(facts[name]) < 8:
        problems.append(f"no glyphs in the {name} cell")
if dark(facts["empty"]) > 0:
    problems.append("the empty cell below the rows shows glyphs")
if len(facts["buttons"]) != 7:
    problems.append(f"{len(facts['buttons'])} tool bar buttons, not 7")
for i, button in enumerate(facts["buttons"]):
    if len(set(pixels(button))) < 3:
        problems.append(f"tool bar button {i + 1} shows no picture")
for p in problems:
    print("probe:", p)
sys.exit(1 if problems else 0)
