#!/usr/bin/env python3
"""An independent reader of the enhanced metafiles the painter writes.

Usage: read_emf.py FILE WIDTH HEIGHT
Walks the records with struct: the header comes first and its frame is the page of WIDTH
by HEIGHT pixels at 96 per inch (in hundredths of a millimetre), its byte and record
counts are those of the file, every record's size is a multiple of 4 inside the file,
objects are selected and deleted only in the header's handle slots after they were made,
and the last record is the end-of-file record. Prints the record counts by type; exits 1
with a line per fault.
"""
import collections
import struct
import sys

faults = []


def fault(text):
    faults.append(text)
    print("FAULT", text)


def main():
    data = open(sys.argv[1], "rb").read()
    width, height = int(sys.argv[2]), int(sys.argv[3])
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
            kinds["texts"] = kinds.get("texts", 0)
            print("text", repr(text))
        last = (rtype, size, at)
        at += size
        count += 1
    if count != nrecords:
        fault(f"header counts {nrecords} records, the file has {count}")
    if last is None or last[0] != 14 or last[1] != 20:
        fault(f"the last record is {last}, not the end of the file")
    print("records by type:", dict(sorted((k, v) for k, v in kinds.items() if isinstance(k, int))))
    if not faults:
        print("the metafile reads back whole")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
