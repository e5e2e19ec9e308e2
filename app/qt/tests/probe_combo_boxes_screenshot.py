#!/usr/bin/env python3
"""Pixel probes of three dialogs whose drop-down lists are described with the height of
their dropped list (combo_*.png, and .json with the rectangles): each closed list shows its
chosen line, dark text on a light ground; below it, down to the bottom of its described
rectangle, the dialog's own ground shows wherever no other item lies; and the two buttons
first in the description (OK and Cancel, Update and Exit) show their captions."""
import sys

from screenshot_probe import finish, load

folder = sys.argv[1]
problems = []


def luminance(rgb):
    return (0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]) / 255


def inside(box, x, y):
    bx, by, bw, bh = box
    return bx <= x < bx + bw and by <= y < by + bh


def shares(picture, box):
    """The shares of dark and of light pixels inside the box (within the picture), its
    3-pixel edge left out."""
    x, y, w, h = box
    width, height = picture.size
    values = [luminance(picture.getpixel((xx, yy))) for xx in range(x + 3, min(x + w - 3, width))
              for yy in range(y + 3, min(y + h - 3, height))]
    if not values:
        return 0, 0
    return sum(v < 0.35 for v in values) / len(values), sum(v > 0.75 for v in values) / len(values)


for name in ("combo_new_program", "combo_contents", "combo_procedures"):
    meta, picture = load(folder, name)
    width, height = picture.size
    ground = picture.getpixel((3, 3))
    others = meta["items"] + [combo["closed"] for combo in meta["combos"]]
    for combo in meta["combos"]:
        closed, described = combo["closed"], combo["described"]
        dark, light = shares(picture, closed)
        if not 0.01 < dark < 0.5 or light < 0.3:
            problems.append(f"{name}: the closed list {closed} shows no line (dark {dark:.3f}, light {light:.3f})")
        x, y, w, h = described
        band = [(xx, yy) for xx in range(x, min(x + w, width)) for yy in range(closed[1] + closed[3] + 1, min(y + h, height))
                if not any(inside(item, xx, yy) for item in others)]
        own = sum(1 for p in band if all(abs(a - b) <= 8 for a, b in zip(picture.getpixel(p), ground)))
        if band and own < 0.95 * len(band):
            problems.append(f"{name}: below the closed list {closed} only {own} of {len(band)} pixels are the ground")
    for button in meta["items"][:2]:
        dark, light = shares(picture, button)
        if dark < 0.01:
            problems.append(f"{name}: the button {button} shows no caption (dark {dark:.3f})")
print("combo box screenshots probed")
finish(problems)
