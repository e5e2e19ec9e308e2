# Times MVSTATS(MED, WIDTH=51), MVSTATS(MEAN, VAR), DENSITY (Gaussian, 512 grid points) and
# VCV of 20 series on 1,000,000 values through "quob -run" beside pandas rolling, statsmodels
# KDEUnivariate (fft=False, the same bandwidth and grid size) and numpy cov, and prints the
# time ratios.
# Each quob figure is the run with the instruction less the run that only makes the data; for
# VCV and CMOM, the run with the instruction written 6 times less the run with it once, over 5.
# CMOM of the same 20 series, plain and centred, is timed beside numpy's X'X and cov.
# Usage: /usr/bin/python3 bench/descriptive_bench.py BUILD_FOLDER [NAME_PREFIX]  (only the lines
# whose name starts with the prefix)
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
import pandas as pd
from statsmodels.nonparametric.kde import KDEUnivariate

import bench_report

N = 1000000
REPEATS = 6  # VCV and CMOM lines: runs with the instruction written this many times and once
SETUP = "ALL %d\nSEED 7\n" % N + "".join("SET(FIRST=0.0) S%d = %%RAN(1.0)\n" % k for k in range(1, 21))
WORK = {
    "MVSTATS(MED, WIDTH=51)": "MVSTATS(WIDTH=51, MED=MD) S1 1 %d\n" % N,
    "MVSTATS(MEAN, VAR)": "MVSTATS(WIDTH=51, MEAN=MN, VAR=VR) S1 1 %d\n" % N,
    "DENSITY(GAUSSIAN), 512 points": "DENSITY(TYPE=GAUSSIAN, BANDWIDTH=0.07, MAXGRID=512) S1 1 %d GRID DENS\n" % N,
    "VCV of 20 series": "VCV(NOPRINT)\n# " + " ".join("S%d" % k for k in range(1, 21)) + "\n",
    "CMOM of 20 series": "CMOM\n# " + " ".join("S%d" % k for k in range(1, 21)) + "\n",
    "CMOM(CENTER) of 20 series": "CMOM(CENTER)\n# " + " ".join("S%d" % k for k in range(1, 21)) + "\n",
}


PEERS = {"MVSTATS(MED, WIDTH=51)": "pandas rolling", "MVSTATS(MEAN, VAR)": "pandas rolling",
         "DENSITY(GAUSSIAN), 512 points": "statsmodels KDEUnivariate", "VCV of 20 series": "numpy cov",
         "CMOM of 20 series": "numpy X'X", "CMOM(CENTER) of 20 series": "numpy cov * N"}


def best(f, repeat=3):
    times = []
    for _ in range(repeat):
        t0 = time.perf_counter()
        f()
        times.append(time.perf_counter() - t0)
    return min(times) * 1000.0


def quob_time(quob, text, folder):
    path = os.path.join(folder, "bench.qpf")
    with open(path, "w") as f:
        f.write(text)
    return best(lambda: subprocess.run([quob, "-run", path], cwd=folder, check=True, stdout=subprocess.DEVNULL))


