#!/usr/bin/env python3
"""Pixel probes of the dialog with two folder tabs: the right end of the selected line
(past its text) is the highlight colour, the same place of a plain line the list's
background; both tabs show their names (dark pixels) on the face."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
meta = json.load(open(os.path.join(folder, "dialog_tabs.json")))
image = Image.open(os.path.join(folder, "dialog_tabs.png")).convert("RGB")
problems = []


def near(a, b):
    return sum(abs(i - j) for i, j in zip(a, b)) <= 6


def right_end(rect):
    x, y, w, h = rect
    return [(x + w - d, y + h // 2 + e) for d in (3, 6, 10) for e in (-3, 0, 3)]


for name, colour in (("selected", meta["highlight"]), ("plain", meta["background"])):
    for point in right_end(meta[name]):
        pixel = image.getpixel(point)
        if not near(pixel, colour):
            problems.append("the %s line at %s is %s, not %s" % (name, point, pixel, colour))

# Inside the selected rectangle the highlight covers most of the band; outside it the
# list shows its own background.
x, y, w, h = meta["selected"]
band = [image.getpixel((x + i, y + j)) for i in range(w) for j in range(1, h - 1)]
lit = sum(1 for p in band if near(p, meta["highlight"]))
if lit < len(band) // 2:
    problems.append("only %d of %d pixels of the selected line are highlighted" % (lit, len(band)))

for name in ("tab_lists", "tab_options"):
    x, y, w, h = meta[name]
    dark = sum(1 for i in range(w) for j in range(h) if sum(image.getpixel((x + i, y + j))) < 250)
    if dark < 10:
        problems.append("the tab %s shows no name (%d dark pixels)" % (name, dark))

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
