#!/usr/bin/env python3
"""An independent reader of the enhanced metafiles the painter writes.

Usage: read_emf.py FILE WIDTH HEIGHT [PNG]
Walks the records with struct: the header comes first and its frame is the page of WIDTH
by HEIGHT pixels at 96 per inch (in hundredths of a millimetre), its byte and record
counts are those of the file, every record's size is a multiple of 4 inside the file,
objects are selected and deleted only in the header's handle slots after they were made,
and the last record is the end-of-file record. Prints the record counts by type; exits 1
with a line per fault. With PNG, the lines, rectangles, polygons, ellipses and pixels
(not the texts) are drawn as the records say into a picture of that name, for the probes.
"""
import collections
import struct
import sys

faults = []


def fault(text):
    faults.append(text)
    print("FAULT", text)


STOCK = {0x80000000: ("brush", (255, 255, 255)), 0x80000005: ("brush", None),
         0x80000007: ("pen", ((0, 0, 0), 1)), 0x80000008: ("pen", None), 0x8000000D: ("font", None)}


def rgb(colourref):
    return (colourref & 0xFF, (colourref >> 8) & 0xFF, (colourref >> 16) & 0xFF)


class Canvas:
    """Draws the records that make pixels, with the objects they select."""

    def __init__(self, width, height):
        from PIL import Image, ImageDraw
        self.image = Image.new("RGB", (width, height), "white")
        self.draw = ImageDraw.Draw(self.image)
        self.objects = {}
        self.pen, self.brush = ((0, 0, 0), 1), (255, 255, 255)

    def record(self, rtype, data, at, size):
        if rtype == 95:  # pen: style, width, brush style, colour
            h, = struct.unpack_from("<I", data, at + 8)
            _, width, _, colour = struct.unpack_from("<IIII", data, at + 28)
            self.objects[h] = ("pen", (rgb(colour), max(1, width)))
        elif rtype == 39:
            h, _, colour, _ = struct.unpack_from("<IIII", data, at + 8)
            self.objects[h] = ("brush", rgb(colour))
        elif rtype == 82:
            h, = struct.unpack_from("<I", data, at + 8)
            self.objects[h] = ("font", None)
        elif rtype == 37:
            h, = struct.unpack_from("<I", data, at + 8)
            kind, value = STOCK.get(h) or self.objects[h]
            if kind == "pen":
                self.pen = value
            elif kind == "brush":
                self.brush = value
        elif rtype == 43:
            l, t, r, b = struct.unpack_from("<4i", data, at + 8)
            if self.pen is None and self.brush is not None:
                self.draw.rectangle([l, t, r - 2, b - 2], fill=self.brush)
            elif self.pen is not None:
                self.draw.rectangle([l, t, r - 1, b - 1], fill=self.brush, outline=self.pen[0])
        elif rtype == 42 and self.brush is not None:
            l, t, r, b = struct.unpack_from("<4i", data, at + 8)
            self.draw.ellipse([l, t, max(l, r - 1), max(t, b - 1)], fill=self.brush)
        elif rtype in (86, 87):
            n, = struct.unpack_from("<I", data, at + 24)
            pts = [struct.unpack_from("<hh", data, at + 28 + 4 * i) for i in range(n)]
            if rtype == 86 and self.brush is not None:
                self.draw.polygon(pts, fill=self.brush)
            elif rtype == 87 and self.pen is not None:
                self.draw.line(pts, fill=self.pen[0], width=self.pen[1])
        elif rtype == 15:
            x, y, colour = struct.unpack_from("<iiI", data, at + 8)
            self.draw.point((x, y), fill=rgb(colour))


def main():
    data = open(sys.argv[1], "rb").read()
    width, height = int(sys.argv[2]), int(sys.argv[3])
    canvas = Canvas(width, height) if len(sys.argv) > 4 else None
    if len(data) < 108:
        fault("shorter than a header")
        return 1
    (rtype, size) = struct.unpack_from("<II", data, 0)
    bounds = struct.unpack_from("<4i", data, 8)
    frame = struct.unpack_from("<4i", data, 24)
    signature, version, nbytes, nrecords, nhandles = struct.unpack_from("<IIIIH", data, 40)
    device = struct.unpack_from("<2i", data, 72)
    if rtype != 1 or signature != 0x464D4520 or version != 0x10000:
        fault(f"header: type {rtype}, signature {signature:#x}, version {version:#x}")
    want = (0, 0, round(width * 2540 / 96), round(height * 2540 / 96))
    if any(abs(a - b) > 1 for a, b in zip(frame, want)):
        fault(f"frame {frame}, not {want}")
    if bounds != (0, 0, width - 1, height - 1) or device != (width, height):
        fault(f"bounds {bounds}, device {device}")
    if nbytes != len(data):
        fault(f"header counts {nbytes} bytes, the file has {len(data)}")
    at, count, last = 0, 0, None
    kinds = collections.Counter()
    made = set()
    while at < len(data):
        if at + 8 > len(data):
            fault(f"a record cut short at {at}")
            break
        rtype, size = struct.unpack_from("<II", data, at)
        if size < 8 or size % 4 or at + size > len(data):
            fault(f"record {count} (type {rtype}) at {at}: size {size}")
            break
        kinds[rtype] += 1
        if rtype in (37, 40):  # select, delete
            (h,) = struct.unpack_from("<I", data, at + 8)
            if h < 0x80000000:
                if h == 0 or h >= nhandles or h not in made:
                    fault(f"record {count}: object {h} used before it was made")
                if rtype == 40:
                    made.discard(h)
        if rtype in (39, 82, 95):  # brush, font, pen
            (h,) = struct.unpack_from("<I", data, at + 8)
            if h in made:
                fault(f"record {count}: slot {h} made again before it was deleted")
            made.add(h)
        if rtype in (86, 87):  # polygon16, polyline16
            (n,) = struct.unpack_from("<I", data, at + 24)
            if 28 + 4 * n > size:
                fault(f"record {count}: {n} points do not fit in {size} bytes")
        if rtype == 84:  # text
            chars, off = struct.unpack_from("<II", data, at + 44)
            text = data[at + off:at + off + 2 * chars].decode("utf-16-le")
            if not text:
                fault(f"record {count}: an empty text")
        if canvas is not None and not faults:
            canvas.record(rtype, data, at, size)
        last = (rtype, size, at)
        at += size
        count += 1
    if count != nrecords:
        fault(f"header counts {nrecords} records, the file has {count}")
    if last is None or last[0] != 14 or last[1] != 20:
        fault(f"the last record is {last}, not the end of the file")
    print("records by type:", dict(sorted(kinds.items())))
    if canvas is not None:
        canvas.image.save(sys.argv[4])
    if not faults:
        print("the metafile reads back whole")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
