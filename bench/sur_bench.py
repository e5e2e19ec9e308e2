# SUR of 10 equations with 5 regressors each on 100,000 observations, and three-stage least
# squares of 3 equations with 20 instruments on 100,000 observations, beside R systemfit and
# gretl system in the same run, with the time ratios (the tool's time / ours). "estimation"
# times the estimation alone (ours: a batch run with the estimation done 5 times less the
# same run without it, divided by 5; the others: best of 3 inside the tool), "whole run" a
# batch run with one estimation that reads the CSV first, process start included (best of
# 3). A missing tool is named and left out.
# Usage: /usr/bin/python3 bench/sur_bench.py BUILD_FOLDER   (a release build with target quob)
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

N = 100000
REPEATS = 3
INSIDE = 5  # estimations in our timed batch run


def sur_data(path):
    rng = np.random.default_rng(2912)
    cols, names = [], []
    e = rng.multivariate_normal(np.zeros(10), 0.5 * np.eye(10) + 0.5, size=N)
    for i in range(1, 11):
        x = rng.standard_normal((N, 5))
        y = 1.0 + x @ np.linspace(0.2, 1.0, 5) + e[:, i - 1]
        cols += [y] + [x[:, k] for k in range(5)]
        names += ["Y%d" % i] + ["X%d_%d" % (i, k) for k in range(1, 6)]
    np.savetxt(path, np.column_stack(cols), fmt="%.9g", delimiter=",", header=",".join(names), comments="")
    return names


def iv_data(path):
    rng = np.random.default_rng(2913)
    z = rng.standard_normal((N, 19))
    e = rng.multivariate_normal(np.zeros(3), 0.5 * np.eye(3) + 0.5, size=N)
    cols, names = [z[:, k] for k in range(19)], ["Z%d" % k for k in range(1, 20)]
    for i in range(1, 4):
        pi = rng.standard_normal((19, 2)) * 0.3
        x = z @ pi + 0.5 * e[:, [i - 1]] + rng.standard_normal((N, 2))
        y = 1.0 + x @ np.array([0.5, -0.5]) + e[:, i - 1]
        cols += [y, x[:, 0], x[:, 1]]
        names += ["Y%d" % i, "X%d_1" % i, "X%d_2" % i]
    np.savetxt(path, np.column_stack(cols), fmt="%.9g", delimiter=",", header=",".join(names), comments="")
    return names


def equations(m, k):
    return [("Y%d" % i, ["X%d_%d" % (i, j) for j in range(1, k + 1)]) for i in range(1, m + 1)]


def quob_programs(names, eqs, instruments):
    read = "OPEN DATA data.csv\nDATA(FORMAT=CSV,ORG=COL) / %s\n" % " ".join(names)
    defs = "".join("EQUATION E%d %s\n# CONSTANT %s\n" % (i + 1, y, " ".join(x)) for i, (y, x) in enumerate(eqs))
    if instruments:
        defs += "INSTRUMENTS CONSTANT %s\n" % " ".join(instruments)
    cards = "".join("# E%d\n" % (i + 1) for i in range(len(eqs)))
    options = "INSTRUMENTS,NOPRINT,NOSIGMA" if instruments else "NOPRINT,NOSIGMA"
    sur = "SUR(%s) %d\n%sDISPLAY %%BETA(1)\n" % (options, len(eqs), cards)
    return read + defs, read + defs + sur, read + defs + sur * INSIDE


def r_program(eqs, instruments, memory):
    formulas = ", ".join("e%d = %s ~ %s" % (i + 1, y, " + ".join(x)) for i, (y, x) in enumerate(eqs))
    call = 'systemfit(list(%s), method = "%s", data = d, methodResidCov = "noDfCor"%s)' % (
        formulas, "3SLS" if instruments else "SUR",
        (', inst = ~ %s, method3sls = "GLS"' % " + ".join(instruments)) if instruments else "")
    head = 'suppressMessages(library(systemfit))\nd <- read.csv("data.csv")\n'
    if memory:
        return head + "cat(min(sapply(1:%d, function(i) system.time(%s)[['elapsed']])), '\\n')\n" % (REPEATS, call)
    return head + "f <- %s\nprint(coef(f)[1])\n" % call


