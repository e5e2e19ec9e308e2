#!/usr/bin/env python3
"""Pixel probes of a native file's list window with two of its ten lines selected
(series_list.png and series_list.json with each line's band and the colours): the
selection colour fills the right end of exactly the selected lines (past their texts), the
other lines end in the window background, and every line holds dark text at its left."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
meta = json.load(open(os.path.join(folder, "series_list.json")))
picture = Image.open(os.path.join(folder, "series_list.png")).convert("RGB")
problems = []


def near(a, b, tolerance=24):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


highlight = tuple(meta["highlight"])
background = tuple(meta["background"])
if near(highlight, background):
    problems.append(f"the selection colour {highlight} must differ from the background {background}")
for line, (x, y, w, h) in enumerate(meta["lines"]):
    # The last tenth of the band lies past the comment's text.
    samples = [picture.getpixel((x + w - 1 - dx, y + h // 2)) for dx in range(4, max(5, w // 10))]
    selected = line in meta["selected"]
    share = sum(near(p, highlight) for p in samples) / len(samples)
    if selected and share < 0.8:
        problems.append(f"line {line} is selected but its end is not the selection colour ({share:.2f})")
    if not selected and share > 0.1:
        problems.append(f"line {line} is not selected but its end shows the selection colour ({share:.2f})")
    # Text: some pixel of the first sixth of the band differs strongly from its ground.
    ground = highlight if selected else background
    text = [picture.getpixel((x + dx, y + dy)) for dx in range(2, max(3, w // 6)) for dy in range(1, h - 1)]
    if not any(not near(p, ground, 80) for p in text):
        problems.append(f"line {line} shows no text at its left")
if problems:
    print("\n".join(problems))
    sys.exit(1)
print(f"series list: {len(meta['lines'])} lines, selected {meta['selected']}")
