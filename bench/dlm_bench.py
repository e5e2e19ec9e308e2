# DLM beside statsmodels and R in the same run: the Nile local level estimated by BFGS
# (ours 1,000 times in one batch run, less the same run without the estimation;
# statsmodels UnobservedComponents.fit and R StructTS(Nile, "level") per estimation),
# and one filter pass and one filter-plus-smoother pass of a 50-state, 10-observable
# model over 1,000 entries (the work alone: the run with the DLM written K times less the
# run with it once, divided by K - 1; statsmodels MLEModel.filter and MLEModel.smooth).
# A tool that is not installed is named and left out. Times in milliseconds, best of 5
# (of 3 for the Nile runs); the load average is printed first.
# With --dense the 50-state model's transition also has small terms in every element, so
# that its products cannot go over the few nonzero elements of the banded matrix.
# Usage: /usr/bin/python3 bench/dlm_bench.py BUILD_FOLDER [--dense]
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
import statsmodels.api as sm
from statsmodels.tsa.statespace.mlemodel import MLEModel

import bench_report

build = sys.argv[1] if len(sys.argv) > 1 else "build"
quob = os.path.abspath(os.path.join(build, "bin", "quob"))
work = tempfile.mkdtemp()
nile = sm.datasets.nile.load_pandas().data["volume"].to_numpy(dtype=float)
with open(os.path.join(work, "nile.csv"), "w") as f:
    f.write("NILE\n" + "".join(f"{v:g}\n" for v in nile))
rng = np.random.default_rng(37)
n, p, T = 50, 10, 1000
A = 0.9 * np.eye(n) + 0.05 * np.eye(n, k=1)
dense = "--dense" in sys.argv[2:]
if dense:
    A = A + 0.002 * np.random.default_rng(5).normal(size=(n, n))
C = 0.3 * rng.normal(size=(n, p))
y = rng.normal(size=(T, p))
with open(os.path.join(work, "large.csv"), "w") as f:
    f.write(",".join(f"Y{i + 1}" for i in range(p)) + "\n")
    for row in y:
        f.write(",".join(repr(v) for v in row) + "\n")


def best_run(program, runs=3):
    path = os.path.join(work, "b.qpf")
    with open(path, "w") as f:
        f.write(program)
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([quob, "-run", "b.qpf"], cwd=work, check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, open(os.path.join(work, "b.out")).read().split()


def best(f, runs=3):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times)


REPS = 1000
K = 4
print("load:", os.getloadavg())
nile_head = "OPEN DATA nile.csv\nDATA(FORMAT=CSV,ORG=COL) 1 100 NILE\nCOMPUTE SE = 1.0, SN = 1.0\nNONLIN SE SN\n"
loop = (f"DO I = 1, {REPS}\n  COMPUTE SE = 10000.0, SN = 1000.0\n"
        "  {body}\nEND DO\n")
base, _ = best_run(nile_head + loop.format(body="COMPUTE SE = SE") + "DISPLAY SE SN\n")
total, out = best_run(nile_head + loop.format(
    body="DLM(A=1.0, C=1.0, Y=NILE, SV=SE, SW=SN, EXA, METHOD=BFGS, NOPRINT) 1 100") + "DISPLAY %LOGL SE SN\n")
ours_nile = max(total - base, 1e-9) / REPS
print(f"Nile BFGS estimation: quob {ours_nile * 1000:.3f} ms per estimation, log likelihood {out[0]}")

mod = sm.tsa.UnobservedComponents(nile, "llevel")
fitted = mod.fit(disp=False)
# statsmodels starts the level from an approximate diffuse prior (variance 1e6), so its
# likelihood and its estimates are those of another start and are shown, not compared; R's
# StructTS starts the level as ours does and is the peer the estimates are compared with.
print(f"  statsmodels (approximate diffuse start): log likelihood {fitted.llf:.5f}, "
      f"variances {fitted.params[0]:.2f} {fitted.params[1]:.2f}")
