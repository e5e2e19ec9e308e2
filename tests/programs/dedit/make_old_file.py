#!/usr/bin/env python3
"""Writes old.quo, a native data file in the old layout (16-bit links, 8-character names).

GNP: quarterly from 1980:1, 40 values over two data records; RATE: annual from 1970,
5 values and one comment line. Standard library only; the values are the GNP and RATE
lists below, which convert_old.check compares with the converted file.
"""
import struct

GNP = [1000 + 12.5 * k + (k % 4) / 3 for k in range(40)]
RATE = [5.5, 6.25, 7.0, 4.125, 3.0 + 1 / 7]


def record():
    return bytearray(256)


def directory(prev, nxt, first_data, name, code, number, year, period, count, comments):
    r = record()
    struct.pack_into('<hh', r, 0, prev, nxt)
    struct.pack_into('<h', r, 8, first_data)
    r[10:10 + len(name)] = name.encode()
    struct.pack_into('<hhhhh', r, 20, code, number, year, period, 0)
    struct.pack_into('<hh', r, 36, count, len(comments))
    for k, text in enumerate(comments):
        r[48 + 80 * k:48 + 80 * k + len(text)] = text.encode()
    return r


def data(prev, nxt, values):
    r = record()
    struct.pack_into('<hh', r, 0, prev, nxt)
    struct.pack_into('<%dd' % len(values), r, 8, *values)
    return r


def main():
    header = record()
    header[0:4] = b'QUOS'
    struct.pack_into('<hhh', header, 6, 6, 0, 2)      # records, reserved, series
    struct.pack_into('<hhh', header, 18, 2, 0, 5)     # first series, free list, last series
    records = [header,
               directory(0, 5, 3, 'GNP', 2, 4, 1980, 1, len(GNP), []),
               data(0, 4, GNP[:31]), data(3, 0, GNP[31:]),
               directory(2, 0, 6, 'RATE', 2, 1, 1970, 1, len(RATE), ['Rate in percent']),
               data(0, 0, RATE)]
    with open('old.quo', 'wb') as f:
        for r in records:
            f.write(r)


if __name__ == '__main__':
    main()
