# RLS and the tests on the last regression, timed as whole batch runs of a release build
# beside the same work in other tools, in one run, with the time ratios (the tool's time /
# ours). A tool that is not installed is named and left out.
#  - RLS of y on a constant and 19 regressors over 50,000 observations, beside statsmodels
#    RecursiveLS (in-process, data in memory); ours is the batch run less the same run
#    without the RLS line. Then ours alone over 1,000,000 observations, per observation.
#  - TEST and RESTRICT(CREATE) 10,000 times in a DO loop after LINREG(NOPRINT) (1,000
#    observations, a constant and 5 regressors), beside gretl (restrict in a loop) and R
#    (the same Wald statistic and restricted fit from the matrices, in a loop); each is the
#    run less the same run with an empty loop.
# Usage: /usr/bin/python3 bench/hypothesis_bench.py QUOB_PROGRAM (a release build)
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


def write_csv(path, n, k, seed):
    rng = np.random.default_rng(seed)
    x = rng.standard_normal((n, k))
    y = 1.0 + x @ (0.1 * np.arange(1, k + 1)) + rng.standard_normal(n)
    names = ["x%d" % i for i in range(1, k + 1)]
    np.savetxt(path, np.column_stack([y, x]), fmt="%.9g", delimiter=",", header=",".join(["y"] + names), comments="")
    return y, x, names


def quob_run(quob, work, name, text):
    with open(os.path.join(work, name + ".qpf"), "w") as fh:
        fh.write(text)
    return wall([quob, "-run", name + ".qpf"], work)


