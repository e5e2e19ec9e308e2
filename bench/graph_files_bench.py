#!/usr/bin/env python3
"""Recording, saving and loading a graph of 4 daily series x 100,000 entries: the binary and
the zipped JSON graph files beside matplotlib (the same four lines saved as SVG, then read
back) and R (saveRDS of recordPlot(), then readRDS), each in a process of its own, with the
time, the peak memory and the file size.
Usage: graph_files_bench.py BUILD_DIR"""
import json
import os
import subprocess
import sys
import tempfile

SERIES, ENTRIES = 4, 100000

MATPLOTLIB = r"""
import sys, time, resource
import numpy as np
import matplotlib
matplotlib.use("svg")
import matplotlib.pyplot as plt
t0 = time.perf_counter()
rng = np.random.default_rng(12345)
y = np.clip(0.5 + np.cumsum((rng.random((4, 100000)) - 0.5) * 0.01, axis=1), 0, 1)
fig, ax = plt.subplots(figsize=(6.5, 4))
for s in y:
    ax.plot(np.arange(1, 100001), s)
ax.set_title("Four daily series")
record = time.perf_counter() - t0
t0 = time.perf_counter()
fig.savefig(sys.argv[1])
save = time.perf_counter() - t0
t0 = time.perf_counter()
import xml.etree.ElementTree as ET
ET.parse(sys.argv[1])
load = time.perf_counter() - t0
print(record, save, load, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024)
"""

R_SCRIPT = r"""
args <- commandArgs(trailingOnly = TRUE)
t0 <- proc.time()[["elapsed"]]
set.seed(12345)
y <- sapply(1:4, function(s) pmin(pmax(0.5 + cumsum((runif(100000) - 0.5) * 0.01), 0), 1))
pdf(NULL, width = 6.5, height = 4)
dev.control("enable")
matplot(1:100000, y, type = "l", lty = 1, main = "Four daily series")
p <- recordPlot()
t1 <- proc.time()[["elapsed"]]
saveRDS(p, args[1])
t2 <- proc.time()[["elapsed"]]
q <- readRDS(args[1])
t3 <- proc.time()[["elapsed"]]
cat(t1 - t0, t2 - t1, t3 - t2, "\n")
"""


# Runs a command under a wrapper process whose only child it is, so that the wrapper's
# children's peak is the command's own; prints the peak in MB last.
WRAPPER = ("import resource, subprocess, sys; subprocess.run(sys.argv[1:], check=True); "
           "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024)")


def run(cmd):
    """The command's output and its peak resident size in MB."""
    out = subprocess.run([sys.executable, "-c", WRAPPER] + cmd, check=True, capture_output=True,
                         text=True).stdout.split("\n")
    out = [line for line in out if line.strip()]
    return "\n".join(out[:-1]), float(out[-1])


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    bench = os.path.join(build, "bin", "graph_files_bench")
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for form, ext in (("qgf", "qgf"), ("json", "qgfz")):
            path = os.path.join(folder, "g." + ext)
            out, _ = run([bench, form, path])  # the program reports its own peak
            r = json.loads(out)
            rows.append((r["form"], r["record_s"], r["save_s"], r["load_s"], r["peak_mb"], r["bytes"]))
        svg = os.path.join(folder, "g.svg")
        try:
            out, peak = run(["/usr/bin/python3", "-c", MATPLOTLIB, svg])
            rec, save, load, _ = map(float, out.split())
            rows.append(("matplotlib svg", rec, save, load, peak, os.path.getsize(svg)))
        except (OSError, subprocess.CalledProcessError) as e:
            print("matplotlib not run:", e)
        rds = os.path.join(folder, "g.rds")
        try:
            out, peak = run(["Rscript", "-e", R_SCRIPT, rds])
            rec, save, load = map(float, out.split())
            rows.append(("R recordPlot rds", rec, save, load, peak, os.path.getsize(rds)))
        except (OSError, subprocess.CalledProcessError) as e:
            print("R not run:", e)
    print("%d series x %d entries" % (SERIES, ENTRIES))
    print("%-18s %9s %9s %9s %9s %12s" % ("form", "record s", "save s", "load s", "peak MB", "file bytes"))
    for row in rows:
        print("%-18s %9.3f %9.3f %9.3f %9.1f %12d" % row)


main()
