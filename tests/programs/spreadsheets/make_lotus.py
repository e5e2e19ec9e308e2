"""Builds the Lotus fixtures from the record layout with struct: a WK1 sheet (old records,
dates in the special format code 2), a WK3 sheet whose type-19 record names column 0 the
date column (10-byte numbers, small numbers), and a WK3 sheet with numbers in its first row
and no type-19 record."""
import struct


def record(kind, body):
    return struct.pack("<HH", kind, len(body)) + body


def extended(value):
    """The 10-byte extended form of a double (normal numbers and 0)."""
    if value == 0:
        return bytes(10)
    bits = struct.unpack("<Q", struct.pack("<d", value))[0]
    sign, exponent, fraction = bits >> 63, (bits >> 52) & 0x7FF, bits & ((1 << 52) - 1)
    mantissa = (1 << 63) | (fraction << 11)
    return struct.pack("<QH", mantissa, (sign << 15) | (exponent + 15360))


SERIALS = [36526, 36557, 36586, 36617]  # 1 January to 1 April 2000
X = [1.5, -2.25, 1e6, 0.125]

wk1 = record(0, struct.pack("<H", 0x0406)) + record(6, struct.pack("<HHHH", 0, 0, 2, 4))
for c, name in enumerate(["DATE", "X", "Y"]):
    text = ("'" + name).encode() + b"\0"
    wk1 += record(15, struct.pack("<BHH", 0xF5, c, 0) + text)
for r, (s, x) in enumerate(zip(SERIALS, X), start=1):
    wk1 += record(14, struct.pack("<BHHd", 0xF2, 0, r, s))       # special format, date code 2
    wk1 += record(14, struct.pack("<BHHd", 0x02, 1, r, x))       # fixed, 2 decimals
    wk1 += record(13, struct.pack("<BHHh", 0x02, 2, r, 10 * r))  # integer
wk1 += record(1, b"")
open("struct.wk1", "wb").write(wk1)


def wk3_bof():
    return record(0, struct.pack("<H", 0x1000) + bytes(24))


def label(row, column, text):
    return record(22, struct.pack("<HBB", row, 0, column) + ("'" + text).encode() + b"\0")


def number(row, column, value):
    return record(23, struct.pack("<HBB", row, 0, column) + extended(value))


def small(row, column, word):
    return record(24, struct.pack("<HBB", row, 0, column) + struct.pack("<H", word))


# Type 19: two zero bytes, the row 0, then a run of one date format (low byte 0x72) over
# column 0 and a run of a plain format over two columns.
formats = struct.pack("<BBH", 0, 0, 0) + bytes([0x72, 0, 0, 0]) + bytes([0x02, 0, 0, 0x80, 1])
wk3 = wk3_bof() + record(19, formats)
for c, name in enumerate(["DATE", "X", "Y"]):
    wk3 += label(0, c, name)
for r, (s, x) in enumerate(zip(SERIALS, X), start=1):
    wk3 += number(r, 0, s) + number(r, 1, x)
    wk3 += small(r, 2, 0x0021 if r % 2 else 0x0014)  # 10000 and 10
wk3 += record(1, b"")
open("struct.wk3", "wb").write(wk3)

plain = wk3_bof()
for r in range(3):
    plain += number(r, 0, 36526 + r) + number(r, 1, r + 0.5)
plain += record(1, b"")
open("struct_first_row.wk3", "wb").write(plain)
