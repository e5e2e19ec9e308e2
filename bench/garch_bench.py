# GARCH(1,1) with a constant mean on 10,000 simulated returns beside gretl's garch and R's
# fGarch garchFit in the same run (gretl times its own estimation with $stopwatch, R with
# proc.time; ours is a batch run less the same run with METHOD=EVA, which reads the data and
# evaluates once), and DCC for five
# series over 5,000 entries (no peer: the project's baseline). A tool that is not
# installed is named and left out.
# Usage: /usr/bin/python3 bench/garch_bench.py BUILD_FOLDER
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

import bench_report

build = sys.argv[1] if len(sys.argv) > 1 else "build"
quob = os.path.abspath(os.path.join(build, "bin", "quob"))
work = tempfile.mkdtemp()
rng = np.random.default_rng(38)
n, mu, c, a, b = 10000, 0.01, 0.02, 0.1, 0.85
y = np.empty(n)
h, e = c / (1 - a - b), 0.0
for t in range(n):
    h = c + a * e * e + b * h
    e = np.sqrt(h) * rng.standard_normal()
    y[t] = mu + e
with open(os.path.join(work, "r.csv"), "w") as f:
    f.write("R\n" + "".join(f"{v!r}\n" for v in y))


# Five series with GARCH(1,1) variances and constant correlations 0.3.
m5 = 5000
chol = np.linalg.cholesky(0.7 * np.eye(5) + 0.3)
h5, e5 = np.full(5, c / (1 - a - b)), np.zeros(5)
y5 = np.empty((m5, 5))
for t in range(m5):
    h5 = c + a * e5 * e5 + b * h5
    e5 = np.sqrt(h5) * (chol @ rng.standard_normal(5))
    y5[t] = mu + e5
np.savetxt(os.path.join(work, "r5.csv"), y5, delimiter=",", header="X1,X2,X3,X4,X5", comments="", fmt="%.12g")


def run_quob(method, repeats=5, data="r.csv", names="R", options="", median=False):
    path = os.path.join(work, "g.qpf")
    with open(path, "w") as f:
        f.write(f"OPEN DATA {data}\nDATA(FORMAT=CSV,ORG=COL) / {names}\n"
                f"GARCH(METHOD={method}, NOPRINT{options}) / {names}\nDISPLAY %LOGL %ITERS\n")
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        subprocess.run([quob, "-run", "g.qpf"], cwd=work, check=True)
        times.append(time.perf_counter() - start)
    return (float(np.median(times)) if median else min(times)), open(os.path.join(work, "g.out")).read().split()


def fgarch_installed():
    return shutil.which("Rscript") is not None and subprocess.run(
        ["Rscript", "-e", "library(fGarch)"], capture_output=True).returncode == 0


def run_fgarch(data, repeats, median=False):
    """fGarch's garchFit of GARCH(1,1) with a mean: the best (or median) of repeats fits in
    seconds and the log likelihood, or None when it gave no result."""
    script = os.path.join(work, "f.R")
    with open(script, "w") as f:
        f.write(f'suppressMessages(library(fGarch))\ny <- read.csv("{work}/{data}")$R\nt <- numeric({repeats})\n'
                f"for (i in 1:{repeats}) {{\n  t0 <- proc.time()[[\"elapsed\"]]\n"
                "  fit <- garchFit(~garch(1, 1), data = y, include.mean = TRUE, trace = FALSE)\n"
                "  t[i] <- proc.time()[[\"elapsed\"]] - t0\n}\n"
                f'cat(sprintf("FGARCH %.6f %.6f\\n", {"median(t)" if median else "min(t)"}, -fit@fit$llh))\n')
    out = subprocess.run(["Rscript", script], capture_output=True, text=True).stdout
    line = [s for s in out.splitlines() if s.startswith("FGARCH")]
    if not line:
        return None
    _, seconds, lnl = line[-1].split()
    return float(seconds), float(lnl)


has_fgarch = fgarch_installed()


evaluate, _ = run_quob("EVA")
total, logl = run_quob("BFGS")
times = {"quob": max(total - evaluate, 1e-6)}
print(f"quob   {times['quob'] * 1000:8.1f} ms  log likelihood {logl[0]}")
if shutil.which("gretlcli"):
    script = os.path.join(work, "g.inp")
    with open(script, "w") as f:
        f.write(f'open "{work}/r.csv" --quiet\nscalar best = 1e9\nloop 5 --quiet\n  set stopwatch\n'
                "  garch 1 1 ; R const --quiet\n  best = xmin(best, $stopwatch)\nendloop\n"
                'printf "GRETL %.6f %.4f\\n", best, $lnl\n')
    out = subprocess.run(["gretlcli", "-b", script], capture_output=True, text=True).stdout
    line = [s for s in out.splitlines() if s.startswith("GRETL")]
    if line:
        _, seconds, lnl = line[-1].split()
        times["gretl"] = float(seconds)
        bench_report.check("GARCH(1,1) n=10,000", "log likelihood", float(logl[0]), "gretl", float(lnl), rel=1e-6)
        print(f"gretl  {float(seconds) * 1000:8.1f} ms  log likelihood {lnl}  ratio {float(seconds) / times['quob']:.2f}")
