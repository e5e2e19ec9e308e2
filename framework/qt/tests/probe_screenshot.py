#!/usr/bin/env python3
"""Pixel probes of the frame's screenshots (frame_dark.png, frame_lightmode.png and
frame.json with the bands' rectangles): the tool bar fills the 42 rows under the menu bar,
the status bar the bottom 42 rows, and the document background is dark (luminance below
0.3) under the dark palette with LIGHTMODE 0 and white with LIGHTMODE 1."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
meta = json.load(open(os.path.join(folder, "frame.json")))
dark = Image.open(os.path.join(folder, "frame_dark.png")).convert("RGB")
light = Image.open(os.path.join(folder, "frame_lightmode.png")).convert("RGB")
width, height = dark.size
problems = []


def luminance(rgb):
    return (0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]) / 255


def check(condition, text):
    if not condition:
        problems.append(text)


mx, my, mw, mh = meta["menu"]
tx, ty, tw, th = meta["tools"]
sx, sy, sw, sh = meta["status"]
check(th == 42 and sh == 42, f"bands of 42 rows: tool bar {th}, status bar {sh}")
check(ty == my + mh, f"the tool bar starts under the menu bar: {ty} after {my}+{mh}")
check(sy + sh == height, f"the status bar ends at the bottom: {sy}+{sh} of {height}")

# The tool bar band: one colour across its rows, unlike the MDI area below it.
tool_colour = dark.getpixel((width - 20, ty + 21))
for row in (ty + 2, ty + 21, ty + 39):
    check(dark.getpixel((width - 20, row)) == tool_colour, f"tool bar row {row} is its colour")
check(dark.getpixel((width - 20, ty + 45)) != tool_colour, "the MDI area below the tool bar differs")

# The status band: light top line, dark bottom line, the window colour between.
check(dark.getpixel((width // 2, height - 42)) == (110, 110, 116), f"status top line {dark.getpixel((width // 2, height - 42))}")
check(dark.getpixel((width // 2, height - 1)) == (15, 15, 15), f"status bottom line {dark.getpixel((width // 2, height - 1))}")
check(dark.getpixel((width - 20, height - 21)) == (45, 45, 48), f"status band {dark.getpixel((width - 20, height - 21))}")
check(dark.getpixel((width - 20, height - 43)) != (45, 45, 48), "the row above the status band is not the band")

dx, dy, dw, dh = meta["document"]
centre = (dx + dw // 3, dy + dh // 2)
check(luminance(dark.getpixel(centre)) < 0.3, f"dark document background {dark.getpixel(centre)}")
check(light.getpixel(centre) == (255, 255, 255), f"LIGHTMODE 1 document background {light.getpixel(centre)}")

for p in problems:
    print("probe:", p)
print(f"screenshot probes: {len(problems)} problems ({width}x{height})")
sys.exit(1 if problems else 0)
