# BOXJENK beside gretl arima, R arima and statsmodels SARIMAX in the same run:
# 1. ARIMA(2,0,1) with a mean by exact ML on 10,000 simulated values;
# 2. the airline model on 600 simulated monthly values: the plain ML fit (beside R arima)
#    and the same fit with OUT=ALL (ours alone; the data carry an additive outlier and a level shift).
# Ours is a batch run less the same run with METHOD=EVA (data read, one evaluation), and
# for the two plain fits a run of 21 fits less a run of one, over 20;
# the others time their estimation inside the tool; medians of 5 for every tool. Each
# peer's log likelihood is compared with ours before its time is shown. A tool that is not
# installed is named and left out.
# Usage: /usr/bin/python3 bench/boxjenk_bench.py BUILD_FOLDER
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

import bench_report

# One BLAS thread for every tool: on a shared machine the spare threads only contend.
os.environ["OPENBLAS_NUM_THREADS"] = "1"
build = sys.argv[1] if len(sys.argv) > 1 else "build"
quob = os.path.abspath(os.path.join(build, "bin", "quob"))
work = tempfile.mkdtemp()
rng = np.random.default_rng(44)

n, burn = 10000, 200
e = rng.standard_normal(n + burn)
x = np.zeros(n + burn)
for t in range(2, n + burn):
    x[t] = 0.6 * x[t - 1] - 0.3 * x[t - 2] + e[t] + 0.4 * e[t - 1]
y = 2.0 + x[burn:]
with open(os.path.join(work, "a.csv"), "w") as f:
    f.write("Y\n" + "".join(f"{v!r}\n" for v in y))
# Airline: (1-L)(1-L^12) z = (1 - 0.4L)(1 - 0.6L^12) e.
m = 600
e = 0.03 * rng.standard_normal(m + 13)
w = np.zeros(m + 13)
for t in range(13, m + 13):
    w[t] = e[t] - 0.4 * e[t - 1] - 0.6 * e[t - 12] + 0.24 * e[t - 13]
z = np.zeros(m + 13)
for t in range(13, m + 13):
    z[t] = z[t - 1] + z[t - 12] - z[t - 13] + w[t]
z = 5.0 + z[13:]
z[150] += 0.3   # an additive outlier
z[400:] += 0.2  # a level shift
with open(os.path.join(work, "air.csv"), "w") as f:
    f.write("Z\n" + "".join(f"{v!r}\n" for v in z))


def run_quob(body, repeats=5):
    path = os.path.join(work, "b.qpf")
    with open(path, "w") as f:
        f.write(body)
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        subprocess.run([quob, "-run", "b.qpf"], cwd=work, check=True)
        times.append(time.perf_counter() - start)
    return float(np.median(times)), open(os.path.join(work, "b.out")).read().split()


def quob_time(data, series, options, calendar="", base_options=None, fits=1):
    head = f"{calendar}OPEN DATA {data}\nDATA(FORMAT=CSV,ORG=COL) / {series}\n"
    if fits > 1:
        # A fit of a few milliseconds is lost in the noise of two process starts: the run
        # of fits + 1 fits less the run of one, over fits.
        one, out = run_quob(head + f"BOXJENK({options}, NOPRINT) {series}\nDISPLAY %LOGL %NREG\n")
        many, _ = run_quob(head + f"DO K=1,{fits + 1}\nBOXJENK({options}, NOPRINT) {series}\nEND DO K\n"
                           "DISPLAY %LOGL %NREG\n")
        return max(many - one, 1e-6) / fits, out
    base, _ = run_quob(head + f"BOXJENK({base_options or options}, METHOD=EVA, NOPRINT) {series}\nDISPLAY %LOGL\n")
    total, out = run_quob(head + f"BOXJENK({options}, NOPRINT) {series}\nDISPLAY %LOGL %NREG\n")
    return max(total - base, 1e-6), out


peer_ms = {}  # the peers' times of the current case, for its ratio line


def report(name, seconds, logl, ours, ours_logl):
    same = bench_report.check(case, "log likelihood", float(ours_logl), name, float(logl), rel=1e-6, abs=1e-3)
    peer_ms[name] = seconds * 1000
    print(f"{name:12s} log likelihood {logl} ({'agrees with ours' if same else 'DIFFERS from ours'})  "
          f"{seconds * 1000:9.1f} ms  ours / {name.split()[0]} {ours / seconds:.2f}")


