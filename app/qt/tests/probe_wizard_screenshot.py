#!/usr/bin/env python3
"""Pixel probes of the dialog "QUOB Data File Wizard" (native_data_wizard.png, and .json
with the items' rectangles): the target description, the last date and the "Compact by"
list show dark text on a light ground (enabled, filled), "Set..." is enabled (an undated
workspace), the first date (focused, its text selected) holds marks, and the range fields
lie side by side above the list."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
meta = json.load(open(os.path.join(folder, "native_data_wizard.json")))
picture = Image.open(os.path.join(folder, "native_data_wizard.png")).convert("RGB")
problems = []


def luminance(rgb):
    return (0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]) / 255


def shares(box):
    """The shares of dark and of light pixels inside the box, its 3-pixel edge left out."""
    x, y, w, h = box
    values = [luminance(picture.getpixel((xx, yy))) for xx in range(x + 3, x + w - 3) for yy in range(y + 3, y + h - 3)]
    if not values:
        return 0, 0
    return sum(v < 0.35 for v in values) / len(values), sum(v > 0.75 for v in values) / len(values)


def check(condition, text):
    if not condition:
        problems.append(text)


check(list(picture.size) == meta["size"], f"the picture is the dialog: {picture.size} {meta['size']}")
dark, light = shares(meta["first"])
check(light < 0.9, f"the first date holds its selected text: {light:.3f}")
for name in ("target", "last", "compact", "set"):
    dark, light = shares(meta[name])
    check(0.01 < dark < 0.5, f"{name} shows dark text: {dark:.3f}")
    check(light > 0.3, f"{name} has a light ground: {light:.3f}")
first, last, compact = meta["first"], meta["last"], meta["compact"]
check(abs(first[1] - last[1]) <= 2 and first[0] + first[2] <= last[0], f"the range fields side by side: {first} {last}")
check(compact[1] > first[1] + first[3], f"the list below the range: {compact} {first}")
if problems:
    print("\n".join(problems))
    sys.exit(1)
print("native data wizard screenshot: probes pass")
