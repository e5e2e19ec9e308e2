# ESTIMATE of a VAR(4) in 3 variables over 10,000 observations beside gretl's `var 4`, and
# IMPULSE plus ERRORS of a 20-variable, 12-lag VAR over 48 steps beside statsmodels' irf(48)
# and fevd(48), in one run, with the time ratios.
# Each quob figure is a whole batch run that repeats the instruction LOOPS times, less the
# same run without it, divided by LOOPS; gretl is timed the same way (its run with the
# estimation repeated, less its run without it); statsmodels on the fitted results alone.
# Usage: /usr/bin/python3 bench/var_bench.py BUILD_FOLDER   (a release build; gretlcli on PATH)
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from statsmodels.tsa.api import VAR

T1, N1, P1 = 10000, 3, 4
T2, N2, P2, H = 1000, 20, 12, 48
REPEATS, LOOPS = 5, 20


def simulate(t, n, p, seed):
    rng = np.random.default_rng(seed)
    y = np.zeros((t, n))
    a = [0.3 / (k + 1) * np.eye(n) + 0.01 * rng.standard_normal((n, n)) for k in range(p)]
    for s in range(p, t):
        y[s] = 0.1 + sum(a[k] @ y[s - 1 - k] for k in range(p)) + rng.standard_normal(n)
    return y


def quob_program(path, t, n, p, extra):
    names = " ".join("Y%d" % (i + 1) for i in range(n))
    lines = ["ALL %d" % t, "OPEN DATA data%d.csv" % n, "DATA(FORMAT=CSV,ORG=COL) 1 %d %s" % (t, names),
             "DECLARE MODEL M", "SYSTEM(MODEL=M)", "VARIABLES " + names, "LAGS 1 TO %d" % p, "DET CONSTANT",
             "END(SYSTEM)"] + extra
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def best(command, cwd):
    times = []
    for _ in range(REPEATS):
        t0 = time.perf_counter()
        subprocess.run(command, cwd=cwd, check=True, capture_output=True)
        times.append(time.perf_counter() - t0)
    return min(times) * 1000.0


def main():
    quob = os.path.abspath(os.path.join(sys.argv[1] if len(sys.argv) > 1 else "build", "bin", "quob"))
    y1, y2 = simulate(T1, N1, P1, 1), simulate(T2, N2, P2, 2)
    with tempfile.TemporaryDirectory() as work:
        for y, n in ((y1, N1), (y2, N2)):
            np.savetxt(os.path.join(work, "data%d.csv" % n), y, fmt="%.17g", delimiter=",",
                       header=",".join("Y%d" % (i + 1) for i in range(n)), comments="")
        quob_program(os.path.join(work, "base1.qpf"), T1, N1, P1, [])
        quob_program(os.path.join(work, "est.qpf"), T1, N1, P1,
                     ["DO I=1,%d" % LOOPS, "ESTIMATE(NOPRINT)", "END DO I"])
        quob_program(os.path.join(work, "base2.qpf"), T2, N2, P2, ["ESTIMATE(NOPRINT)"])
        quob_program(os.path.join(work, "resp.qpf"), T2, N2, P2,
                     ["ESTIMATE(NOPRINT)", "DO I=1,%d" % LOOPS,
                      "IMPULSE(MODEL=M,STEPS=%d,NOPRINT,FLATTEN=F) * * * %%SIGMA" % H,
                      "ERRORS(MODEL=M,STEPS=%d,NOPRINT,SAVE=S) * * %%SIGMA" % H, "END DO I"])
        base1 = best([quob, "-run", "base1.qpf"], work)
        est = (best([quob, "-run", "est.qpf"], work) - base1) / LOOPS
        base2 = best([quob, "-run", "base2.qpf"], work)
        resp = (best([quob, "-run", "resp.qpf"], work) - base2) / LOOPS

        gretl = None
        if shutil.which("gretlcli"):
            head = 'open data%d.csv --quiet\nlist L = Y1 Y2 Y3\n' % N1
            with open(os.path.join(work, "g0.inp"), "w") as f:
                f.write(head)
            with open(os.path.join(work, "g1.inp"), "w") as f:
                f.write(head + "loop %d --quiet\n  var 4 L --quiet\nendloop\n" % LOOPS)
            g0 = best(["gretlcli", "-b", "g0.inp"], work)
            gretl = (best(["gretlcli", "-b", "g1.inp"], work) - g0) / LOOPS

    res = VAR(y2).fit(P2, trend="c")

    def sm():
        res.irf(H)
        res.fevd(H)

    times = []
    for _ in range(REPEATS):
        t0 = time.perf_counter()
        sm()
        times.append(time.perf_counter() - t0)
    sm_ms = min(times) * 1000.0
    if gretl is not None:
        print("ESTIMATE VAR(4), 3 variables, 10000 obs: quob %.2f ms, gretl %.2f ms, ratio %.2f" % (est, gretl, est / gretl))
    else:
        print("ESTIMATE VAR(4), 3 variables, 10000 obs: quob %.2f ms (gretlcli not found)" % est)
    print("IMPULSE+ERRORS, 20 variables x 12 lags, 48 steps: quob %.2f ms, statsmodels %.2f ms, ratio %.2f"
          % (resp, sm_ms, resp / sm_ms))


if __name__ == "__main__":
    main()
