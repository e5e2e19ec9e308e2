#!/usr/bin/env python3
"""A graph of 4 daily series x 100,000 entries drawn to EPS and to PDF (through Ghostscript),
beside matplotlib's Agg savefig to eps and pdf of the same four lines, each in a process of
its own: times, ratios and file sizes.
Usage: graph_export_bench.py BUILD_DIR"""
import json
import os
import subprocess
import sys
import tempfile

MATPLOTLIB = r"""
import sys, os, time, json
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
rng = np.random.default_rng(12345)
y = np.clip(0.5 + np.cumsum((rng.random((4, 100000)) - 0.5) * 0.01, axis=1), 0, 1)
fig, ax = plt.subplots(figsize=(6.5, 4))
for s in y:
    ax.plot(np.arange(1, 100001), s)
ax.set_title("Four daily series")
out = {}
for ext in ("eps", "pdf"):
    path = os.path.join(sys.argv[1], "m." + ext)
    t0 = time.perf_counter()
    fig.savefig(path, format=ext)
    out[ext + "_s"] = time.perf_counter() - t0
    out[ext + "_bytes"] = os.path.getsize(path)
print(json.dumps(out))
"""


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    bench = os.path.join(build, "bin", "graph_export_bench")
    with tempfile.TemporaryDirectory() as folder:
        ours = json.loads(subprocess.run([bench, folder], check=True, capture_output=True, text=True).stdout)
        theirs = json.loads(subprocess.run(["/usr/bin/python3", "-c", MATPLOTLIB, folder], check=True,
                                           capture_output=True, text=True).stdout)
    print("| output | ours s | matplotlib s | ratio | ours bytes | matplotlib bytes |")
    print("|---|---|---|---|---|---|")
    for ext in ("eps", "pdf"):
        a, b = ours[ext + "_s"], theirs[ext + "_s"]
        print(f"| {ext} | {a:.3f} | {b:.3f} | {a / b:.2f} | {ours[ext + '_bytes']:,} | {theirs[ext + '_bytes']:,} |")


if __name__ == "__main__":
    main()
