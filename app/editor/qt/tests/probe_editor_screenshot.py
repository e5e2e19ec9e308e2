#!/usr/bin/python3
"""Probes the program window's screenshot: the comment colour at the glyphs of the comment
line, the string colour at the glyphs of the quoted string, and neither on plain text."""
import json
import sys
from pathlib import Path

from PIL import Image

out = Path(sys.argv[1])
facts = json.loads((out / "editor_program.json").read_text())
picture = Image.open(out / "editor_program.png").convert("RGB")


def count(box, colour, tolerance=24):
    x0, y0, x1, y1 = box
    n = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            p = picture.getpixel((x, y))
            if all(abs(a - b) <= tolerance for a, b in zip(p, colour)):
                n += 1
    return n


problems = []
if count(facts["comment_box"], facts["comment"]) < 40:
    problems.append("no comment colour at the comment line's glyphs")
if count(facts["string_box"], facts["string"]) < 40:
    problems.append("no string colour at the string's glyphs")
if count(facts["plain_box"], facts["comment"]) + count(facts["plain_box"], facts["string"]) > 0:
    problems.append("plain text is coloured")
if facts["status"] != "Line 3:Col 1 ":
    problems.append(f"status bar reads {facts['status']!r}")
for p in problems:
    print("probe:", p)
sys.exit(1 if problems else 0)
