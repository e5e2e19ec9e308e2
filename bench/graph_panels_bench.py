#!/usr/bin/env python3
"""Contours of a 500 x 500 grid at 30 levels, box plots of 1,000,000 observations in 50
groups, and a 4 x 4 page of panes of line graphs of 1,000 entries, each saved to a file in a batch run of
its own, beside matplotlib (contour, boxplot, subplots) and R (contour, boxplot,
par(mfrow)) saving the same format in the same run. Each figure is the best of three whole
runs (process start and making the data included); the ratio is ours over the fastest peer,
for ours recording in the zipped JSON form (the default) and in the binary form (GRPARM(QGF)).
Usage: graph_panels_bench.py BUILD_DIR [FORMAT]   (EPS or PNG; both when none is given)"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

OURS = {
    "contour": r"""
declare vect x(500) y(500)
declare rect f(500,500)
ewise x(i) = -3.0+6.0*(i-1)/499.0
ewise y(i) = -3.0+6.0*(i-1)/499.0
ewise f(i,j) = exp(-(x(i)^2-x(i)*y(j)+y(j)^2)/1.5)
gsave(format=%s) "contour*.%s"
gcontour(x=x,y=y,f=f,number=30,header="Contours")
""",
    "boxplot": r"""
allocate 1000000
seed 20261228
set y = %%ran(1.0)
set g = fix(50*%%uniform(0.0,1.0))
gsave(format=%s) "box*.%s"
gbox(group=g,header="Boxes") 1
# y
""",
    "panes": r"""
allocate 1000
seed 20261228
set s = %%ran(1.0)
gsave(format=%s) "panes*.%s"
spgraph(vfields=4,hfields=4,header="Panes")
do i=1,16
  graph 1
  # s
end do i
spgraph(done)
""",
}

MATPLOTLIB = {
    "contour": """
import numpy as np, matplotlib; matplotlib.use("Agg"); import matplotlib.pyplot as plt
x = np.linspace(-3, 3, 500); X, Y = np.meshgrid(x, x, indexing="ij")
f = np.exp(-(X**2 - X*Y + Y**2)/1.5)
fig, ax = plt.subplots(); ax.contour(x, x, f.T, levels=30); ax.set_title("Contours")
fig.savefig("m." + FORMAT)
""",
    "boxplot": """
import numpy as np, matplotlib; matplotlib.use("Agg"); import matplotlib.pyplot as plt
rng = np.random.default_rng(20261228); y = rng.normal(size=1000000)
g = np.floor(50*rng.random(1000000)).astype(int)
fig, ax = plt.subplots(); ax.boxplot([y[g == k] for k in range(50)]); ax.set_title("Boxes")
fig.savefig("m." + FORMAT)
""",
    "panes": """
import numpy as np, matplotlib; matplotlib.use("Agg"); import matplotlib.pyplot as plt
s = np.random.default_rng(20261228).normal(size=1000)
fig, axes = plt.subplots(4, 4)
for ax in axes.flat: ax.plot(np.arange(1, 1001), s)
fig.suptitle("Panes"); fig.savefig("m." + FORMAT)
""",
}

R = {
    "contour": """
x <- seq(-3, 3, length.out = 500); f <- outer(x, x, function(a, b) exp(-(a^2 - a*b + b^2)/1.5))
DEVICE; contour(x, x, f, nlevels = 30, main = "Contours"); invisible(dev.off())
""",
    "boxplot": """
set.seed(20261228); y <- rnorm(1000000); g <- floor(50*runif(1000000))
DEVICE; boxplot(y ~ g, main = "Boxes"); invisible(dev.off())
""",
    "panes": """
set.seed(20261228); s <- rnorm(1000)
DEVICE; par(mfrow = c(4, 4)); for (i in 1:16) plot(1:1000, s, type = "l"); invisible(dev.off())
""",
}


def best_of(command, folder, runs=3):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, cwd=folder, check=True, capture_output=True)
        t = time.perf_counter() - start
        best = t if best is None else min(best, t)
    return best


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    formats = [sys.argv[2].upper()] if len(sys.argv) > 2 else ["EPS", "PNG"]
    quob = os.path.realpath(os.path.join(build, "bin", "quob"))
    print("| task | format | quob s (JSON) | quob s (binary) | matplotlib s | R s | ratio JSON | ratio binary |")
    print("|---|---|---|---|---|---|---|---|")
    for task, fmt in ((t, f) for t in ("contour", "boxplot", "panes") for f in formats):
        with tempfile.TemporaryDirectory() as folder:
            ours = []
            for first_line in ("", "grparm(qgf)\n"):
                with open(os.path.join(folder, "b.qpf"), "w") as out:
                    out.write(first_line + OURS[task] % (fmt, fmt.lower()))
                ours.append(best_of([quob, "-run", "b.qpf"], folder))
                with open(os.path.join(folder, "b.out")) as out:
                    text = out.read()
                if "##" in text:
                    sys.exit(f"{task}: the program reported an error:\n{text}")
            with open(os.path.join(folder, "m.py"), "w") as out:
                out.write(f"FORMAT = {fmt.lower()!r}\n" + MATPLOTLIB[task])
            with open(os.path.join(folder, "r.R"), "w") as out:
                device = 'png("r.png")' if fmt == "PNG" else 'setEPS(); postscript("r.eps")'
                out.write(R[task].replace("DEVICE", device))
            theirs = [best_of(["/usr/bin/python3", "m.py"], folder)]
            if shutil.which("Rscript"):
                theirs.append(best_of(["Rscript", "r.R"], folder))
            r_text = f"{theirs[1]:.3f}" if len(theirs) > 1 else "-"
            fastest = min(theirs)
            print(f"| {task} | {fmt} | {ours[0]:.3f} | {ours[1]:.3f} | {theirs[0]:.3f} | {r_text} | "
                  f"{ours[0] / fastest:.2f} | {ours[1] / fastest:.2f} |")


if __name__ == "__main__":
    main()
