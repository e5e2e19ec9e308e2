"""What the screenshot probes share: a picture with the facts its test wrote beside it,
colour counts over a box, and the exit with the problems found."""
import json
import sys
from pathlib import Path

from PIL import Image


def load(folder, name):
    """The facts (NAME.json) and the picture (NAME.png, as RGB) a screenshot test wrote."""
    out = Path(folder)
    return json.loads((out / f"{name}.json").read_text()), Image.open(out / f"{name}.png").convert("RGB")


def count(picture, box, colour, tolerance):
    """The pixels of box (x0, y0, x1, y1) within tolerance of colour in every channel."""
    x0, y0, x1, y1 = box
    n = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            if all(abs(a - b) <= tolerance for a, b in zip(picture.getpixel((x, y)), colour)):
                n += 1
    return n


def finish(problems):
    """Prints each problem and ends with status 1 when there is any."""
    for p in problems:
        print("probe:", p)
    sys.exit(1 if problems else 0)
