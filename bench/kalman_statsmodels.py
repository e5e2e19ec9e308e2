#!/usr/bin/python3
# The problems of kalman_bench in statsmodels: filter and filter-plus-smoother of a
# 50-state, 10-observable model over 1,000 entries, and the Nile local-level
# log likelihood at fixed variances. Best of 5, in milliseconds.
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


large = Large()
print("filter 50x10x1000 ms", best(lambda: large.filter([])))
print("smooth 50x10x1000 ms", best(lambda: large.smooth([])))
nile = sm.datasets.nile.load_pandas().data["volume"].to_numpy(dtype=float)
mod = sm.tsa.UnobservedComponents(nile, "llevel")
mod.ssm.initialize_diffuse()
print("nile loglike ms", best(lambda: mod.loglike([15099.0, 1469.1]), runs=50))