else:
    print("gretl is not installed: left out")
if has_fgarch:
    fitted = run_fgarch("r.csv", 5)
    if fitted:
        times["fGarch"] = fitted[0]
        bench_report.check("GARCH(1,1) n=10,000", "log likelihood", float(logl[0]), "fGarch", fitted[1], rel=1e-6)
        print(f"fGarch {fitted[0] * 1000:8.1f} ms  log likelihood {fitted[1]}  ratio {fitted[0] / times['quob']:.2f}")
else:
    print("fGarch (R) is not installed: left out")
bench_report.ratio("GARCH(1,1) n=10,000", times["quob"] * 1000,
                   {peer: times[peer] * 1000 if peer in times else None for peer in ("gretl", "fGarch")})
names5 = "X1 X2 X3 X4 X5"
evaluate, _ = run_quob("EVA", 3, "r5.csv", names5, ", MV=DCC")
total, out = run_quob("BFGS", 3, "r5.csv", names5, ", MV=DCC")
print(f"DCC, 5 series x 5,000: quob {(total - evaluate) * 1000:8.1f} ms  log likelihood {out[0]}  iterations {out[1]}")

# GARCH(1,1) on 50,000 returns, medians of 5 runs for each tool (numerical derivatives, then
# ours with analytic scores).
n50 = 50000
y50 = np.empty(n50)
h, e = c / (1 - a - b), 0.0
for t in range(n50):
    h = c + a * e * e + b * h
    e = np.sqrt(h) * rng.standard_normal()
    y50[t] = mu + e
with open(os.path.join(work, "r50.csv"), "w") as f:
    f.write("R\n" + "".join(f"{v!r}\n" for v in y50))
evaluate, _ = run_quob("EVA", 5, "r50.csv", median=True)
total, logl = run_quob("BFGS", 5, "r50.csv", median=True)
ours50 = max(total - evaluate, 1e-6)
print(f"n = 50,000: quob {ours50 * 1000:8.1f} ms (median)  log likelihood {logl[0]}")
peers50 = {}
if shutil.which("gretlcli"):
    script = os.path.join(work, "g50.inp")
    with open(script, "w") as f:
        f.write(f'open "{work}/r50.csv" --quiet\nmatrix t = zeros(5, 1)\nloop i = 1..5 --quiet\n  set stopwatch\n'
                "  garch 1 1 ; R const --quiet\n  t[i] = $stopwatch\nendloop\n"
                'printf "GRETL %.6f %.4f\\n", quantile(t, 0.5), $lnl\n')
    out = subprocess.run(["gretlcli", "-b", script], capture_output=True, text=True).stdout
    line = [s for s in out.splitlines() if s.startswith("GRETL")]
    if line:
        _, seconds, lnl = line[-1].split()
        bench_report.check("GARCH(1,1) n=50,000", "log likelihood", float(logl[0]), "gretl", float(lnl), rel=1e-6)
        print(f"n = 50,000: gretl {float(seconds) * 1000:8.1f} ms (median)  log likelihood {lnl}  "
              f"ours / gretl {ours50 / float(seconds):.2f}")
        peers50["gretl"] = float(seconds) * 1000
if has_fgarch:
    fitted = run_fgarch("r50.csv", 5, median=True)
    if fitted:
        bench_report.check("GARCH(1,1) n=50,000", "log likelihood", float(logl[0]), "fGarch", fitted[1], rel=1e-6)
        print(f"n = 50,000: fGarch {fitted[0] * 1000:8.1f} ms (median)  log likelihood {fitted[1]}  "
              f"ours / fGarch {ours50 / fitted[0]:.2f}")
        peers50["fGarch"] = fitted[0] * 1000
bench_report.ratio("GARCH(1,1) n=50,000", ours50 * 1000, peers50)
# The same with analytic scores (ANA), beside the same peers.
total, logl_ana = run_quob("BFGS", 5, "r50.csv", options=", ANA", median=True)
ana50 = max(total - evaluate, 1e-6)
print(f"n = 50,000, ANA: quob {ana50 * 1000:8.1f} ms (median)  log likelihood {logl_ana[0]}")
bench_report.check("GARCH(1,1) ANA n=50,000", "log likelihood", float(logl_ana[0]), "numerical derivatives",
                   float(logl[0]), rel=1e-9)
bench_report.ratio("GARCH(1,1) ANA n=50,000", ana50 * 1000, peers50)
shutil.rmtree(work)
bench_report.finish()
