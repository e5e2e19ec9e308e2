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


if __name__ == "__main__":
    main()