def gretl_program(eqs, instruments, memory):
    body = "system method=%s\n" % ("3sls" if instruments else "sur")
    body += "".join("equation %s const %s\n" % (y, " ".join(x)) for y, x in eqs)
    if instruments:
        body += "instr const %s\n" % " ".join(instruments)
    body += "end system\n"
    if not memory:
        return "open data.csv --quiet\n" + body.replace("end system", "end system --quiet")
    return ("set verbose off\nopen data.csv --quiet\nscalar best = 1e10\nloop %d --quiet\nset stopwatch\n%s"
            "scalar t = $stopwatch\nbest = t < best ? t : best\nendloop\nprintf \"%%.6f\\n\", best\n"
            % (REPEATS, body.replace("end system", "end system --quiet")))


def wall(command, cwd):
    t0 = time.perf_counter()
    out = subprocess.run(command, cwd=cwd, capture_output=True, text=True, check=True).stdout
    return (time.perf_counter() - t0) * 1000.0, out


def best_wall(command, cwd):
    return min(wall(command, cwd)[0] for _ in range(REPEATS))


def run_case(title, folder, quob, names, eqs, instruments):
    rows = []
    base, full, repeated = quob_programs(names, eqs, instruments)
    for name, text in (("base.qpf", base), ("full.qpf", full), ("repeated.qpf", repeated)):
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
    whole = best_wall([quob, "-run", "full.qpf"], folder)
    inside = (best_wall([quob, "-run", "repeated.qpf"], folder) - best_wall([quob, "-run", "base.qpf"], folder)) / INSIDE
    rows.append(("quob", inside, whole))
    if shutil.which("Rscript"):
        for name, memory in (("m.R", True), ("w.R", False)):
            with open(os.path.join(folder, name), "w") as f:
                f.write(r_program(eqs, instruments, memory))
        memory = float(wall(["Rscript", "m.R"], folder)[1].split()[0]) * 1000.0
        rows.append(("R systemfit", memory, best_wall(["Rscript", "w.R"], folder)))
    else:
        print("R is not installed: left out")
    if shutil.which("gretlcli"):
        for name, memory in (("m.inp", True), ("w.inp", False)):
            with open(os.path.join(folder, name), "w") as f:
                f.write(gretl_program(eqs, instruments, memory))
        memory = float(wall(["gretlcli", "-b", "m.inp"], folder)[1].split()[-1]) * 1000.0
        rows.append(("gretl system", memory, best_wall(["gretlcli", "-b", "w.inp"], folder)))
    else:
        print("gretl is not installed: left out")
    print("\n%s\n\n| tool | estimation ms | ratio | whole run ms | ratio |\n|---|---|---|---|---|" % title)
    for tool, memory, whole_ms in rows:
        print("| %s | %.1f | %.2f | %.1f | %.2f |" % (tool, memory, memory / rows[0][1], whole_ms, whole_ms / rows[0][2]))


def main():
    quob = os.path.abspath(os.path.join(sys.argv[1] if len(sys.argv) > 1 else "build", "bin", "quob"))
    with tempfile.TemporaryDirectory() as folder:
        names = sur_data(os.path.join(folder, "data.csv"))
        run_case("SUR, 10 equations x 5 regressors, 100,000 observations", folder, quob, names, equations(10, 5), None)
        names = iv_data(os.path.join(folder, "data.csv"))
        run_case("3SLS, 3 equations, 20 instruments, 100,000 observations", folder, quob, names, equations(3, 2),
                 ["Z%d" % k for k in range(1, 20)])


if __name__ == "__main__":
    main()
