# LINREG of y on a constant and 10 regressors over 1,000,000 observations, beside the same
# regression in gretl (ols), R (lm) and statsmodels (OLS), in one run, and the time ratios.
# Two measures: the regression alone with the data already in memory, and a whole batch
# run that reads the data from a CSV file first (process start included for every tool).
# A tool that is not installed is named and left out.
# Usage: /usr/bin/python3 bench/linreg_bench.py BUILD_FOLDER   (a release build with
#        -DQUOB_BENCHMARKS=ON and the targets quob and linreg_bench)
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

import bench_report

N = 1000000
K = 10
REPEATS = 5
NAMES = ["x%d" % k for k in range(1, K + 1)]


def write_csv(path):
    rng = np.random.default_rng(20261219)
    x = rng.standard_normal((N, K))
    y = 1.0 + x @ (0.1 * np.arange(1, K + 1)) + rng.standard_normal(N)
    np.savetxt(path, np.column_stack([y, x]), fmt="%.9g", delimiter=",", header=",".join(["y"] + NAMES),
               comments="")


def wall(command, cwd):
    """Wall time in ms of a command and its standard output."""
    t0 = time.perf_counter()
    out = subprocess.run(command, cwd=cwd, capture_output=True, text=True, check=True).stdout
    return (time.perf_counter() - t0) * 1000.0, out


def best_wall(command, cwd, repeats=3):
    return min(wall(command, cwd)[0] for _ in range(repeats))


QUOB_PROGRAM = """OPEN DATA data.csv
DATA(FORMAT=CSV,ORG=COL) / Y %s
LINREG Y
# CONSTANT %s
""" % (" ".join(n.upper() for n in NAMES), " ".join(n.upper() for n in NAMES))

GRETL_MEMORY = """set verbose off
open data.csv --quiet
scalar best = 1e10
loop %d --quiet
  set stopwatch
  ols y const %s --quiet
  scalar t = $stopwatch
  best = t < best ? t : best
endloop
matrix b = $coeff
loop i = 1..rows(b) --quiet
  printf "COEF %%.12g\\n", b[i]
endloop
printf "%%.6f\\n", best
""" % (REPEATS, " ".join(NAMES))

GRETL_WHOLE = """open data.csv --quiet
ols y const %s
""" % " ".join(NAMES)

R_MEMORY = """d <- read.csv("data.csv")
best <- min(sapply(1:%d, function(i) system.time(lm(y ~ ., data = d))[["elapsed"]]))
cat("COEF", sprintf("%%.12g", coef(lm(y ~ ., data = d))), "\\n")
cat(best, "\\n")
""" % REPEATS

R_WHOLE = """d <- read.csv("data.csv")
print(summary(lm(y ~ ., data = d)))
"""

PY_MEMORY = """import time, pandas as pd, statsmodels.api as sm
d = pd.read_csv("data.csv")
X = sm.add_constant(d[%r])
best = 1e10
for _ in range(%d):
    t0 = time.perf_counter()
    sm.OLS(d["y"], X).fit()
    best = min(best, time.perf_counter() - t0)
print("COEF", " ".join("%%.12g" %% v for v in sm.OLS(d["y"], X).fit().params))
print(best)
""" % (NAMES, REPEATS)

PY_WHOLE = """import pandas as pd, statsmodels.api as sm
d = pd.read_csv("data.csv")
print(sm.OLS(d["y"], sm.add_constant(d[%r])).fit().summary())
""" % NAMES


def coefficients(out):
    """The numbers after COEF on the lines that start with it."""
    return [float(v) for line in out.splitlines() if line.startswith("COEF") for v in line.split()[1:]]


def memory_ms(command, cwd, coefs, tool):
    """A peer's in-memory time in ms (the last number it prints), its coefficients kept in coefs."""
    out = wall(command, cwd)[1]
    coefs[tool] = coefficients(out)
    return 1000.0 * float(out.split()[-1])


def have_python_module(name):
    return subprocess.run(["/usr/bin/python3", "-c", "import " + name], capture_output=True).returncode == 0


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
    work = tempfile.mkdtemp(prefix="linreg_bench_")
    try:
        write_csv(os.path.join(work, "data.csv"))
        memory, whole, missing, coefs = {}, {}, [], {}
        # Ours: the in-memory benchmark and a batch run.
        out = subprocess.run([build + "/bin/linreg_bench", "--benchmark_format=json",
                              "--benchmark_repetitions=%d" % REPEATS], capture_output=True, text=True,
                             check=True).stdout
        runs = [b["real_time"] for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
        memory["quob"] = min(runs)
        with open(os.path.join(work, "linreg.qpf"), "w") as fh:
            fh.write(QUOB_PROGRAM)
        whole["quob"] = best_wall([build + "/bin/quob", "-run", "linreg.qpf"], work)
        with open(os.path.join(work, "linreg.out")) as fh:
            ours = [float(v) for v in re.findall(r"^\d+\.\s+\S+\s+(\S+)", fh.read(), re.M)]
        if shutil.which("gretlcli"):
            for name, text in (("memory.inp", GRETL_MEMORY), ("whole.inp", GRETL_WHOLE)):
                with open(os.path.join(work, name), "w") as fh:
                    fh.write(text)
            memory["gretl"] = memory_ms(["gretlcli", "-b", "memory.inp"], work, coefs, "gretl")
            whole["gretl"] = best_wall(["gretlcli", "-b", "whole.inp"], work)
        else:
            missing.append("gretl (gretlcli)")
        if shutil.which("Rscript"):
            memory["R"] = memory_ms(["Rscript", "-e", R_MEMORY], work, coefs, "R")
            whole["R"] = best_wall(["Rscript", "-e", R_WHOLE], work)
        else:
            missing.append("R (Rscript)")
        if have_python_module("statsmodels") and have_python_module("pandas"):
            memory["statsmodels"] = memory_ms(["/usr/bin/python3", "-c", PY_MEMORY], work, coefs, "statsmodels")
            whole["statsmodels"] = best_wall(["/usr/bin/python3", "-c", PY_WHOLE], work)
        else:
            missing.append("statsmodels (python3-statsmodels, python3-pandas)")
        for tool in missing:
            print("not installed, left out: " + tool + " (bash scripts/install-bench-deps.sh)")
        # The results first: the coefficients of each peer beside ours (printed with 10 decimals).
        for tool in coefs:
            bench_report.check("LINREG", "coefficients", ours, tool, coefs[tool], abs=1e-8)
        print("%-12s %14s %10s %16s %10s" % ("tool", "in memory ms", "ratio", "with CSV read ms", "ratio"))
        for tool in memory:
            print("%-12s %14.1f %10.2f %16.1f %10.2f" % (tool, memory[tool], memory[tool] / memory["quob"],
                                                         whole[tool], whole[tool] / whole["quob"]))
        print("(ratio = the tool's time / quob's time; above 1: quob is faster)")
        bench_report.ratio("LINREG in memory", memory["quob"], {t: memory[t] for t in memory if t != "quob"})
        bench_report.ratio("LINREG with CSV read", whole["quob"], {t: whole[t] for t in whole if t != "quob"})
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
    bench_report.finish()
