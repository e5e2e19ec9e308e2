# Times CORRELATE(METHOD=YULE, NUMBER=200) and FILTER(TYPE=HENDERSON, WIDTH=23) on
# 1,000,000 values, FILTER(TYPE=HP) on 100,000 values and
# ESMOOTH(TREND=SELECT, SEASONAL=SELECT) on 10,000 monthly values through "quob -run",
# beside statsmodels (acf, hpfilter, ExponentialSmoothing over the same nine forms),
# scipy signal.convolve and R (acf, HoltWinters over the four forms it has) in the same run, and prints the ratios
# (the peer's time / ours; above 1 is faster than the peer). Each quob figure is the run
# with the instruction less the run that only makes the data (best of 5).
# Usage: /usr/bin/python3 bench/ts_stats_bench.py BUILD_FOLDER
import os
import shutil
import subprocess
import sys
import tempfile
import time
import warnings

import numpy as np
from scipy import signal

N, NHP, NES = 1000000, 100000, 10000
SETUP = {
    "acf": "ALL %d\nSEED 7\nSET(FIRST=0.0) X = %%RAN(1.0)\n" % N,
    "henderson": "ALL %d\nSEED 7\nSET(FIRST=0.0) X = %%RAN(1.0)\n" % N,
    "hp": "CALENDAR(Q) 1900:1\nALL %d\nSEED 7\nSET(FIRST=0.0) X = %%RAN(1.0)\nSET X 2 %d = X{1} + X\n" % (NHP, NHP),
    "esmooth": "CALENDAR(M) 1200:1\nALL %d\nSEED 7\nSET X = 100 + 0.01*T + 5*SIN(T*3.14159265/6) + %%RAN(1.0)\n" % NES,
}
WORK = {
    "acf": "CORRELATE(METHOD=YULE, NUMBER=200, NOPRINT) X 1 %d AC\n" % N,
    "henderson": "FILTER(TYPE=HENDERSON, WIDTH=23) X / HX\n",
    "hp": "FILTER(TYPE=HP) X 1 %d HT\n" % NHP,
    "esmooth": "ESMOOTH(TREND=SELECT, SEASONAL=SELECT, NOPRINT) X 1 %d\n" % NES,
}
NAMES = {
    "acf": "CORRELATE YULE 200 lags, 1e6",
    "henderson": "FILTER HENDERSON 23, 1e6",
    "hp": "FILTER HP, 1e5",
    "esmooth": "ESMOOTH SELECT x SELECT, 1e4",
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
    return best(lambda: subprocess.run([quob, "-run", path], cwd=folder, check=True, stdout=subprocess.DEVNULL), repeat=5)


def henderson(m):
    p = (m + 3) // 2
    e = p * p
    total = 8.0 * p * (e - 1) * (4 * e - 1) * (4 * e - 9) * (4 * e - 25) / 315.0
    j = np.arange(m) - (m - 1) // 2
    j2 = j * j
    return (3 * e - 16 - 11 * j2) * ((p + 1) ** 2 - j2) * (e - j2) * ((p - 1) ** 2 - j2) / total


def python_times():
    from statsmodels.tsa.stattools import acf
    from statsmodels.tsa.filters.hp_filter import hpfilter
    from statsmodels.tsa.holtwinters import ExponentialSmoothing

    rng = np.random.default_rng(7)
    x = rng.standard_normal(N)
    walk = np.cumsum(rng.standard_normal(NHP))
    t = np.arange(1, NES + 1)
    es = 100 + 0.01 * t + 5 * np.sin(t * np.pi / 6) + rng.standard_normal(NES)
    w = henderson(23)

    def nine_fits():
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            for trend in (None, "add", "mul"):
                for seasonal in (None, "add", "mul"):
                    ExponentialSmoothing(es, trend=trend, seasonal=seasonal,
                                         seasonal_periods=12 if seasonal else None).fit()

    return {
        "acf": [("statsmodels acf", best(lambda: acf(x, nlags=200, fft=True)))],
        "henderson": [("scipy signal.convolve", best(lambda: signal.convolve(x, w, mode="valid")))],
        "hp": [("statsmodels hpfilter", best(lambda: hpfilter(walk, 1600)))],
        "esmooth": [("statsmodels 9 fits", best(nine_fits, repeat=1))],
    }


R_SCRIPT = """
set.seed(7); x <- rnorm(%d); t <- 1:%d
y <- ts(100 + 0.01*t + 5*sin(t*pi/6) + rnorm(%d), frequency = 12)
b <- function(f) min(sapply(1:3, function(i) system.time(f())[["elapsed"]])) * 1000
cat("acf", b(function() acf(x, lag.max = 200, plot = FALSE)), "\\n")
four <- function() {
  HoltWinters(y, beta = FALSE, gamma = FALSE); HoltWinters(y, gamma = FALSE)
  HoltWinters(y); HoltWinters(y, seasonal = "multiplicative")
}
cat("esmooth", b(four), "\\n")
""" % (N, NES, NES)


def r_times(folder):
    if shutil.which("Rscript") is None:
        print("R is not installed: left out")
        return {}
    path = os.path.join(folder, "bench.R")
    with open(path, "w") as f:
        f.write(R_SCRIPT)
    out = subprocess.run(["Rscript", path], capture_output=True, text=True, check=True).stdout
    times = {}
    for line in out.splitlines():
        key, value = line.split()
        times[key] = float(value)
    return times


def main():
    quob = os.path.abspath(os.path.join(sys.argv[1], "bin", "quob"))
    peers = python_times()
    with tempfile.TemporaryDirectory() as folder:
        r = r_times(folder)
        if "acf" in r:
            peers["acf"].append(("R acf", r["acf"]))
        if "esmooth" in r:
            peers["esmooth"].append(("R HoltWinters (its 4 forms)", r["esmooth"]))
        for key in WORK:
            base = quob_time(quob, SETUP[key], folder)
            q = quob_time(quob, SETUP[key] + WORK[key], folder) - base
            print("%-32s quob %9.1f ms" % (NAMES[key], q))
            for name, ms in peers[key]:
                if ms is not None:
                    print("    %-28s %9.1f ms   ratio %.2f" % (name, ms, ms / q))


if __name__ == "__main__":
    main()
