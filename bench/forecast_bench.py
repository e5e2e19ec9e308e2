# FORECAST with STDERRS of a 20-equation, 4-lag linear model over 1,000 steps, and THEIL with
# 200 origins of 8 steps, beside statsmodels' VARResults.forecast and mse (and a rolling
# forecast loop) on the same coefficients, in one run, with the time ratios.
# The instruction times are whole batch runs that repeat the instruction LOOPS times, less
# the same run without it (data, the 20 regressions and GROUP), divided by LOOPS; statsmodels
# is timed on the fitted results alone.
# Usage: /usr/bin/python3 bench/forecast_bench.py BUILD_FOLDER   (a release build)
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from statsmodels.tsa.api import VAR

N, P, T, STEPS, ORIGINS, HORIZON, REPEATS, LOOPS = 20, 4, 1000, 1000, 200, 8, 5, 40


def data():
    rng = np.random.default_rng(20261219)
    y = np.zeros((T + ORIGINS + HORIZON, N))
    a = [0.4 / (k + 1) * np.eye(N) + 0.01 * rng.standard_normal((N, N)) for k in range(P)]
    for t in range(P, y.shape[0]):
        y[t] = 0.1 + sum(a[k] @ y[t - 1 - k] for k in range(P)) + rng.standard_normal(N)
    return y


def program(path, extra):
    names = ["Y%d" % (i + 1) for i in range(N)]
    lags = " ".join("%s{1 2 3 4}" % n for n in names)
    lines = ["ALL %d" % (T + STEPS + ORIGINS + HORIZON), "OPEN DATA data.csv",
             "DATA(FORMAT=CSV,ORG=COL) 1 %d %s" % (T + ORIGINS + HORIZON, " ".join(names))]
    for i, n in enumerate(names):
        lines += ["LINREG(DEFINE=E%d,NOPRINT) %s %d %d" % (i + 1, n, P + 1, T), "# CONSTANT " + lags]
    lines.append("GROUP M " + " ".join("E%d" % (i + 1) for i in range(N)))
    lines += extra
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
    quob = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "build", "bin", "quob")
    y = data()
    with tempfile.TemporaryDirectory() as work:
        np.savetxt(os.path.join(work, "data.csv"), y, fmt="%.17g", delimiter=",",
                   header=",".join("Y%d" % (i + 1) for i in range(N)), comments="")
        program(os.path.join(work, "base.qpf"), [])
        program(os.path.join(work, "forecast.qpf"),
                ["DO I=1,%d" % LOOPS, "FORECAST(MODEL=M,FROM=%d,STEPS=%d,RESULTS=F,STDERRS=S)" % (T + 1, STEPS),
                 "END DO I"])
        program(os.path.join(work, "theil.qpf"),
                ["DO I=1,%d" % LOOPS, "THEIL(SET,MODEL=M,STEPS=%d,EST=%d)" % (HORIZON, ORIGINS),
                 "THEIL %d" % (T + 1), "THEIL(DUM,NOPRINT)", "END DO I"])
        base = best([quob, "-run", "base.qpf"], work)
        forecast = (best([quob, "-run", "forecast.qpf"], work) - base) / LOOPS
        theil = (best([quob, "-run", "theil.qpf"], work) - base) / LOOPS

    res = VAR(y[:T]).fit(P, trend="c")

    def sm_forecast():
        res.forecast(y[T - P:T], STEPS)
        res.mse(STEPS)

    def sm_theil():
        for o in range(T, T + ORIGINS):
            f = res.forecast(y[o - P:o], HORIZON)
            e = y[o:o + HORIZON] - f
            (e.sum(0), np.abs(e).sum(0), (e * e).sum(0))

    def timed(fn):
        times = []
        for _ in range(REPEATS):
            t0 = time.perf_counter()
            fn()
            times.append(time.perf_counter() - t0)
        return min(times) * 1000.0

    f_sm, t_sm = timed(sm_forecast), timed(sm_theil)
    print("FORECAST+STDERRS, 20 eq x 4 lags, 1000 steps: quob %.1f ms, statsmodels %.1f ms, ratio %.2f"
          % (forecast, f_sm, forecast / f_sm))
    print("THEIL, 200 origins x 8 steps:               quob %.1f ms, statsmodels %.1f ms, ratio %.2f"
          % (theil, t_sm, theil / t_sm))


if __name__ == "__main__":
    main()
