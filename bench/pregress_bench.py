# PREGRESS with two-way effects (EFFECTS=BOTH), fixed effects and random effects (Swamy-Arora
# components), on an unbalanced panel of 1,000 individuals x 20 periods with 10 regressors
# (5% of the entries left out at random), beside R plm and gretl panel in the same run, with
# the time ratios (the tool's time / ours). "estimation" times the estimation alone (ours: a
# batch run with the estimation done 5 times less the same run without it, divided by 5; the
# others: best of 3 inside the tool), "whole run" a batch run with one estimation that reads
# the CSV first, process start included (best of 3). gretl's panel command has no two-way
# random effects: its random-effects row adds period dummies to a one-way model. A missing
# tool is named and left out.
# Usage: /usr/bin/python3 bench/pregress_bench.py BUILD_FOLDER   (a release build with target quob)
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

N, T, K = 1000, 20, 10
REPEATS = 3
INSIDE = 5  # estimations in our timed batch run
X = ["X%d" % k for k in range(1, K + 1)]


def panel_data(path):
    rng = np.random.default_rng(4466)
    ind = np.repeat(np.arange(1, N + 1), T)
    per = np.tile(np.arange(1, T + 1), N)
    x = rng.standard_normal((N * T, K)) + rng.standard_normal((N, 1)).repeat(T, axis=0)
    y = x @ np.linspace(0.1, 1.0, K) + rng.standard_normal(N).repeat(T) + 0.5 * rng.standard_normal(T)[per - 1] \
        + rng.standard_normal(N * T)
    keep = (rng.random(N * T) >= 0.05).astype(int)
    np.savetxt(path, np.column_stack([ind, per, keep, y, x]), fmt="%.9g", delimiter=",",
               header=",".join(["ID", "PER", "KEEP", "Y"] + X), comments="")


def quob_programs(method):
    read = ("CALENDAR(PANEL=%d)\nALLOCATE %d//%d\nOPEN DATA data.csv\nDATA(FORMAT=CSV,ORG=COL) / ID PER KEEP Y %s\n"
            % (T, N, T, " ".join(X)))
    options = "METHOD=FIXED" if method == "fixed" else "METHOD=RANDOM,VCOMP=SA"
    est = "PREGRESS(%s,EFFECTS=BOTH,SMPL=KEEP,NOPRINT) Y\n# CONSTANT %s\nDISPLAY %%BETA(2)\n" % (options, " ".join(X))
    return read, read + est, read + est * INSIDE


def r_program(method, memory):
    model = '"within"' if method == "fixed" else '"random", random.method = "swar"'
    call = 'plm(Y ~ %s, data = p, model = %s, effect = "twoways")' % (" + ".join(X), model)
    head = ('suppressMessages(library(plm))\nd <- read.csv("data.csv")\nd <- d[d$KEEP == 1, ]\n'
            'p <- pdata.frame(d, index = c("ID", "PER"))\n')
    if memory:
        return head + "cat(min(sapply(1:%d, function(i) system.time(%s)[['elapsed']])), '\\n')\n" % (REPEATS, call)
    return head + "f <- %s\nprint(coef(f)[1])\n" % call


def gretl_program(method, memory):
    flags = "--time-dummies --quiet" + (" --random-effects" if method == "random" else "")
    body = "panel Y const %s %s\n" % (" ".join(X), flags)
    head = "set verbose off\nopen data.csv --quiet\nsetobs ID PER --panel-vars\nseries Y = KEEP == 1 ? Y : NA\n"
    if not memory:
        return head + body
    return (head + "scalar best = 1e10\nloop %d --quiet\nset stopwatch\n%sscalar t = $stopwatch\n"
            "best = t < best ? t : best\nendloop\nprintf \"%%.6f\\n\", best\n" % (REPEATS, body))


def wall(command, cwd):
    t0 = time.perf_counter()
    out = subprocess.run(command, cwd=cwd, capture_output=True, text=True, check=True).stdout
    return (time.perf_counter() - t0) * 1000.0, out


def best_wall(command, cwd):
    return min(wall(command, cwd)[0] for _ in range(REPEATS))


def run_case(title, folder, quob, method):
    rows = []
    base, full, repeated = quob_programs(method)
    for name, text in (("base.qpf", base), ("full.qpf", full), ("repeated.qpf", repeated)):
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
    whole = best_wall([quob, "-run", "full.qpf"], folder)
    inside = (best_wall([quob, "-run", "repeated.qpf"], folder) - best_wall([quob, "-run", "base.qpf"], folder)) / INSIDE
    rows.append(("quob", inside, whole))
    if shutil.which("Rscript"):
        for name, memory in (("m.R", True), ("w.R", False)):
            with open(os.path.join(folder, name), "w") as f:
                f.write(r_program(method, memory))
        memory = float(wall(["Rscript", "m.R"], folder)[1].split()[0]) * 1000.0
        rows.append(("R plm", memory, best_wall(["Rscript", "w.R"], folder)))
    else:
        print("R is not installed: left out")
    if shutil.which("gretlcli"):
        for name, memory in (("m.inp", True), ("w.inp", False)):
            with open(os.path.join(folder, name), "w") as f:
                f.write(gretl_program(method, memory))
        memory = float(wall(["gretlcli", "-b", "m.inp"], folder)[1].split()[-1]) * 1000.0
        rows.append(("gretl panel", memory, best_wall(["gretlcli", "-b", "w.inp"], folder)))
    else:
        print("gretl is not installed: left out")
    print("\n%s\n\n| tool | estimation ms | ratio | whole run ms | ratio |\n|---|---|---|---|---|" % title)
    for tool, memory, whole_ms in rows:
        print("| %s | %.1f | %.2f | %.1f | %.2f |" % (tool, memory, memory / rows[0][1], whole_ms, whole_ms / rows[0][2]))


def main():
    quob = os.path.abspath(os.path.join(sys.argv[1] if len(sys.argv) > 1 else "build", "bin", "quob"))
    with tempfile.TemporaryDirectory() as folder:
        panel_data(os.path.join(folder, "data.csv"))
        run_case("PREGRESS(METHOD=FIXED,EFFECTS=BOTH), 1,000 x 20 unbalanced, 10 regressors", folder, quob, "fixed")
        run_case("PREGRESS(METHOD=RANDOM,VCOMP=SA,EFFECTS=BOTH), same data", folder, quob, "random")


if __name__ == "__main__":
    main()