print("ARIMA(2,0,1) with a mean, exact ML, n = 10,000")
case = "ARIMA(2,0,1) n=10,000"
ours, out = quob_time("a.csv", "Y", "CONSTANT, AR=2, MA=1, MAXL", "ALL 10000\n", fits=20)
print(f"{'quob':12s} {ours * 1000:9.1f} ms  log likelihood {out[0]}")
if shutil.which("gretlcli"):
    script = os.path.join(work, "g.inp")
    with open(script, "w") as f:
        f.write(f'open "{work}/a.csv" --quiet\nmatrix t = zeros(5, 1)\nloop i = 1..5 --quiet\n  set stopwatch\n'
                "  arima 2 0 1 ; Y --quiet\n  t[i] = $stopwatch\nendloop\n"
                'printf "GRETL %.6f %.4f\\n", quantile(t, 0.5), $lnl\n')
    res = subprocess.run(["gretlcli", "-b", script], capture_output=True, text=True).stdout
    line = [s for s in res.splitlines() if s.startswith("GRETL")]
    if line:
        _, seconds, lnl = line[-1].split()
        report("gretl", float(seconds), lnl, ours, out[0])
else:
    print("gretl is not installed: left out")


def r_time(data, order, seasonal=""):
    script = os.path.join(work, "r.R")
    with open(script, "w") as f:
        f.write(f'y <- read.csv("{work}/{data}")[[1]]\ntimes <- numeric(5)\n'
                f"for (i in 1:5) {{ times[i] <- system.time(fit <- arima(y, order = {order}{seasonal}, method = \"ML\"))[3] }}\n"
                'cat("RTIME", median(times), fit$loglik, "\\n")\n')
    res = subprocess.run(["Rscript", script], capture_output=True, text=True).stdout
    line = [s for s in res.splitlines() if s.startswith("RTIME")]
    return (float(line[-1].split()[1]), line[-1].split()[2]) if line else None


if shutil.which("Rscript"):
    got = r_time("a.csv", "c(2, 0, 1)")
    if got:
        report("R arima", got[0], got[1], ours, out[0])
else:
    print("R is not installed: left out")
try:
    from statsmodels.tsa.statespace.sarimax import SARIMAX

    times = []
    for _ in range(5):
        start = time.perf_counter()
        fit = SARIMAX(y, order=(2, 0, 1), trend="c").fit(disp=False)
        times.append(time.perf_counter() - start)
    report("statsmodels", float(np.median(times)), f"{fit.llf:.4f}", ours, out[0])
except ImportError:
    print("statsmodels is not installed: left out")

bench_report.ratio(case, ours * 1000, peer_ms)
print("Airline model, 600 monthly values")
case, peer_ms = "airline n=600", {}
calendar = "CALENDAR(M) 1950:1\nALL 1999:12\n"
ours, out = quob_time("air.csv", "Z", "DIFFS=1, SDIFFS=1, MA=1, SMA=1, MAXL", calendar, fits=20)
print(f"{'quob':12s} {ours * 1000:9.1f} ms  log likelihood {out[0]}")
if shutil.which("Rscript"):
    got = r_time("air.csv", "c(0, 1, 1)", ", seasonal = list(order = c(0, 1, 1), period = 12)")
    if got:
        report("R arima", got[0], got[1], ours, out[0])
bench_report.ratio(case, ours * 1000, peer_ms)
outliers, out = quob_time("air.csv", "Z", "DIFFS=1, SDIFFS=1, MA=1, SMA=1, OUT=ALL", calendar,
                          "DIFFS=1, SDIFFS=1, MA=1, SMA=1, MAXL")
print(f"{'quob OUT=ALL':12s} {outliers * 1000:9.1f} ms  log likelihood {out[0]}  regression items and ARMA {out[1]}")
# The airline model by simulated annealing, default iterations (ours alone; a seed makes
# the run repeatable).
annealing, out = quob_time("air.csv", "Z", "DIFFS=1, SDIFFS=1, MA=1, SMA=1, MAXL, METHOD=ANNEALING",
                           "SEED 12345\n" + calendar, "DIFFS=1, SDIFFS=1, MA=1, SMA=1, MAXL")
print(f"{'quob ANNEALING':12s} {annealing * 1000:9.1f} ms  log likelihood {out[0]}")
genetic, out = quob_time("air.csv", "Z", "DIFFS=1, SDIFFS=1, MA=1, SMA=1, MAXL, METHOD=GA",
                         "SEED 12345\n" + calendar, "DIFFS=1, SDIFFS=1, MA=1, SMA=1, MAXL")
print(f"{'quob GA':12s} {genetic * 1000:9.1f} ms  log likelihood {out[0]}")
shutil.rmtree(work)
bench_report.finish()
