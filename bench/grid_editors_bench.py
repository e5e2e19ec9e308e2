#!/usr/bin/python3
"""The series editor and the quick views on 10^6 daily values (grid_editors_bench) beside
numpy/scipy and R on the same data: quick statistics (mean, variance, skewness, excess
kurtosis), autocorrelations to 30 lags and the histogram's counts; each line prints its
time and its ratio to the fastest in the run. The editor's own steps (open, the slowest
page repaint against a 16 ms frame, the paste) have no peer and are printed as they are.
Usage: grid_editors_bench.py BUILD_DIR"""
import json
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy import stats

build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
rng = np.random.default_rng(7)
x = np.cumsum(rng.standard_normal(1_000_000)) * 0.01 + 100
folder = tempfile.mkdtemp()
path = os.path.join(folder, "daily.txt")
np.savetxt(path, x, fmt="%.10g")

ours = json.loads(subprocess.run([os.path.join(build, "bin", "grid_editors_bench"), path],
                                 capture_output=True, text=True, check=True).stdout)


def best(f, n=3):
    times = []
    for _ in range(n):
        t = time.perf_counter()
        f()
        times.append((time.perf_counter() - t) * 1000)
    return min(times)


def acf30(v):
    d = v - v.mean()
    c0 = d @ d
    return [1.0] + [float(d[k:] @ d[:-k] / c0) for k in range(1, 31)]


peers = {
    "statistics": {"numpy/scipy": best(lambda: (x.mean(), x.var(ddof=1), stats.skew(x, bias=False),
                                                 stats.kurtosis(x, bias=False)))},
    "acf": {"numpy": best(lambda: acf30(x))},
    "histogram": {"numpy": best(lambda: np.histogram(x, bins=20))},
}
r_script = (
    "x <- scan('%s', quiet=TRUE); t <- function(f) min(sapply(1:3, function(i) system.time(f())[['elapsed']]));"
    "s <- t(function() { m <- mean(x); v <- var(x); d <- x - m; c(mean(d^3), mean(d^4)) });"
    "a <- t(function() acf(x, lag.max=30, plot=FALSE)); h <- t(function() hist(x, breaks=20, plot=FALSE));"
    "cat(s*1000, a*1000, h*1000)" % path)
try:
    r = [float(v) for v in subprocess.run(["Rscript", "-e", r_script], capture_output=True, text=True,
                                          check=True).stdout.split()]
    peers["statistics"]["R"], peers["acf"]["R"], peers["histogram"]["R"] = r
except (FileNotFoundError, subprocess.CalledProcessError):
    print("R not run")

print(f"open the editor: {ours['open_ms']:.1f} ms")
print(f"paging end to end: {ours['page_steps']} steps, slowest {ours['slowest_page_ms']:.3f} ms "
      f"(frame budget 16 ms), mean {ours['mean_page_ms']:.4f} ms")
print(f"paste 10^6 values from the clipboard's text: {ours['paste_ms']:.1f} ms (budget 2000 ms)")
for key, name in (("statistics", "statistics_ms"), ("acf", "acf_ms"), ("histogram", "histogram_ms")):
    times = {"quob": ours[name], **peers[key]}
    fastest = min(times.values())
    print(key + ": " + ", ".join(f"{tool} {ms:.1f} ms (ratio {ms / fastest:.2f})" for tool, ms in times.items()))
