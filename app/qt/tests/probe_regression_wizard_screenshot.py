#!/usr/bin/env python3
"""Pixel probes of the linear regression wizard (regression_wizard.png) and of "Select
Regressors" (regressors_dialog.png), each with a .json of its size, the dialog font's average
width and height and two labels' rectangles: each dialog is the size its description gives in
dialog units (460 x 255 and 290 x 160: x times the average width / 4, y times the height / 8),
an enabled label shows dark text, and the greyed "Instruments" label is drawn in the lighter
disabled text colour."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
problems = []


def check(condition, text):
    if not condition:
        problems.append(text)


def darkest(picture, box):
    x, y, w, h = box
    values = [sum(picture.getpixel((xx, yy))[:3]) / 765 for xx in range(x, x + w) for yy in range(y, y + h)]
    return min(values) if values else 1.0


for name, units, greyed in (("regression_wizard", (460, 255), True), ("regressors_dialog", (290, 160), False)):
    meta = json.load(open(os.path.join(folder, name + ".json")))
    picture = Image.open(os.path.join(folder, name + ".png")).convert("RGB")
    check(list(picture.size) == meta["size"], f"{name}: the picture is the dialog: {picture.size} {meta['size']}")
    width, height = meta["units"]
    want = (units[0] * width / 4, units[1] * height / 8)
    for got, expected, axis in ((meta["size"][0], want[0], "width"), (meta["size"][1], want[1], "height")):
        check(abs(got - expected) <= 0.02 * expected + 2, f"{name}: {axis} {got} for {expected:.0f} from the dialog units")
    enabled = darkest(picture, meta["enabled"])
    other = darkest(picture, meta["greyed"])
    check(enabled < 0.3, f"{name}: the enabled label shows dark text ({enabled:.2f})")
    if greyed:
        check(other > enabled + 0.2, f"{name}: the greyed label is lighter ({other:.2f} against {enabled:.2f})")
    else:
        check(other < 0.3, f"{name}: the second label shows dark text ({other:.2f})")
if problems:
    print("\n".join(problems))
    sys.exit(1)
print("regression wizard screenshots: probes pass")
