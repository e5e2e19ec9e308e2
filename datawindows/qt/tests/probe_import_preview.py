#!/usr/bin/env python3
"""Pixel probes of the import dialog with its preview (import_preview.png and
import_preview.json with the table's rectangle): the table stands inside the dialog, below
its controls, and shows drawn text (dark pixels on a light ground) in its header band and in
its cells."""
import json
import os
import sys

from PIL import Image

folder = sys.argv[1]
meta = json.load(open(os.path.join(folder, "import_preview.json")))
picture = Image.open(os.path.join(folder, "import_preview.png")).convert("RGB")
problems = []
x, y, w, h = meta["table"]
dw, dh = meta["dialog"]
if not (0 <= x and x + w <= dw and y + h <= dh and y > dh // 2):
    problems.append(f"the preview {meta['table']} must lie in the lower half of the dialog {meta['dialog']}")


def dark_share(x0, y0, x1, y1):
    pixels = [picture.getpixel((px, py)) for py in range(y0, y1) for px in range(x0, x1)]
    return sum(sum(p) < 300 for p in pixels) / max(1, len(pixels))


header = dark_share(x + 2, y + 2, x + w - 20, y + 18)
cells = dark_share(x + 2, y + 20, x + w - 20, y + min(h - 20, 80))
ground = picture.getpixel((x + w - 30, y + h - 30))
if header <= 0.005:
    problems.append(f"no text in the preview's header band ({header:.4f})")
if cells <= 0.005:
    problems.append(f"no text in the preview's cells ({cells:.4f})")
if sum(ground) < 450:
    problems.append(f"the preview's empty area is not light: {ground}")
if problems:
    print("\n".join(problems))
    sys.exit(1)
print(f"import preview: header {header:.3f}, cells {cells:.3f} dark")
