#!/usr/bin/env python3
"""Independent reader of native data files (current and old layout), standard library only.

read(path) answers a dict: version, series (list in list order: name, directory record,
values, data records, calendar numbers, comments), free (records of the free list),
record_count (whole records in the file). Run as a script it prints that dict as JSON.
"""
import json
import struct
import sys

RECORD = 256
PER_RECORD = 31


def _records(data):
    return [data[i:i + RECORD] for i in range(0, len(data) - len(data) % RECORD, RECORD)]


def read(path):
    with open(path, 'rb') as f:
        data = f.read()
    recs = _records(data)
    rec = lambda n: recs[n - 1]
    head = rec(1)
    if head[:3] != b'QUO':
        raise ValueError('not a native data file')
    old = head[3:4] != b'4'
    if old:
        first, free, last = struct.unpack_from('<hhh', head, 18)
        count, = struct.unpack_from('<h', head, 10)
        link = lambda r: struct.unpack_from('<hh', r, 0)
    else:
        count, = struct.unpack_from('<i', head, 6)
        first, free, last = struct.unpack_from('<iii', head, 30)
        link = lambda r: struct.unpack_from('<ii', r, 0)
    series = []
    n, seen = first, set()
    while n:
        if n in seen:
            raise ValueError('the series list runs in a circle')
        seen.add(n)
        r = rec(n)
        if old:
            name = r[10:18].split(b'\0')[0].decode().rstrip()
            first_data, = struct.unpack_from('<h', r, 8)
            nvalues, ncomments = struct.unpack_from('<hh', r, 36)
            calendar = struct.unpack_from('<hhhhh', r, 20)
            comments = [r[48:128], r[128:208]]
        else:
            name = r[16:32].split(b'\0')[0].decode().rstrip()
            first_data, = struct.unpack_from('<i', r, 12)
            nvalues, = struct.unpack_from('<i', r, 56)
            ncomments, = struct.unpack_from('<h', r, 68)
            start, panel, panel_length, klass, frequency, digits, year, period, day = struct.unpack_from(
                '<ihihihhhh', r, 32)
            calendar = [start, panel, panel_length, klass, frequency, year, period, day]
            comments = [r[86:166], r[166:246]]
        values, chain, d = [], [], first_data
        while len(values) < nvalues:
            chain.append(d)
            block = rec(d)
            values.extend(struct.unpack_from('<%dd' % PER_RECORD, block, 8))
            d = link(block)[1]
        comments = [c.split(b'\0')[0].decode('latin-1').rstrip() for c in comments[:max(0, ncomments)]]
        series.append({'name': name, 'record': n, 'values': values[:nvalues], 'chain': chain,
                       'calendar': list(calendar), 'comments': comments})
        n = link(r)[1]
    free_list, f, seen = [], free, set()
    while f:
        if f in seen:
            raise ValueError('the free list runs in a circle')
        seen.add(f)
        free_list.append(f)
        f = link(rec(f))[1]
    return {'version': 'old' if old else 4, 'count': count, 'series': series, 'free': free_list,
            'record_count': len(recs), 'last': last}


def by_name(info):
    return {s['name']: s for s in info['series']}


def accounted(info):
    """Every record after the header is a directory record, a data record or free, once."""
    used = [s['record'] for s in info['series']] + [r for s in info['series'] for r in s['chain']] + info['free']
    return sorted(used) == list(range(2, info['record_count'] + 1))


if __name__ == '__main__':
    print(json.dumps(read(sys.argv[1]), indent=1))
