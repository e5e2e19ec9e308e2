# RREG, LQPROG and NPREG of a release build beside the same work in other tools, in one
# run, with the time ratios (the tool's time / ours), the results compared first. A tool
# that is not installed is named and left out. Best of RUNS (default 5) for every tool.
#  - RREG at tau = 0.5, 100,000 observations, a constant and 9 regressors, beside R
#    quantreg rq(method = "fn") and rq(method = "br") (each timed inside R; br, which takes
#    seconds, once). Ours is the
#    work alone: the run with the RREG written K times less the run with it once,
#    divided by K - 1.
#  - LQPROG with 200 <= rows and 400 non-negative variables beside scipy linprog(highs),
#    ours the work alone as for RREG.
#  - NPREG (Nadaraya-Watson, Gaussian) on 30,000 observations and a 100-point grid beside
#    statsmodels KernelReg(reg_type="lc", bw=[h]) with the same bandwidth; ours is the run
#    less the same run without the instruction.
# Usage: /usr/bin/python3 bench/programming_bench.py QUOB_PROGRAM (a release build)
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

import bench_report


RUNS = int(os.environ.get("RUNS", "5"))
K = 4


def wall(command, cwd, repeats=RUNS):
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


def work_alone(quob, work, name, setup, body):
    """(run with body K times - run with it once) / (K - 1), each the best of RUNS; and the output of one."""
    once = quob_run(quob, work, name + "1", setup + body)
    many = quob_run(quob, work, name + "k", setup + body * K)
    with open(os.path.join(work, name + "1.out")) as fh:
        out = fh.read()
    return (many - once) / (K - 1), out


def best_of(f, repeats=RUNS):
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

    print("load:", os.getloadavg())
    # RREG over 100,000 observations.
    rng = np.random.default_rng(40)
    n, k = 100000, 9
    x = rng.standard_normal((n, k))
    y = 1.0 + x @ (0.1 * np.arange(1, k + 1)) + rng.standard_t(3, n)
    names = ["X%d" % i for i in range(1, k + 1)]
    np.savetxt(os.path.join(work, "rreg.csv"), np.column_stack([y, x]), fmt="%.9g", delimiter=",",
               header=",".join(["Y"] + names), comments="")
    read = "OPEN DATA rreg.csv\nDATA(FORMAT=CSV,ORG=COL) / Y %s\n" % " ".join(names)
    ours, out = work_alone(quob, work, "rreg", read, "RREG Y\n# CONSTANT %s\n" % " ".join(names))
    coefficients = [float(v) for v in re.findall(r"^\d+\.\s+\S+\s+(\S+)", out, re.M)[:k + 1]]
    task = "RREG 100,000 x 10"
    results.append((task, "quob", ours))
    if shutil.which("Rscript"):
        for method in ("fn", "br"):
            script = ("suppressMessages(library(quantreg)); d <- read.csv('rreg.csv'); best <- Inf; "
                      "for (i in 1:%d) best <- min(best, system.time(f <- rq(Y ~ ., data = d, tau = 0.5, "
                      "method = '%s'))[['elapsed']]); cat(best, coef(f), sep = ' ')" % (RUNS if method == "fn" else 1, method))
            out = subprocess.run(["Rscript", "-e", script], cwd=work, capture_output=True, text=True)
            if out.returncode == 0:
                values = [float(v) for v in out.stdout.split()]
                gap = max(abs(a - b) for a, b in zip(coefficients, values[1:]))
                print("%s: largest coefficient difference from R rq(%s) %.1e" % (task, method, gap))
                bench_report.check(task, "coefficients", coefficients, "R rq(%s)" % method, values[1:],
                                   abs=1e-5 if method == "fn" else 1e-7)
                results.append((task, "R rq(%s)" % method, 1000.0 * values[0]))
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
    ours, out = work_alone(quob, work, "lp", setup, "LQPROG(NOPRINT) X C A B\nDISPLAY %FUNCVAL\n")
    task = "LQPROG 200 x 400"
    results.append((task, "quob", ours))
    if importlib.util.find_spec("scipy") is not None:
        from scipy.optimize import linprog
        fun = linprog(c, A_ub=a, b_ub=b, bounds=[(0, None)] * nv, method="highs").fun
        print("%s: minimum ours %s, scipy %.12g" % (task, " ".join(out.split()[-1:]), fun))
        bench_report.check(task, "minimum", float(out.split()[-1]), "scipy linprog(highs)", fun, rel=1e-7)
        results.append((task, "scipy linprog(highs)",
                        best_of(lambda: linprog(c, A_ub=a, b_ub=b, bounds=[(0, None)] * nv, method="highs"))))
    else:
        missing.append("scipy")

    # NPREG: 30,000 observations, a 100-point grid.
    xs = rng.standard_normal(30000)
    ys = np.sin(xs) + 0.3 * rng.standard_normal(30000)
    np.savetxt(os.path.join(work, "np.csv"), np.column_stack([ys, xs]), fmt="%.9g", delimiter=",", header="Y,X",
               comments="")
    n = 30000
    read = "OPEN DATA np.csv\nDATA(FORMAT=CSV,ORG=COL) / Y X\n"
    h = 0.2
    ours = quob_run(quob, work, "np", read + "NPREG(TYPE=GAUSSIAN,BANDWIDTH=%g) Y X / G F\n" % h) - \
        quob_run(quob, work, "np0", read)
    results.append(("NPREG 30,000 x 100", "quob", ours))
    if importlib.util.find_spec("statsmodels") is not None:
        from statsmodels.nonparametric.kernel_regression import KernelReg
        grid = np.linspace(xs.min(), xs.max(), 100)
        quob_run(quob, work, "npcheck", read + "NPREG(TYPE=GAUSSIAN,BANDWIDTH=%g) Y X / G F\n" % h +
                 "".join("DISPLAY *.############ G(%d) F(%d)\n" % (i, i) for i in (1, 50, 100)))
        with open(os.path.join(work, "npcheck.out")) as fh:
            shown = [float(v) for v in fh.read().split()]
        bench_report.check("NPREG 30,000 x 100", "fit at 3 of our grid points", shown[1::2], "statsmodels KernelReg",
                           KernelReg(ys, xs, "c", reg_type="lc", bw=[h]).fit(np.array(shown[0::2]))[0], rel=1e-8)
        results.append(("NPREG 30,000 x 100", "statsmodels KernelReg",
                        best_of(lambda: KernelReg(ys, xs, "c", reg_type="lc", bw=[h]).fit(grid), 1)))
    else:
        missing.append("statsmodels")

    ours_of = {task: ms for task, tool, ms in results if tool == "quob"}
    for task, tool, ms in results:
        ratio = "" if tool == "quob" else "  ratio %.2f (ours / peer %.2f)" % (ms / max(ours_of[task], 1e-9), ours_of[task] / max(ms, 1e-9))
        print("%-22s %-24s %10.1f ms%s" % (task, tool, ms, ratio))
    for task in ours_of:
        bench_report.ratio(task, ours_of[task], {tool: ms for t, tool, ms in results if t == task and tool != "quob"})
    if missing:
        print("not installed:", ", ".join(sorted(set(missing))))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
    bench_report.finish()
