#!/usr/bin/env python3
"""Pixel probes of the preferences dialog on its "Data Sources" page
(preferences_data_sources.png, and .json with the items' rectangles): the FRED key field
shows its 32 characters as a row of 32 dots of one width (a pixel's difference at most),
where the Haver field below it shows letters of many widths; the "Show" button lies right
of the key field on the same line; the folder tabs hold both."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
meta = json.load(open(os.path.join(folder, "preferences_data_sources.json")))
picture = Image.open(os.path.join(folder, "preferences_data_sources.png")).convert("RGB")
problems = []


def luminance(rgb):
    return (0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]) / 255


def check(condition, text):
    if not condition:
        problems.append(text)


def dark_runs(box):
    """The widths of the runs of dark pixels along the middle of the box's dark rows (its
    3-pixel frame left out)."""
    x, y, w, h = box
    inner = range(x + 3, x + w - 3)
    rows = [yy for yy in range(y + 3, y + h - 3) if any(luminance(picture.getpixel((xx, yy))) < 0.45 for xx in inner)]
    if not rows:
        return []
    middle = (rows[0] + rows[-1]) // 2
    runs, length = [], 0
    for xx in inner:
        if luminance(picture.getpixel((xx, middle))) < 0.45:
            length += 1
        elif length:
            runs.append(length)
            length = 0
    return runs + ([length] if length else [])


check(list(picture.size) == meta["size"], f"the picture is the dialog: {picture.size} {meta['size']}")
key = dark_runs(meta["key"])
haver = dark_runs(meta["haver"])
check(len(key) == 32, f"the key's 32 characters show as 32 marks: {key}")
check(key and max(key) - min(key) <= 1 and min(key) >= 4, f"the marks are dots of one width: {key}")
check(len(set(haver)) >= 3, f"the Haver field shows letters of several widths: {haver}")
kx, ky, kw, kh = meta["key"]
sx, sy, sw, sh = meta["show"]
check(sx >= kx + kw and abs((sy + sh / 2) - (ky + kh / 2)) <= 4, f"Show is right of the key field: {meta['show']} {meta['key']}")
tx, ty, tw, th = meta["tabs"]
check(ty < ky and tx < kx and tx + tw > sx + sw, f"the folder tabs hold the page: {meta['tabs']}")
if problems:
    print("\n".join(problems))
    sys.exit(1)
print("preferences screenshot: all probes pass")
