#!/usr/bin/python3
"""Probes the news window's picture: the hotspot colour at the headline's glyphs and not at
the details below it."""
import json
import sys
from pathlib import Path

from PIL import Image

out = Path(sys.argv[1])
facts = json.loads((out / "news_window.json").read_text())
picture = Image.open(out / "news_window.png").convert("RGB")


def count(box, colour, tolerance=40):
    x0, y0, x1, y1 = box
    n = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            p = picture.getpixel((x, y))
            if all(abs(a - b) <= tolerance for a, b in zip(p, colour)):
                n += 1
    return n


problems = []
if count(facts["headline_box"], facts["hot"]) < 60:
    problems.append("no hotspot colour at the headline's glyphs")
if count(facts["details_box"], facts["hot"]) > 0:
    problems.append("the details show the hotspot colour")
for p in problems:
    print("probe:", p)
sys.exit(1 if problems else 0)
