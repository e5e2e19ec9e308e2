#!/usr/bin/python3
"""Probes the graph window's screenshots: inside the window's client rectangle the colour
picture is mostly white with bars in one of the first styles' colours, and the black and
white picture shows the same graph in greys only."""
import json
import sys
from pathlib import Path

from PIL import Image

out = Path(sys.argv[1])
facts = json.loads((out / "graph_window.json").read_text())
x0, y0, x1, y1 = facts["view"]
colours = [tuple(c) for c in facts["colours"]]


def pixels(name):
    picture = Image.open(out / name).convert("RGB")
    return [picture.getpixel((x, y)) for y in range(y0 + 1, y1 - 1) for x in range(x0 + 1, x1 - 1)]


def near(p, c, tolerance=30):
    return all(abs(a - b) <= tolerance for a, b in zip(p, c))


def saturated(p):
    return max(p) - min(p) > 60


problems = []
colour = pixels("graph_window_colour.png")
bw = pixels("graph_window_bw.png")
white = sum(1 for p in colour if p == (255, 255, 255))
if white < len(colour) // 2:
    problems.append(f"the colour graph's background is not white ({white} of {len(colour)})")
styled = sum(1 for p in colour if saturated(p) and any(near(p, c) for c in colours))
if styled < 200:
    problems.append(f"only {styled} pixels of the styles' colours in the colour graph")
if sum(1 for p in bw if saturated(p)) > 0:
    problems.append("the black and white graph holds coloured pixels")
if sum(1 for p in bw if p != (255, 255, 255)) < 200:
    problems.append("the black and white graph is not drawn")
for p in problems:
    print("probe:", p)
sys.exit(1 if problems else 0)
