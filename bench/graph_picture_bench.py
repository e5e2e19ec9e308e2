#!/usr/bin/env python3
"""A graph of 4 daily series x 100,000 entries drawn to a 1920 x 1080 PNG, to EPS and to PDF,
and a scatter of 1,000,000 points to PNG, beside matplotlib (Agg savefig png, eps, pdf) and R
(png(type="cairo"), postscript(), pdf() with plot.ts and plot), each tool in a process of
its own in the same run; the Ghostscript conversion of our EPS is timed on its own too.
Prints a table of times, the ratio of each to the fastest tool, and the file sizes.
Usage: graph_picture_bench.py BUILD_DIR"""
import json
import os
import shutil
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
out = {}
def timed(name, path, draw):
    t0 = time.perf_counter()
    draw(path)
    out[name + "_s"] = time.perf_counter() - t0
    out[name + "_bytes"] = os.path.getsize(path)
def lines(fmt):
    def draw(path):
        fig, ax = plt.subplots(figsize=(19.2, 10.8) if fmt == "png" else (6.5, 4), dpi=100)
        for s in y:
            ax.plot(np.arange(1, 100001), s)
        ax.set_title("Four daily series")
        fig.savefig(path, format=fmt)
        plt.close(fig)
    return draw
for fmt in ("png", "eps", "pdf"):
    timed(fmt, os.path.join(sys.argv[1], "m." + fmt), lines(fmt))
x = rng.random(1000000)
v = 0.5 + 0.4 * (x - 0.5) + 0.2 * (rng.random(1000000) - 0.5)
def scatter(path):
    fig, ax = plt.subplots(figsize=(19.2, 10.8), dpi=100)
    ax.plot(x, v, ",", color="k")
    fig.savefig(path, format="png")
    plt.close(fig)
timed("scatter", os.path.join(sys.argv[1], "ms.png"), scatter)
print(json.dumps(out))
"""

R_SCRIPT = r"""
args <- commandArgs(trailingOnly = TRUE)
folder <- args[1]
set.seed(12345)
y <- sapply(1:4, function(i) pmin(pmax(0.5 + cumsum((runif(100000) - 0.5) * 0.01), 0), 1))
y <- ts(y, start = c(1990, 1), frequency = 365)
out <- list()
timed <- function(name, path, open) {
  t0 <- proc.time()[["elapsed"]]
  open(path)
  plot.ts(y, plot.type = "single", col = 1:4, main = "Four daily series")
  dev.off()
  out[[paste0(name, "_s")]] <<- proc.time()[["elapsed"]] - t0
  out[[paste0(name, "_bytes")]] <<- file.info(path)$size
}
timed("png", file.path(folder, "r.png"), function(p) png(p, width = 1920, height = 1080, type = "cairo"))
timed("eps", file.path(folder, "r.eps"), function(p) postscript(p, width = 6.5, height = 4, horizontal = FALSE, onefile = FALSE, paper = "special"))
timed("pdf", file.path(folder, "r.pdf"), function(p) pdf(p, width = 6.5, height = 4))
x <- runif(1000000)
v <- 0.5 + 0.4 * (x - 0.5) + 0.2 * (runif(1000000) - 0.5)
path <- file.path(folder, "rs.png")
t0 <- proc.time()[["elapsed"]]
png(path, width = 1920, height = 1080, type = "cairo")
plot(x, v, pch = ".")
dev.off()
out[["scatter_s"]] <- proc.time()[["elapsed"]] - t0
out[["scatter_bytes"]] <- file.info(path)$size
cat(paste0("{", paste0('"', names(out), '": ', unlist(out), collapse = ", "), "}\n"))
"""


def run_json(words):
    r = subprocess.run(words, capture_output=True, text=True)
    if r.returncode != 0:
        print(f"{words[0]} failed: {r.stderr.strip()[:300]}", file=sys.stderr)
        return None
    return json.loads(r.stdout.strip().splitlines()[-1])


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    bench = os.path.join(build, "bin", "graph_picture_bench")
    with tempfile.TemporaryDirectory() as folder:
        tools = {"quob": run_json([bench, folder]),
                 "matplotlib": run_json(["/usr/bin/python3", "-c", MATPLOTLIB, folder])}
        if shutil.which("Rscript"):
            script = os.path.join(folder, "bench.R")
            open(script, "w").write(R_SCRIPT)
            tools["R"] = run_json(["Rscript", script, folder])
        else:
            print("Rscript is not installed: R is left out", file=sys.stderr)
    tools = {k: v for k, v in tools.items() if v is not None}
    print("| output | tool | s | ratio to fastest | bytes |")
    print("|---|---|---|---|---|")
    for key, label in (("png", "4 x 100,000 lines, 1920 x 1080 PNG"), ("eps", "the same, EPS"),
                       ("pdf", "the same, PDF"), ("scatter", "1,000,000 points, 1920 x 1080 PNG")):
        times = {t: v[key + "_s"] for t, v in tools.items() if key + "_s" in v}
        fastest = min(times.values())
        for t, s in times.items():
            print(f"| {label} | {t} | {s:.3f} | {s / fastest:.2f} | {int(tools[t][key + '_bytes']):,} |")
    if "quob" in tools:
        print(f"| Ghostscript alone, our EPS to PDF | gs | {tools['quob']['gs_s']:.3f} | | |")


if __name__ == "__main__":
    main()
