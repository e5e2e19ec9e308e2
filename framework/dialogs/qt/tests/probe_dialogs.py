#!/usr/bin/env python3
"""Pixel probes of the dialog screenshots: the alert has dark text on its face; the
coloured item is red text on cyan; the progress bar (its rectangle in dialog_progress.json) is filled over 35 % of
its width, within 2 % of the width."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
problems = []

alert = Image.open(os.path.join(folder, "dialog_alert.png")).convert("RGB")
dark = sum(1 for p in alert.getdata() if sum(p) < 200)
if dark < 50:
    problems.append("the alert shows no text (%d dark pixels)" % dark)

coloured = Image.open(os.path.join(folder, "dialog_coloured.png")).convert("RGB")
pixels = list(coloured.getdata())
cyan = sum(1 for p in pixels if p == (0, 255, 255))
reddish = sum(1 for p in pixels if p[0] > 150 and p[1] < 120 and p[2] < 120)
if cyan < len(pixels) // 2:
    problems.append("the coloured item's background is not RGB(0, 255, 255) (%d of %d)" % (cyan, len(pixels)))
if reddish < 10:
    problems.append("the coloured item's text is not drawn in RGB(200, 50, 50) (%d pixels)" % reddish)

meta = json.load(open(os.path.join(folder, "dialog_progress.json")))
image = Image.open(os.path.join(folder, "dialog_progress.png")).convert("RGB")
x, y, w, h = meta["bar"]
row = [image.getpixel((x + i, y + h // 2)) for i in range(w)]
# The filled part is the run from the left whose colour is the one 10 % in; the groove
# after it has the colour 90 % in.
fill, groove = row[w // 10], row[(9 * w) // 10]
if fill == groove:
    problems.append("the bar's filled part and its groove look alike: %s" % (fill,))


def near(a, b):
    return sum(abs(i - j) for i, j in zip(a, b)) < 40


end = next((i for i in range(w // 10, w) if not near(row[i], fill)), w)
fraction = end / w
if abs(fraction - 0.35) > 0.02:
    problems.append("the bar is filled over %.3f of its width, not 0.35" % fraction)
print("alert dark pixels %d, coloured item cyan %d red %d, bar filled %.3f (value %d)" % (dark, cyan, reddish, fraction, meta["value"]))
if problems:
    print("\n".join(problems))
    sys.exit(1)
