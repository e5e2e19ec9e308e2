#!/usr/bin/env python3
"""A batch run that draws one graph of 100,000 daily entries and saves it by GSAVE as a
binary graph file (.qgf) or as a zipped JSON graph file (.qgfz), and the same run without a
save, and the run without the graph (what the process takes before any graph): the best wall
time and the peak memory of each (from /usr/bin/time), the file's size, and each time's ratio
to the fastest saving run.
Usage: python3 bench/graph_save_bench.py BUILD_DIR [REPEATS]"""
import os
import re
import subprocess
import sys
import tempfile

PROGRAM = """calendar(d) 1900:1:1
allocate 100000
set x = sin(t / 100.0)
%s
"""
GRAPH = """graph 1
# x
"""
CASES = [("no graph", None), ("no save", ""), ("qgf", 'gsave(format=qgf) "g*.qgf"'), ("qgfz", 'gsave(format=qgfz) "g*.qgfz"')]


def run(quob, folder, name, line):
    program = os.path.join(folder, name.replace(" ", "_") + ".qpf")
    with open(program, "w") as f:
        f.write(PROGRAM % "" if line is None else PROGRAM % line + GRAPH)
    out = subprocess.run(["/usr/bin/time", "-f", "%e %M", quob, "-run", program], cwd=folder,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True).stderr
    seconds, kb = re.findall(r"([\d.]+) (\d+)\s*$", out)[-1]
    saved = [f for f in os.listdir(folder) if f.startswith("g1.")]
    size = os.path.getsize(os.path.join(folder, saved[0])) if saved else 0
    for f in saved:
        os.remove(os.path.join(folder, f))
    return float(seconds), int(kb) / 1024, size


def main():
    quob = os.path.abspath(os.path.join(sys.argv[1], "bin", "quob"))
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    results = {}
    with tempfile.TemporaryDirectory() as folder:
        for name, line in CASES:
            runs = [run(quob, folder, name, line) for _ in range(repeats)]
            results[name] = min(runs)
    fastest = min(results[n][0] for n in ("qgf", "qgfz"))
    print("%-8s %8s %6s %9s %12s" % ("case", "s", "ratio", "peak MB", "file bytes"))
    for name, _ in CASES:
        s, mb, size = results[name]
        print("%-8s %8.2f %6.2f %9.1f %12d" % (name, s, s / fastest, mb, size))


if __name__ == "__main__":
    main()
