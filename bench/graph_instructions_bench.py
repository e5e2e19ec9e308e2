#!/usr/bin/env python3
"""SCATTER of 1,000,000 points and a GRAPH of 4 series x 100,000 entries, each saved to EPS
and to PNG by GSAVE in a whole batch run, beside matplotlib (scatter, plot; savefig to eps and
png) and R (plot, matplot; postscript and png) making and saving the same graphs, each run a
process of its own
(process start and making the data included, best of the given number of runs). Prints the
times and each tool's ratio to the fastest in the same run.
Usage: graph_instructions_bench.py BUILD_DIR [RUNS]"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

N_POINTS = 1_000_000
N_ENTRIES = 100_000

QUOB = {
    "scatter": f"""ALL {N_POINTS}
SEED 12345
SET X = %RAN(1.0)
SET Y = 0.5 * X + %RAN(1.0)
GSAVE(FORMAT=FMT) "s*.ext"
SCATTER(HEADER="A million points") 1
# X Y
""",
    "graph": f"""ALL {N_ENTRIES}
SEED 12345
SET A = SIN(T / 5000.0) + %RAN(0.1)
SET B = COS(T / 7000.0) + %RAN(0.1)
SET C = SIN(T / 3000.0) * 0.5 + %RAN(0.1)
SET D = COS(T / 11000.0) * 0.8 + %RAN(0.1)
GSAVE(FORMAT=FMT) "g*.ext"
GRAPH(HEADER="Four series", KEY=BELOW) 4
# A
# B
# C
# D
""",
}

MATPLOTLIB = {
    "scatter": f"""
import numpy as np, matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
rng = np.random.default_rng(12345)
x = rng.standard_normal({N_POINTS}); y = 0.5 * x + rng.standard_normal({N_POINTS})
fig, ax = plt.subplots(figsize=(6.5, 4))
ax.scatter(x, y, marker="s", facecolors="none", edgecolors="k", s=4)
ax.set_title("A million points")
fig.savefig("m.EXT", format="EXT")
""",
    "graph": f"""
import numpy as np, matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
rng = np.random.default_rng(12345)
t = np.arange(1, {N_ENTRIES} + 1)
ys = [np.sin(t / 5000) + 0.1 * rng.standard_normal(t.size), np.cos(t / 7000) + 0.1 * rng.standard_normal(t.size),
      0.5 * np.sin(t / 3000) + 0.1 * rng.standard_normal(t.size), 0.8 * np.cos(t / 11000) + 0.1 * rng.standard_normal(t.size)]
fig, ax = plt.subplots(figsize=(6.5, 4))
for y, name in zip(ys, "ABCD"):
    ax.plot(t, y, label=name)
ax.set_title("Four series"); ax.legend(loc="lower center", ncol=4)
fig.savefig("m.EXT", format="EXT")
""",
}

R = {
    "scatter": f"""set.seed(12345); x <- rnorm({N_POINTS}); y <- 0.5 * x + rnorm({N_POINTS})
DEVICE
plot(x, y, pch = 0, cex = 0.3, main = "A million points"); invisible(dev.off())""",
    "graph": f"""set.seed(12345); t <- 1:{N_ENTRIES}
m <- cbind(sin(t / 5000) + rnorm({N_ENTRIES}, sd = 0.1), cos(t / 7000) + rnorm({N_ENTRIES}, sd = 0.1),
           0.5 * sin(t / 3000) + rnorm({N_ENTRIES}, sd = 0.1), 0.8 * cos(t / 11000) + rnorm({N_ENTRIES}, sd = 0.1))
DEVICE
matplot(t, m, type = "l", lty = 1, main = "Four series"); legend("bottom", legend = c("A", "B", "C", "D"), lty = 1, col = 1:4, horiz = TRUE)
invisible(dev.off())""",
}


def best_of(runs, command, folder):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, cwd=folder, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


R_DEVICE = {
    "eps": 'postscript("r.eps", width = 6.5, height = 4, horizontal = FALSE, onefile = FALSE, paper = "special")',
    "png": 'png("r.png", width = 6.5, height = 4, units = "in", res = 96)',
}


def file_bytes(folder, ext):
    return sum(os.path.getsize(os.path.join(folder, f)) for f in os.listdir(folder) if f.endswith("." + ext))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    quob = os.path.abspath(os.path.join(build, "bin", "quob"))
    print("| graph | format | tool | s | bytes | ratio to fastest |")
    print("|---|---|---|---|---|---|")
    for case in ("scatter", "graph"):
        for ext in ("eps", "png"):
            results = []
            with tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, "p.qpf"), "w") as f:
                    f.write(QUOB[case].replace("FMT", ext.upper()).replace(".ext", "." + ext))
                results.append(("quob", best_of(runs, [quob, "-run", "p.qpf"], folder), file_bytes(folder, ext)))
                if not os.path.exists(os.path.join(folder, ("s1." if case == "scatter" else "g1.") + ext)):
                    sys.exit("the batch run wrote no graph: " + open(os.path.join(folder, "p.out")).read())
            with tempfile.TemporaryDirectory() as folder:
                script = MATPLOTLIB[case].replace("EXT", ext)
                results.append(("matplotlib", best_of(runs, ["/usr/bin/python3", "-c", script], folder),
                                file_bytes(folder, ext)))
            if shutil.which("Rscript"):
                with tempfile.TemporaryDirectory() as folder:
                    script = R[case].replace("DEVICE", R_DEVICE[ext])
                    results.append(("R", best_of(runs, ["Rscript", "-e", script], folder), file_bytes(folder, ext)))
            fastest = min(t for _, t, _ in results)
            for tool, t, size in results:
                print(f"| {case} | {ext.upper()} | {tool} | {t:.3f} | {size:,} | {t / fastest:.2f} |")

if __name__ == "__main__":
    main()