peers_nile = {}
sm_nile = best(lambda: mod.fit(disp=False), runs=20)
print(f"  statsmodels UnobservedComponents.fit {sm_nile * 1000:.3f} ms  ratio {sm_nile / ours_nile:.2f}")
peers_nile["statsmodels"] = sm_nile * 1000
if shutil.which("Rscript"):
    script = ("t <- system.time(for (i in 1:200) f <- StructTS(Nile, 'level'))[['elapsed']] / 200\n"
              "cat('R', t, f$loglik, f$coef[2:1], '\\n')\n")
    res = subprocess.run(["Rscript", "-e", script], capture_output=True, text=True).stdout.split()
    if res and res[0] == "R":
        r_nile = float(res[1])
        bench_report.check("Nile", "variances (irregular, level)", [float(out[1]), float(out[2])], "R StructTS",
                           [float(v) for v in res[3:5]], rel=1e-3)
        peers_nile["R StructTS"] = r_nile * 1000
        print(f"  R StructTS {r_nile * 1000:.3f} ms  ratio {r_nile / ours_nile:.2f}")
else:
    print("  R is not installed: left out")
bench_report.ratio("Nile BFGS estimation", ours_nile * 1000, peers_nile)

large_head = ("OPEN DATA large.csv\nDATA(FORMAT=CSV,ORG=COL) 1 1000 " + " ".join(f"Y{i + 1}" for i in range(p)) + "\n"
              + (f"DECLARE RECT AM({n},{n})\nCOMPUTE AM = ||" +
                 "|".join(", ".join(repr(v) for v in A[i]) for i in range(n)) + "||\n" if dense else
                 f"COMPUTE [RECT] AM = %ZEROS({n},{n})\n"
                 f"DO I = 1, {n}\n  COMPUTE AM(I,I) = 0.9\nEND DO\n"
                 f"DO I = 1, {n - 1}\n  COMPUTE AM(I,I+1) = 0.05\nEND DO\n") +
              f"DECLARE RECT CM({n},{p})\nCOMPUTE CM = ||" +
              "|".join(", ".join(repr(v) for v in C[i]) for i in range(n)) + "||\n"
              f"COMPUTE [SYMM] SWM = %IDENTITY({n}), SVM = 0.5*%IDENTITY({p})\n"
              )
yv = "||" + ", ".join(f"Y{i + 1}" for i in range(p)) + "||"
class Large(MLEModel):
    def __init__(self):
        super().__init__(y, k_states=n, k_posdef=n)
        self["design"] = C.T
        self["obs_cov"] = 0.5 * np.eye(p)
        self["transition"] = A
        self["selection"] = np.eye(n)
        self["state_cov"] = np.eye(n)
        self.ssm.initialize_stationary()


large = Large()
for kind, peer in (("FILTER", large.filter), ("SMOOTH", large.smooth)):
    dlm = f"DLM(A=AM, C=CM, SW=SWM, SV=SVM, Y={yv}, PRESAMPLE=ERGODIC, TYPE={kind}) 1 1000\n"
    once, out = best_run(large_head + dlm + "DISPLAY %LOGL\n", runs=5)
    many, _ = best_run(large_head + dlm * K + "DISPLAY %LOGL\n", runs=5)
    ours_large = max(many - once, 1e-9) / (K - 1)
    print(f"{kind.lower()} 50x10x1000: quob {ours_large * 1000:.1f} ms, log likelihood {out[0]}, "
          f"statsmodels {large.loglike([]):.4f}")
    bench_report.check(f"{kind.lower()} 50x10x1000", "log likelihood", float(out[0]), "statsmodels",
                       large.loglike([]), rel=1e-8)
    sm_large = best(lambda: peer([]), runs=5)
    print(f"  statsmodels MLEModel.{kind.lower()} {sm_large * 1000:.1f} ms  ratio {sm_large / ours_large:.2f}  "
          f"(ours / statsmodels {ours_large / sm_large:.2f})")
    bench_report.ratio(f"{kind.lower()} 50x10x1000", ours_large * 1000, {f"statsmodels MLEModel.{kind.lower()}": sm_large * 1000})
shutil.rmtree(work)
bench_report.finish()
