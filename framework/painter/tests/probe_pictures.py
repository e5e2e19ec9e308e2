#!/usr/bin/env python3
"""Pixel probes of the painter's pictures, and their agreement with the PostScript of the
same graphs as drawn by Ghostscript.

Usage: probe_pictures.py PROBES.json   (written by the picture test)
The file names the pictures, the plot box the layout gave (device pixels), the colours of
line styles 1 and 2 and, for the monthly graph, the values of its two series. A picture
with "fitted_to" was drawn on a page of its own (an office suite's conversion): the part
matching the inked box of the named reference picture is cut out and scaled back first. Prints one
line per failed probe and exits 1 when any failed.
"""
import json
import subprocess
import sys

import numpy as np
from PIL import Image
from scipy import ndimage

failures = []


def fail(text):
    failures.append(text)
    print("FAIL", text)


def near_colour(img, x, y, rgb, radius=3, tol=40):
    """True when a pixel within radius of (x, y) has the colour within tol per channel."""
    h, w, _ = img.shape
    x0, x1 = max(0, x - radius), min(w, x + radius + 1)
    y0, y1 = max(0, y - radius), min(h, y + radius + 1)
    patch = img[y0:y1, x0:x1].astype(int)
    return bool((np.abs(patch - np.array(rgb)).max(axis=2) <= tol).any())


def colour_count(img, rgb, tol=40):
    return int((np.abs(img.astype(int) - np.array(rgb)).max(axis=2) <= tol).sum())


def ink(img):
    return img.astype(int).min(axis=2) < 160


def compare_with_ghostscript(png, eps, limit):
    ours = np.asarray(Image.open(png).convert("RGB"))
    h, w, _ = ours.shape
    box = None
    for line in open(eps, encoding="latin-1"):
        if line.startswith("%%BoundingBox:"):
            box = [float(v) for v in line.split()[1:5]]
            break
    if box is None:
        fail(f"{eps}: no bounding box")
        return
    # the drawing fills the box less a margin of 3 percent of its size on every side
    content = (box[2] - box[0]) / 1.06
    res = 72.0 * w / content
    out = eps + ".gs.png"
    r = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m",
                        "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", f"-r{res:.4f}",
                        "-o", out, "-f", eps], capture_output=True, text=True)
    if r.returncode != 0:
        fail(f"{eps}: gs failed: {r.stderr}")
        return
    theirs = np.asarray(Image.open(out).convert("RGB"))
    ox, oy = round(0.03 * w), round(0.03 * (theirs.shape[0] / 1.06))
    theirs = theirs[oy:oy + h, ox:ox + w]
    if theirs.shape[:2] != (h, w):
        pad = np.full((h, w, 3), 255, np.uint8)
        pad[:theirs.shape[0], :theirs.shape[1]] = theirs
        theirs = pad
    a, b = ink(ours), ink(theirs)
    grown_a = ndimage.binary_dilation(a, iterations=3)
    grown_b = ndimage.binary_dilation(b, iterations=3)
    differing = ((a & ~grown_b) | (b & ~grown_a)).sum() / float(h * w)
    if differing > limit:
        fail(f"{png}: {differing:.4f} of the pixels differ from the PostScript's (at most {limit})")
    return differing


def main():
    probes = json.load(open(sys.argv[1]))
    white = (255, 255, 255)
    for g in probes["graphs"]:
        picture = Image.open(g["png"]).convert("RGB")
        if g.get("fitted_to") and picture.size != (g["width"], g["height"]):
            # drawn on a page of its own at another scale: the part that matches the
            # reference picture's inked box is cut out and scaled back to the size
            from PIL import ImageOps
            ref = ImageOps.invert(Image.open(g["fitted_to"]).convert("L")).point(lambda v: 255 if v > 40 else 0).getbbox()
            got = ImageOps.invert(picture.convert("L")).point(lambda v: 255 if v > 40 else 0).getbbox()
            kx, ky = (got[2] - got[0]) / (ref[2] - ref[0]), (got[3] - got[1]) / (ref[3] - ref[1])
            x0, y0 = got[0] - ref[0] * kx, got[1] - ref[1] * ky
            picture = picture.crop((round(x0), round(y0), round(x0 + kx * g["width"]), round(y0 + ky * g["height"])))
            picture = picture.resize((g["width"], g["height"]), Image.BILINEAR)
        img = np.asarray(picture)
        h, w, _ = img.shape
        if (w, h) != (g["width"], g["height"]):
            fail(f"{g['png']}: {w} x {h}, not {g['width']} x {g['height']}")
            continue
        left, top, right, bottom = g["plot"]
        # white outside the plot box: a band between the box and the picture's edge
        for x, y in [(2, 2), (w - 3, 2), (2, h - 3), (w - 3, h - 3), (w // 2, 2)]:
            if not near_colour(img, x, y, white, radius=0, tol=8):
                fail(f"{g['png']}: not white at ({x}, {y}): {img[y, x]}")
        if g["name"] == "monthly":
            c1, c2 = g["line1"], g["line2"]
            n = 120
            for e in range(5, n + 1, 11):
                # the centre of the entry's slot, the value a fraction of the plot's height
                fx = (e - 1) * 0.9 / n + 0.05 + 0.45 / n
                fy = g["values"][e - 1]
                x = round(left + fx * (right - left))
                y = round(bottom - fy * (bottom - top))
                if not near_colour(img, x, y, c1):
                    fail(f"monthly: no line of style 1 {c1} near ({x}, {y}) for entry {e}")
            # the key samples: both line colours outside the plot box
            outside = img.copy()
            outside[top:bottom + 1, left:right + 1] = 255
            for c in (c1, c2):
                if colour_count(outside, c) < 20:
                    fail(f"monthly: no key sample of colour {c} outside the plot box")
        if g["name"] == "bars":
            # black-and-white bars: grey fills inside the box, and at least one outline
            inside = img[top:bottom, left:right]
            grey = (np.abs(inside.astype(int)[:, :, 0] - inside[:, :, 2]) < 4) & (inside[:, :, 0] < 240) & (inside[:, :, 0] > 30)
            if grey.sum() < 0.05 * inside.shape[0] * inside.shape[1]:
                fail("bars: the bars are not filled in grey")
        if g["name"] == "fan":
            inside = img[top:bottom, left:right]
            coloured = (inside.astype(int).max(axis=2) - inside.astype(int).min(axis=2)) > 60
            if coloured.sum() < 0.1 * inside.shape[0] * inside.shape[1]:
                fail("fan: too little colour inside the plot box")
        if g["name"] == "scatter" and ink(img[top:bottom, left:right]).sum() < 50 * 20:
            fail("scatter: too few symbols")
        if g.get("eps"):
            d = compare_with_ghostscript(g["png"], g["eps"], probes["differing"])
            print(f"{g['name']}: {d:.4f} differing" if d is not None else f"{g['name']}: not compared")
    if not failures:
        print("all probes passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
