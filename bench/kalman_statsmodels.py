#!/usr/bin/python3
# The problems of kalman_bench in statsmodels: filter and filter-plus-smoother of a
# 50-state, 10-observable model over 1,000 entries, and the Nile local-level
# log likelihood at fixed variances. Best of 5, in milliseconds. Given the kalman_bench
# program, runs it first (best of its 5 repetitions) and prints each ratio, statsmodels'
# time / ours, with the load average.
# Usage: /usr/bin/python3 bench/kalman_statsmodels.py [build-bench/bin/kalman_bench]
import json
import os
import subprocess
import sys
import time

import numpy as np
from statsmodels.tsa.statespace.mlemodel import MLEModel
import statsmodels.api as sm


def best(f, runs=5):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return 1000 * min(times)


rng = np.random.default_rng(37)
n, p, T = 50, 10, 1000
A = 0.9 * np.eye(n) + 0.05 * np.eye(n, k=1)
C = 0.3 * rng.normal(size=(n, p))
y = rng.normal(size=(T, p))


class Large(MLEModel):
    def __init__(self):
        super().__init__(y, k_states=n, k_posdef=n)
        self["design"] = C.T
        self["obs_cov"] = 0.5 * np.eye(p)
        self["transition"] = A
        self["selection"] = np.eye(n)
        self["state_cov"] = np.eye(n)
        self.ssm.initialize_stationary()


ours = {}
if len(sys.argv) > 1:
    print("load:", os.getloadavg())
    run = subprocess.run([sys.argv[1], "--benchmark_repetitions=5", "--benchmark_format=json"], capture_output=True,
                         text=True, check=True)
    scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6}
    for b in json.loads(run.stdout)["benchmarks"]:
        if b.get("run_type") == "iteration":
            ms = b["real_time"] * scale[b["time_unit"]]
            ours[b["name"]] = min(ours.get(b["name"], ms), ms)


def show(label, name, ms):
    if name in ours:
        print("%s: quob %.3f ms, statsmodels %.3f ms, ratio %.2f (ours / statsmodels %.2f)" %
              (label, ours[name], ms, ms / ours[name], ours[name] / ms))
    else:
        print(label, "ms", ms)


large = Large()
show("filter 50x10x1000", "BM_FilterLarge", best(lambda: large.filter([])))
show("smooth 50x10x1000", "BM_SmootherLarge", best(lambda: large.smooth([])))
nile = sm.datasets.nile.load_pandas().data["volume"].to_numpy(dtype=float)
mod = sm.tsa.UnobservedComponents(nile, "llevel")
mod.ssm.initialize_diffuse()
show("nile loglike", "BM_NileFilter", best(lambda: mod.loglike([15099.0, 1469.1]), runs=50))
