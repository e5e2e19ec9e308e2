# RREG, LQPROG and NPREG timed as whole batch runs of a release build beside the same
# work in other tools, in one run, with the time ratios (the tool's time / ours). Ours is
# the run less the same run without the timed instruction. A tool that is not installed
# is named and left out.
#  - RREG at tau = 0.5, 30,000 observations, a constant and 9 regressors, beside R
#    quantreg rq(method = "br") and rq(method = "fn") (each timed inside R).
#  - LQPROG with 200 <= rows and 400 non-negative variables beside scipy linprog(highs).
#  - NPREG (Nadaraya-Watson, Gaussian) on 30,000 observations and a 100-point grid beside
#    statsmodels KernelReg(reg_type="lc", bw=[h]) with the same bandwidth.
# Runs of 100,000 observations stop at reading the data (a date past the calendar's
# years), for every instruction; 30,000 is used until that is mended.
# Usage: /usr/bin/python3 bench/programming_bench.py QUOB_PROGRAM (a release build)
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np


def wall(command, cwd, repeats=3):
    best = None
    for _ in range(repeats):
        t0 = time.perf_counter()
        subprocess.run(command, cwd=cwd, capture_output=True, text=True, check=True)
        ms = (time.perf_counter() - t0) * 1000.0
        best = ms if best is None else min(best, ms)
    return best


def quob_run(quob, work, name, text):
    with open(os.path.join(work, name + ".qpf"), "w") as fh:
        fh.write(text)
    return wall([quob, "-run", name + ".qpf"], work)


def best_of(f, repeats=3):
    best = None
    for _ in range(repeats):
        t0 = time.perf_counter()
        f()
        ms = (time.perf_counter() - t0) * 1000.0
        best = ms if best is None else min(best, ms)
    return best


def main():
    quob = os.path.realpath(sys.argv[1])
    work = tempfile.mkdtemp()
    results, missing = [], []

    # RREG over 30,000 observations.
    rng = np.random.default_rng(40)
    n, k = 30000, 9
    x = rng.standard_normal((n, k))
    y = 1.0 + x @ (0.1 * np.arange(1, k + 1)) + rng.standard_t(3, n)
    names = ["X%d" % i for i in range(1, k + 1)]
    np.savetxt(os.path.join(work, "rreg.csv"), np.column_stack([y, x]), fmt="%.9g", delimiter=",",
               header=",".join(["Y"] + names), comments="")
    read = "OPEN DATA rreg.csv\nDATA(FORMAT=CSV,ORG=COL) / Y %s\n" % " ".join(names)
    ours = quob_run(quob, work, "rreg", read + "RREG(NOPRINT) Y\n# CONSTANT %s\n" % " ".join(names)) - \
        quob_run(quob, work, "rreg0", read)
    results.append(("RREG 30,000 x 10", "quob", ours))
    if shutil.which("Rscript"):
        for method in ("br", "fn"):
            script = ("suppressMessages(library(quantreg)); d <- read.csv('rreg.csv'); "
                      "t <- system.time(rq(Y ~ ., data = d, tau = 0.5, method = '%s'))[['elapsed']]; cat(t)" % method)
            out = subprocess.run(["Rscript", "-e", script], cwd=work, capture_output=True, text=True)
            if out.returncode == 0:
                results.append(("RREG 30,000 x 10", "R rq(%s)" % method, 1000.0 * float(out.stdout.strip())))
            else:
                missing.append("R quantreg")
    else:
        missing.append("R")

    # LQPROG: 200 <= rows, 400 variables.
    m, nv = 200, 400
    a = rng.uniform(0.1, 1.0, (m, nv))
    b = rng.uniform(50.0, 100.0, m)
    c = -rng.uniform(0.5, 1.5, nv)
    cols = ["A%d" % j for j in range(1, nv + 1)]
    np.savetxt(os.path.join(work, "lp.csv"), a, fmt="%.17g", delimiter=",", header=",".join(cols), comments="")
    with open(os.path.join(work, "lpvec.txt"), "w") as fh:
        fh.write("COMPUTE C = ||%s||\nCOMPUTE B = ||%s||\n" % (",".join(repr(v) for v in c), ",".join(repr(v) for v in b)))
    setup = ("OPEN DATA lp.csv\nDATA(FORMAT=CSV,ORG=COL) 1 %d %s\nDECLARE RECTANGULAR A\nMAKE A 1 %d\n# A1 TO A%d\n"
             "SOURCE lpvec.txt\n" % (m, " ".join(cols), m, nv))
    ours = quob_run(quob, work, "lp", setup + "LQPROG(NOPRINT) X C A B\n") - quob_run(quob, work, "lp0", setup)
    results.append(("LQPROG 200 x 400", "quob", ours))
    if importlib.util.find_spec("scipy") is not None:
        from scipy.optimize import linprog
        results.append(("LQPROG 200 x 400", "scipy linprog(highs)",
                        best_of(lambda: linprog(c, A_ub=a, b_ub=b, bounds=[(0, None)] * nv, method="highs"))))
    else:
        missing.append("scipy")

    # NPREG: 30,000 observations, a 100-point grid.
    xs = rng.standard_normal(n)
    ys = np.sin(xs) + 0.3 * rng.standard_normal(n)
    np.savetxt(os.path.join(work, "np.csv"), np.column_stack([ys, xs]), fmt="%.9g", delimiter=",", header="Y,X",
               comments="")
    read = "OPEN DATA np.csv\nDATA(FORMAT=CSV,ORG=COL) / Y X\n"
    h = 0.2
    ours = quob_run(quob, work, "np", read + "NPREG(TYPE=GAUSSIAN,BANDWIDTH=%g) Y X / G F\n" % h) - \
        quob_run(quob, work, "np0", read)
    results.append(("NPREG 30,000 x 100", "quob", ours))
    if importlib.util.find_spec("statsmodels") is not None:
        from statsmodels.nonparametric.kernel_regression import KernelReg
        grid = np.linspace(xs.min(), xs.max(), 100)
        results.append(("NPREG 30,000 x 100", "statsmodels KernelReg",
                        best_of(lambda: KernelReg(ys, xs, "c", reg_type="lc", bw=[h]).fit(grid), 1)))
    else:
        missing.append("statsmodels")

    ours_of = {task: ms for task, tool, ms in results if tool == "quob"}
    for task, tool, ms in results:
        ratio = "" if tool == "quob" else "  ratio %.2f" % (ms / max(ours_of[task], 1e-9))
        print("%-22s %-24s %10.1f ms%s" % (task, tool, ms, ratio))
    if missing:
        print("not installed:", ", ".join(sorted(set(missing))))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