def compare(quob, folder, prefix):
    """Our results beside the peers' on our data: one run makes the series, writes them out and
    shows a few of each result (entries 51, N / 2 and N of the moving statistics, three grid
    points of the density, three entries of each moment matrix)."""
    names = " ".join("S%d" % k for k in range(1, 21))
    rows = (51, N // 2, N)
    show = lambda items, picture="*.############": "DISPLAY %s " % picture + " ".join(items) + "\n"
    cases = {
        "MVSTATS(MED, WIDTH=51)": show("MD(%d)" % t for t in rows),
        "MVSTATS(MEAN, VAR)": show("MN(%d) VR(%d)" % (t, t) for t in rows),
        "DENSITY(GAUSSIAN), 512 points": show(("GRID(%d) DENS(%d)" % (i, i) for i in (1, 256, 512)),
                                              "*.################"),  # densities of 1e-5 in the tails
        "VCV of 20 series": "VCV(NOPRINT, MATRIX=VM)\n# %s\n" % names + show(("VM(1,1)", "VM(2,1)", "VM(20,7)")),
        "CMOM of 20 series": show(("%CMOM(1,1)", "%CMOM(2,1)", "%CMOM(20,7)")),
        "CMOM(CENTER) of 20 series": show(("%CMOM(1,1)", "%CMOM(2,1)", "%CMOM(20,7)")),
    }
    chosen = [name for name in WORK if name.startswith(prefix)]
    text = SETUP + "OPEN COPY series.csv\nCOPY(FORMAT=CSV, ORG=COL) / %s\n" % names
    for name in chosen:
        text += (WORK[name] if not name.startswith("VCV") else "") + cases[name]
    with open(os.path.join(folder, "check.qpf"), "w") as f:
        f.write(text)
    subprocess.run([quob, "-run", "check.qpf"], cwd=folder, check=True, stdout=subprocess.DEVNULL)
    shown = [float(v) for v in open(os.path.join(folder, "check.out")).read().split()]
    x = pd.read_csv(os.path.join(folder, "series.csv")).to_numpy()
    s = pd.Series(x[:, 0])
    at = [t - 1 for t in rows]
    for name in chosen:
        count = 6 if name.startswith(("MVSTATS(MEAN", "DENSITY")) else 3
        ours, shown = shown[:count], shown[count:]
        if name.startswith("MVSTATS(MED"):
            bench_report.check(name, "entries %s" % ",".join(map(str, rows)), ours, "pandas rolling",
                               s.rolling(51, min_periods=1).median().to_numpy()[at], abs=1e-12)
        elif name.startswith("MVSTATS(MEAN"):
            theirs = np.column_stack([s.rolling(51, min_periods=1).mean().to_numpy()[at],
                                      s.rolling(51, min_periods=1).var().to_numpy()[at]])
            bench_report.check(name, "mean, variance at %s" % ",".join(map(str, rows)), ours, "pandas rolling",
                               theirs, abs=1e-10)
        elif name.startswith("DENSITY"):
            # evaluate sums the kernel at the points given; a small grid spares the fit's own 512 points.
            kde = KDEUnivariate(x[:, 0]).fit(kernel="gau", bw=0.07, fft=False, gridsize=3)
            grid = np.array(ours[0::2])
            bench_report.check(name, "density at 3 of our grid points", ours[1::2], "statsmodels KDEUnivariate",
                               kde.evaluate(grid), rel=1e-9)
        else:
            pairs = ((0, 0), (1, 0), (19, 6))
            if name.startswith("VCV"):
                # VCV without CENTER is the uncentred X'X / N (the peer's centred cov differs from it
                # by the products of the means, about 1e-6 here): compared with numpy's X'X / N.
                m, label = x.T @ x / len(x), "numpy X'X/N"
            elif name.startswith("CMOM(CENTER"):
                m, label = np.cov(x.T, bias=True) * len(x), "numpy cov * N"
            else:
                m, label = x.T @ x, "numpy X'X"
            bench_report.check(name, "entries (1,1) (2,1) (20,7)", ours, label, [m[i, j] for i, j in pairs],
                               rel=1e-10, abs=1e-9)


def main():
    quob = os.path.abspath(os.path.join(sys.argv[1], "bin", "quob"))
    rng = np.random.default_rng(7)
    x = rng.standard_normal((N, 20))
    s = pd.Series(x[:, 0])
    python = {
        "MVSTATS(MED, WIDTH=51)": best(lambda: s.rolling(51, min_periods=1).median()),
        "MVSTATS(MEAN, VAR)": best(lambda: (s.rolling(51, min_periods=1).mean(), s.rolling(51, min_periods=1).var())),
        "DENSITY(GAUSSIAN), 512 points": best(
            lambda: KDEUnivariate(x[:, 0]).fit(kernel="gau", bw=0.07, fft=False, gridsize=512), repeat=1),
        "VCV of 20 series": best(lambda: np.cov(x.T, bias=True)),
        "CMOM of 20 series": best(lambda: x.T @ x),
        "CMOM(CENTER) of 20 series": best(lambda: np.cov(x.T, bias=True) * N),
    }
    prefix = sys.argv[2] if len(sys.argv) > 2 else ""
    print("load:", os.getloadavg())
    with tempfile.TemporaryDirectory() as folder:
        compare(quob, folder, prefix)
        base = quob_time(quob, SETUP, folder)
        for name, work in WORK.items():
            if not name.startswith(prefix):
                continue
            if name.startswith(("VCV", "CMOM")):
                # The work alone: the run with it written K times less the run with it once.
                once = quob_time(quob, SETUP + work, folder)
                q = (quob_time(quob, SETUP + work * REPEATS, folder) - once) / (REPEATS - 1)
            else:
                q = quob_time(quob, SETUP + work, folder) - base
            print("%-30s quob %8.1f ms   python %8.1f ms   ratio %.2f" % (name, q, python[name], q / python[name]))
            bench_report.ratio(name, q, {PEERS[name]: python[name]})


if __name__ == "__main__":
    main()
    bench_report.finish()
