#!/usr/bin/env python3
"""Pixel probes of the empty desktop frame (desktop_empty.png and desktop_empty.json with
the bands' rectangles): the frame fills the 1280 x 800 screen; the menu bar at the top
holds dark text on a light band; the button bar of 42 rows right under it is one plain
colour (no document, so no buttons); the status bar fills the bottom 42 rows and shows its
text; the empty window area between them is one colour, darker than the bars."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
meta = json.load(open(os.path.join(folder, "desktop_empty.json")))
picture = Image.open(os.path.join(folder, "desktop_empty.png")).convert("RGB")
width, height = picture.size
problems = []


def luminance(rgb):
    return (0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]) / 255


def check(condition, text):
    if not condition:
        problems.append(text)


def pixels(x0, y0, x1, y1):
    return [picture.getpixel((x, y)) for y in range(y0, y1) for x in range(x0, x1)]


check((width, height) == (1280, 800), f"the frame fills the screen: {width}x{height}")
mx, my, mw, mh = meta["menu"]
tx, ty, tw, th = meta["tools"]
sx, sy, sw, sh = meta["status"]
ax, ay, aw, ah = meta["area"]
check(my == 0 and mh > 10, f"the menu bar is at the top: {meta['menu']}")
check(ty == my + mh and th == 42, f"the button bar is 42 rows under the menu bar: {meta['tools']}")
check(sy + sh == height and sh == 42, f"the status bar is the bottom 42 rows: {meta['status']}")
check(ay >= ty + th and ay + ah <= sy, f"the window area lies between the bars: {meta['area']}")

# The menu bar: the titles "&File" ... "&Help" as dark text at its left, light around them.
menu = pixels(0, my, 400, my + mh)
check(sum(1 for p in menu if luminance(p) < 0.35) > 40, "dark menu titles in the menu bar")
check(luminance(picture.getpixel((width - 5, my + mh // 2))) > 0.6, "the menu bar's right end is light")

# The button bar: without a document it shows no buttons, one colour across.
plain = set(pixels(0, ty + 2, width, ty + th - 2)[::7])
check(len(plain) == 1, f"the empty button bar is one colour: {sorted(plain)[:4]}")

# The status bar: its text "Ready" at the left.
status = pixels(0, sy + 4, 200, sy + sh - 4)
check(sum(1 for p in status if luminance(p) < 0.35) > 10, "the status text")

# The empty window area: one colour, unlike the button bar.
area = {picture.getpixel((x, y)) for x in range(ax + 20, ax + aw - 20, 97) for y in range(ay + 20, ay + ah - 20, 53)}
check(len(area) == 1, f"the empty window area is one colour: {sorted(area)[:4]}")
check(len(area) == 1 and len(plain) == 1 and luminance(min(area)) < luminance(min(plain)) - 0.1,
      "the window area is darker than the button bar")

for p in problems:
    print("probe:", p)
print(f"desktop screenshot probes: {len(problems)} problems ({width}x{height})")
sys.exit(1 if problems else 0)
