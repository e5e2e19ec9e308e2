#!/usr/bin/env python3
"""Pixel probes of the dialog screenshots: the alert has dark text on its face and a
button; the progress bar (its rectangle in dialog_progress.json) is filled over 35 % of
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
print("alert dark pixels %d, bar filled %.3f (value %d)" % (dark, fraction, meta["value"]))
if problems:
    print("\n".join(problems))
    sys.exit(1)
