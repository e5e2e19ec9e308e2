# Recursive updating and mixed estimation of VARs. 500 KALMAN steps on a 6-variable VAR(4)
# with a constant (ESTIMATE over entries 1..100, then one step per entry to 600) beside
# statsmodels RecursiveLS fitted to each of the six equations over the same 600 entries,
# in the same run; and ESTIMATE by mixed estimation under a SPECIFY prior of a 6-variable
# VAR(12) over 500 observations (no installed peer: our baseline). Ours is a batch run less
# the same run without the timed instructions (best of 5 each).
# Usage: /usr/bin/python3 bench/var_update_bench.py BUILD_FOLDER
import os
import subprocess
import sys
import tempfile
import time

import numpy as np

build = sys.argv[1] if len(sys.argv) > 1 else "build"
quob = os.path.abspath(os.path.join(build, "bin", "quob"))
work = tempfile.mkdtemp()
rng = np.random.default_rng(91)
k, n = 6, 800
a = [0.5 * np.eye(k) + 0.03 * rng.standard_normal((k, k))] + [0.05 * rng.standard_normal((k, k)) for _ in range(11)]
v = np.zeros((n, k))
for t in range(12, n):
    v[t] = sum(a[l] @ v[t - 1 - l] for l in range(4)) + rng.standard_normal(k)
names = [f"Y{i + 1}" for i in range(k)]
with open(os.path.join(work, "v.csv"), "w") as f:
    f.write(",".join(names) + "\n")
    for row in v:
        f.write(",".join(repr(x) for x in row) + "\n")


def batch(body, repeats=5):
    path = os.path.join(work, "b.qpf")
    with open(path, "w") as f:
        f.write(f"ALL {n}\nOPEN DATA v.csv\nDATA(FORMAT=CSV,ORG=COL) 1 {n} " + " ".join(names) + "\n" + body)
    best = None
    for _ in range(repeats):
        start = time.perf_counter()
        subprocess.run([quob, "-run", "b.qpf"], cwd=work, check=True)
        best = min(best, time.perf_counter() - start) if best is not None else time.perf_counter() - start
    return best


system4 = "SYSTEM 1 TO 6\nVARIABLES Y1 TO Y6\nLAGS 1 TO 4\nDET CONSTANT\nEND(SYSTEM)\nESTIMATE(NOPRINT) 1 100\n"
base = batch(system4)
steps = batch(system4 + "DO T = 101,600\n  KALMAN\nEND DO T\n")
ours = max(steps - base, 1e-6)
print(f"KALMAN, 500 steps, 6-variable VAR(4): quob {ours * 1000:8.1f} ms")
try:
    from statsmodels.regression.recursive_ls import RecursiveLS

    lags = 4
    X = np.column_stack([v[lags - l - 1:600 - l - 1, m] for m in range(k) for l in range(lags)] + [np.ones(600 - lags)])

    def fit_all():
        for j in range(k):
            RecursiveLS(v[lags:600, j], X).fit()

    best = None
    for _ in range(5):
        start = time.perf_counter()
        fit_all()
        best = min(best, time.perf_counter() - start) if best is not None else time.perf_counter() - start
    print(f"statsmodels RecursiveLS, six equations:     {best * 1000:8.1f} ms  ratio {best / ours:.2f}")
except ImportError:
    print("statsmodels is not installed: left out")

system12 = "SYSTEM 1 TO 6\nVARIABLES Y1 TO Y6\nLAGS 1 TO 12\nDET CONSTANT\nSPECIFY(TIGHT=0.1, NOPRINT) 0.5\nEND(SYSTEM)\n"
base = batch(system12)
mixed = batch(system12 + "ESTIMATE(NOPRINT) 13 512\n")
print(f"mixed estimation, 6-variable VAR(12), 500 observations: quob {max(mixed - base, 1e-6) * 1000:8.1f} ms (baseline)")
