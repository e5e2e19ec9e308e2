# Runs set_stats_bench and the same work in numpy and R, and prints the time ratios.
# Usage: /usr/bin/python3 bench/set_stats_bench.py BUILD_FOLDER
import json
import subprocess
import sys
import time

import numpy as np

N = 1000000


def best(f, repeat=5):
    times = []
    for _ in range(repeat):
        t0 = time.perf_counter()
        f()
        times.append(time.perf_counter() - t0)
    return min(times) * 1000.0


def numpy_times():
    rng = np.random.default_rng(7)
    x = [rng.standard_normal(N) for _ in range(5)]
    y = np.empty(N)

    def recursion():  # the loop SET runs; numpy has no vector form of a recursion
        prev = np.nan
        xs = x[0]
        for t in range(N):
            prev = 0.5 * prev + xs[t]
            y[t] = prev

    def lag(a, k):
        out = np.full(N, np.nan)
        out[k:] = a[:-k]
        return out

    def ten_terms():
        return (x[0] + 0.5 * x[1] - x[2] * x[3] + x[4] / 2.0 + lag(x[0], 1) - lag(x[1], 1) + 0.25 * lag(x[2], 2)
                + x[3] * x[4] - lag(x[0], 2) + 1.0)

    fr = [0.0, 1.0, 0.01, 0.99, 0.05, 0.95, 0.10, 0.90, 0.25, 0.75, 0.50]
    return {"BM_SetRecursion": best(recursion, 1), "BM_SetTenTerms": best(ten_terms),
            "BM_StatsFractiles": best(lambda: np.percentile(x[0], [100 * p for p in fr]))}


R_SCRIPT = r"""
n <- 1000000; set.seed(7); x <- lapply(1:5, function(i) rnorm(n))
best <- function(f, r = 5) min(sapply(1:r, function(i) system.time(f())[["elapsed"]])) * 1000
lag <- function(a, k) c(rep(NA, k), a[1:(n - k)])
rec <- function() stats::filter(x[[1]], 0.5, method = "recursive")
ten <- function() x[[1]] + 0.5 * x[[2]] - x[[3]] * x[[4]] + x[[5]] / 2 + lag(x[[1]], 1) - lag(x[[2]], 1) +
  0.25 * lag(x[[3]], 2) + x[[4]] * x[[5]] - lag(x[[1]], 2) + 1
fr <- function() quantile(x[[1]], c(0, 1, .01, .99, .05, .95, .1, .9, .25, .75, .5), type = 7)
cat(best(rec), best(ten), best(fr), "\n")
"""


def r_times():
    out = subprocess.run(["Rscript", "-e", R_SCRIPT], capture_output=True, text=True, check=True).stdout.split()
    return dict(zip(["BM_SetRecursion", "BM_SetTenTerms", "BM_StatsFractiles"], map(float, out)))


def ours(build):
    out = subprocess.run([build + "/bin/set_stats_bench", "--benchmark_format=json"], capture_output=True, text=True,
                         check=True).stdout
    return {b["name"]: b["real_time"] for b in json.loads(out)["benchmarks"]}


if __name__ == "__main__":
    q, n, r = ours(sys.argv[1] if len(sys.argv) > 1 else "build-bench"), numpy_times(), r_times()
    print("%-20s %10s %10s %10s %9s %9s" % ("benchmark", "ours ms", "numpy ms", "R ms", "ours/np", "ours/R"))
    for name in q:
        print("%-20s %10.2f %10.2f %10.2f %9.2f %9.2f" % (name, q[name], n[name], r[name], q[name] / n[name], q[name] / r[name]))