def main():
    quob = os.path.realpath(sys.argv[1])
    work = tempfile.mkdtemp()
    results, missing = [], []
    # RLS over 50,000 observations.
    y, x, names = write_csv(os.path.join(work, "rls.csv"), 50000, 19, 30)
    read = "OPEN DATA rls.csv\nDATA(FORMAT=CSV,ORG=COL) / Y %s\n" % " ".join(n.upper() for n in names)
    card = "# CONSTANT %s\n" % " ".join(n.upper() for n in names)
    ours = quob_run(quob, work, "rls", read + "RLS(NOPRINT) Y\n" + card) - quob_run(quob, work, "rls0", read)
    results.append(("RLS 50,000 x 20", "quob", ours))
    if importlib.util.find_spec("statsmodels") is not None:
        import statsmodels.api as sm
        X = np.column_stack([np.ones(len(y)), x])
        best = None
        for _ in range(3):
            t0 = time.perf_counter()
            sm.RecursiveLS(y, X).fit()
            ms = (time.perf_counter() - t0) * 1000.0
            best = ms if best is None else min(best, ms)
        results.append(("RLS 50,000 x 20", "statsmodels RecursiveLS", best))
    else:
        missing.append("statsmodels")
    # RLS over 1,000,000 observations generated in the program.
    make = "ALLOCATE 1000000\nSEED 30\nSET Y = %RAN(1.0)\n" + "".join(
        "SET X%d = %%RAN(1.0)\n" % i for i in range(1, 20))
    card20 = "# CONSTANT %s\n" % " ".join("X%d" % i for i in range(1, 20))
    big = quob_run(quob, work, "big", make + "RLS(NOPRINT) Y\n" + card20) - quob_run(quob, work, "big0", make)
    results.append(("RLS 1,000,000 x 20", "quob", big))
    # TEST and RESTRICT(CREATE) in a 10,000-pass loop.
    write_csv(os.path.join(work, "tests.csv"), 1000, 5, 31)
    setup = ("OPEN DATA tests.csv\nDATA(FORMAT=CSV,ORG=COL) / Y X1 X2 X3 X4 X5\n"
             "LINREG(NOPRINT) Y\n# CONSTANT X1 X2 X3 X4 X5\n")
    empty = quob_run(quob, work, "loop0", setup + "DO I=1,10000\nEND DO I\n")
    test = quob_run(quob, work, "loopt", setup + "DO I=1,10000\nTEST(NOPRINT)\n# 2 3\n# 0 0\nEND DO I\n") - empty
    rest = quob_run(quob, work, "loopr", setup + "DO I=1,10000\nLINREG(NOPRINT) Y\n# CONSTANT X1 X2 X3 X4 X5\n"
                    "RESTRICT(CREATE,NOPRINT) 1\n# 2 3\n# 1 1 0\nEND DO I\n")
    rest -= quob_run(quob, work, "loopl", setup + "DO I=1,10000\nLINREG(NOPRINT) Y\n# CONSTANT X1 X2 X3 X4 X5\nEND DO I\n")
    results.append(("TEST x 10,000", "quob", test))
    results.append(("RESTRICT(CREATE) x 10,000", "quob", rest))
    if shutil.which("gretlcli"):
        head = "set verbose off\nopen tests.csv --quiet\nols y const x1 x2 x3 x4 x5 --quiet\n"
        def gretl(name, body):
            with open(os.path.join(work, name + ".inp"), "w") as fh:
                fh.write(head + "loop 10000 --quiet\n" + body + "endloop\n")
            return wall(["gretlcli", "-b", name + ".inp"], work)
        g0 = gretl("g0", "")
        results.append(("TEST x 10,000", "gretl restrict", gretl("gt", "restrict --quiet\nb[2]=0\nb[3]=0\nend restrict\n") - g0))
        gl = gretl("gl", "ols y const x1 x2 x3 x4 x5 --quiet\n")
        results.append(("RESTRICT(CREATE) x 10,000", "gretl restrict --full",
                        gretl("gr", "ols y const x1 x2 x3 x4 x5 --quiet\nrestrict --full --quiet\nb[2]+b[3]=0\nend restrict\n") - gl))
    else:
        missing.append("gretl")
    if shutil.which("Rscript"):
        head = ("d <- read.csv('tests.csv'); X <- cbind(1, as.matrix(d[, 2:6])); y <- d$y\n"
                "fit <- function() { XtXi <- solve(crossprod(X)); b <- XtXi %*% crossprod(X, y); "
                "e <- y - X %*% b; list(b = b, XtXi = XtXi, s2 = sum(e^2) / (nrow(X) - ncol(X))) }\n"
                "f <- fit()\n")
        def r(name, body):
            with open(os.path.join(work, name + ".R"), "w") as fh:
                fh.write(head + "for (i in 1:10000) {\n" + body + "}\n")
            return wall(["Rscript", name + ".R"], work)
        r0 = r("r0", "")
        wald = ("R <- rbind(c(0,1,0,0,0,0), c(0,0,1,0,0,0)); c <- R %*% f$b; "
                "W <- t(c) %*% solve(R %*% f$XtXi %*% t(R), c) / (2 * f$s2); p <- pf(W, 2, 994, lower.tail = FALSE)\n")
        results.append(("TEST x 10,000", "R", r("rt", wald) - r0))
        rl = r("rl", "f <- fit()\n")
        restricted = ("f <- fit(); R <- matrix(c(0,1,1,0,0,0), 1); A <- R %*% f$XtXi %*% t(R); "
                      "bs <- f$b - f$XtXi %*% t(R) %*% solve(A, R %*% f$b); es <- y - X %*% bs; "
                      "s2 <- sum(es^2) / 995; V <- s2 * (f$XtXi - f$XtXi %*% t(R) %*% solve(A, R %*% f$XtXi))\n")
        results.append(("RESTRICT(CREATE) x 10,000", "R", r("rr", restricted) - rl))
    else:
        missing.append("R")
    ours_by_case = {case: ms for case, tool, ms in results if tool == "quob"}
    print("%-28s %-26s %10s %8s" % ("case", "tool", "ms", "ratio"))
    for case, tool, ms in results:
        print("%-28s %-26s %10.1f %8.2f" % (case, tool, ms, ms / ours_by_case[case]))
    print("RLS per observation over 1,000,000: %.3f microseconds" % (big * 1000.0 / 1e6))
    if missing:
        print("not installed:", ", ".join(missing))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
