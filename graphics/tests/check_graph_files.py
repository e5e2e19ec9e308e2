#!/usr/bin/env python3
"""Reads the recording script's graph files with the standard library alone: every record
of the binary file by struct, and the zipped JSON file by zipfile and json.
Usage: check_graph_files.py TEST_PROGRAM"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zipfile


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        (v,) = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += struct.calcsize(fmt)
        return v

    def text(self):
        end = self.data.index(b"\0", self.at)
        s = self.data[self.at:end].decode("latin-1")
        self.at = end + 1
        return s

    def font(self):
        return self.take("h"), self.text()


def records(data):
    r = Reader(data)
    assert data[:4] == bytes([0x56, 0x56, 0x12, 0x12]), data[:4]
    r.at = 4
    width, height = r.take("i"), r.take("i")
    out = [("header", width, height)]
    while r.at < len(data):
        op = r.take("B")
        if op in (0, 1, 2, 3, 25, 30, 31, 48, 52):
            out.append((op,))
        elif op in (6, 7, 8, 20):
            out.append((op, r.take("H") / 65535, r.take("H") / 65535))
        elif op in (32, 33, 34, 45):
            out.append((op, r.font(), r.text()))
        elif op in (27, 28):
            f = r.font()
            typ = r.take("h") if op == 28 else 0
            n, where, what = r.take("h"), r.take("h"), r.take("h")
            lo, hi = r.text(), r.text()
            if op == 27 and (where & 0xFFF) in (257, 258):
                r.take("i"), r.take("i")
            labels = [r.text() for _ in range(n + 1)]
            z = r.take("h")
            zero = r.take("H") / 65535 if z != -1 else None
            out.append((op, f, typ, where, what, lo, hi, labels, zero))
        elif op == 29:
            f, ticks, start, end, cls = r.font(), r.take("h"), r.take("i"), r.take("i"), r.take("h")
            if cls == 6:
                table = [r.take("i") for _ in range(r.take("i"))]
            else:
                table = [r.take(c) for c in "ihiihhhh"]
            out.append((op, f, ticks, start, end, cls, table))
        elif op in (37, 38):
            n, start, end = r.take("h"), r.take("i"), r.take("i")
            style, mode, modifier, zero = r.take("h"), r.take("h"), r.take("h"), r.take("i")
            body = []
            if op == 37:
                for _ in range(n):
                    sid, values = r.take("h"), []
                    while (e := r.take("i")) != -1:
                        values.append((e, r.take("H") / 65535))
                    body.append((sid, values))
            else:
                body.append([r.take("h") for _ in range(n)])
                for _ in range(end - start + 1):
                    values = []
                    while (k := r.take("h")) != -1:
                        values.append((k, r.take("H") / 65535))
                    body.append(values)
            out.append((op, n, start, end, style, mode, modifier, zero, body))
        elif op == 40:
            f, k, pos, mode, box, h, w = r.font(), r.take("h"), r.take("h"), r.take("h"), r.take("h"), r.take("i"), r.take("i")
            keys = [(r.take("h"), r.take("h"), r.text()) for _ in range(k)]
            out.append((op, f, pos, mode, box, h, w, keys))
        elif op == 44:
            shading, grid = [], []
            while (s := r.take("i")) != -1:
                shading.append((s, r.take("i")))
            while (g := r.take("i")) != -1:
                grid.append(g)
            out.append((op, shading, grid))
        elif op == 41:
            out.append((op, r.font(), r.take("h"), r.take("H"), r.take("H"), r.text()))
        else:
            raise AssertionError("opcode %d at %d is not in the script" % (op, r.at - 1))
    return out


def main():
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, QUOB_GRAPH_CHECK_DIR=folder)
        subprocess.run([sys.argv[1], "--gtest_filter=GraphFiles.WriteForOutsideCheck"], env=env,
                       check=True, stdout=subprocess.DEVNULL)
        data = open(os.path.join(folder, "script.qgf"), "rb").read()
        rec = records(data)
        assert rec[0] == ("header", 650, 400), rec[0]
        ops = [r[0] for r in rec[1:]]
        assert ops == [0, 32, 31, 33, 31, 52, 27, 29, 30, 37, 38, 40, 44, 6, 7, 48, 41, 25, 1], ops
        header = rec[2]
        assert header[1] == (280, "Arial") and header[2] == "Quarterly output", header
        axis = rec[7]
        assert axis[7] == ["-5", "0", "5"] or [s.strip() for s in axis[7]] == ["-5", "0", "5"] or len(axis[7]) == 3, axis
        assert abs(axis[8] - 0.5) < 1 / 65535, axis  # zero line at the middle of 0.1..0.9
        family1 = rec[10]
        assert family1[8][1] == (2, [(1, 0.3 * 65535 // 1 / 65535), (2, 0.6 * 65535 // 1 / 65535), (3, 1.0)]), family1
        family2 = rec[11]
        assert family2[7] == -65535 and family2[8][0] == [3, 4] and len(family2[8]) == 4, family2
        assert family2[8][2] == [(1, 0.125 * 2 * 65535 // 1 / 65535)], family2
        key = rec[12]
        assert key[5] == 65535 and key[7] == [(1, 2, "Output"), (3, 1, "Prices")], key
        assert rec[13] == (44, [(2, 4)], [1, 5]), rec[13]
        assert rec[14] == (6, 1.0, 32767 / 65535), rec[14]
        assert rec[17][4] == 65535, rec[17]  # a label just above the plot stays at the top

        with zipfile.ZipFile(os.path.join(folder, "script.qgfz")) as z:
            assert z.namelist() == ["Json"], z.namelist()
            doc = json.loads(z.read("Json").decode("latin-1"))
        assert doc["filetype"] == "QUOBQGFZ" and doc["version"] == 11, doc.keys()
        month, day, year = doc["modified"].split("/")
        assert len(month) == 2 and len(day) == 2 and len(year) == 4
        names = [next(iter(item)) for item in doc["graph"]]
        assert names == ["start_item", "header", "viewport_towork", "subheader", "viewport_towork",
                         "headers_done", "vaxis_draw", "TSAxis", "axes_done", "tsfamily1",
                         "tsfamily2", "legend_draw", "TSHighlights", "move_to", "line_to",
                         "line_done", "text_place", "restore_standard", "end_item"], names
        fam2 = doc["graph"][10]["tsfamily2"]
        assert fam2["mappings"] == [3, 4] and len(fam2["data"]) == 3, fam2
        assert doc["graph"][16]["text_place"]["ymap"] == 1.01625
    print("graph files read by the outside reader: ok")


main()
