# MAXIMIZE(METHOD=BFG) of a logit log likelihood written as a FRML (n = 100,000, a
# constant and ten regressors) beside gretl's mle with numerical derivatives, scipy's BFGS
# with a numerical gradient and statsmodels' Newton logit with analytic derivatives; then
# FIND(METHOD=SIMPLEX) and FIND(METHOD=GEN) of a 10-parameter Rosenbrock function beside
# scipy's Nelder-Mead and differential evolution at the same number of function values.
# Usage: /usr/bin/python3 bench/maximize_bench.py BUILD_FOLDER
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy.optimize import differential_evolution, minimize

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "maximize"))
import bench_report  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
quob = os.path.abspath(os.path.join(build, "bin", "quob"))
work = tempfile.mkdtemp()
here = os.path.dirname(os.path.abspath(__file__))
subprocess.run([sys.executable, os.path.join(here, "maximize", "make_logit_data.py"), "100000",
                os.path.join(work, "logit.csv")], check=True, stdout=subprocess.DEVNULL)
names = " ".join(f"X{i}" for i in range(1, 11))
terms = "+".join(f"B({i + 2})*X{i + 1}" for i in range(10))
program = f"""OPEN DATA logit.csv
DATA(FORMAT=CSV,ORG=COL) / Y {names}
DECLARE VECTOR B(11)
COMPUTE B = %CONST(0.0)
NONLIN B
FRML XB = B(1)+{terms}
FRML LOGL = %IF(Y, -LOG(1+EXP(-XB)), -LOG(1+EXP(XB)))
MAXIMIZE(METHOD=@METHOD@, NOPRINT) LOGL
DISPLAY %LOGL
"""


def run_quob(text, name):
    path = os.path.join(work, name)
    with open(path, "w") as f:
        f.write(text)
    start = time.perf_counter()
    subprocess.run([quob, "-run", name], cwd=work, check=True)
    return time.perf_counter() - start, open(path[:-4] + ".out").read().split()


read_only, _ = run_quob(program.replace("@METHOD@", "EVALUATE"), "evaluate.qpf")
total, logl = run_quob(program.replace("@METHOD@", "BFGS"), "bfgs.qpf")
times = {"quob": total - read_only}

data = np.loadtxt(os.path.join(work, "logit.csv"), delimiter=",", skiprows=1)
y, x = data[:, 0], np.column_stack([np.ones(len(data)), data[:, 1:]])


def negll(b):
    xb = x @ b
    return np.sum(np.logaddexp(0, -xb) * y + np.logaddexp(0, xb) * (1 - y))


start = time.perf_counter()
r = minimize(negll, np.zeros(11), method="BFGS")
times["scipy BFGS, numerical gradient"] = time.perf_counter() - start
import statsmodels.api as sm  # noqa: E402

start = time.perf_counter()
fitted = sm.Logit(y, x).fit(method="newton", disp=0)
times["statsmodels Newton, analytic"] = time.perf_counter() - start
if shutil.which("gretlcli"):
    script = os.path.join(work, "mle.inp")
    with open(script, "w") as f:
        f.write(f'open "{os.path.join(work, "logit.csv")}" --quiet\nlist X = const {names}\n'
                "matrix b = zeros(11, 1)\nset stopwatch\n"
                "mle ll = Y ? -log(1+exp(-xb)) : -log(1+exp(xb))\nseries xb = lincomb(X, b)\n"
                "params b\nend mle --quiet\n"
                'printf "seconds %.4f\\n", $stopwatch\nprintf "lnl %.10g\\n", $lnl\n')
    out = subprocess.run(["gretlcli", "-b", script], capture_output=True, text=True).stdout
    found = re.search(r"seconds ([0-9.]+)", out)
    if found:
        times["gretl mle, numerical derivatives"] = float(found.group(1))
    gretl_lnl = re.search(r"lnl (\S+)", out)
else:
    print("gretl is not installed: left out")
print(f"MAXIMIZE logit, n = 100,000, 11 parameters (quob %LOGL {logl[-1]}, scipy {-r.fun:.5f})")
# The results first: each peer's log likelihood at its maximum beside ours (DISPLAY's digits).
bench_report.check("MAXIMIZE logit", "log likelihood", float(logl[-1]), "scipy BFGS", -r.fun, rel=1e-6)
bench_report.check("MAXIMIZE logit", "log likelihood", float(logl[-1]), "statsmodels Newton", fitted.llf, rel=1e-6)
if shutil.which("gretlcli") and gretl_lnl:
    bench_report.check("MAXIMIZE logit", "log likelihood", float(logl[-1]), "gretl mle", float(gretl_lnl.group(1)),
                       rel=1e-6)
print("| tool | seconds | ratio to quob |\n|---|---|---|")
for tool, seconds in times.items():
    print(f"| {tool} | {seconds:.3f} | {seconds / times['quob']:.2f} |")
fastest = min((tool for tool in times if tool != "quob"), key=times.get)
print(f"quob / fastest peer ({fastest}): {times['quob'] / times[fastest]:.2f}")
bench_report.ratio("MAXIMIZE logit", 1000 * times["quob"], {t: 1000 * v for t, v in times.items() if t != "quob"})

# FIND of a 10-parameter Rosenbrock function.
rosen = "+".join(f"100*(X({i + 1})-X({i})^2)^2+(1-X({i}))^2" for i in range(1, 10))
for method in ("SIMPLEX", "GEN"):
    text = f"""SEED 2718
DECLARE VECTOR X(10)
COMPUTE X = %CONST(-1.0), CALLS = 0
NONLIN X
FIND(METHOD={method}, ITERS=2000, NOPRINT) MIN F
  COMPUTE CALLS = CALLS + 1
  COMPUTE F = {rosen}
END
DISPLAY CALLS %FUNCVAL
"""
    start_run = time.perf_counter()
    seconds, values = run_quob(text, f"find_{method.lower()}.qpf")
    calls, value = int(float(values[-2])), float(values[-1])

    def f(v):
        return np.sum(100 * (v[1:] - v[:-1] ** 2) ** 2 + (1 - v[:-1]) ** 2)

    start = time.perf_counter()
    if method == "SIMPLEX":
        other = minimize(f, -np.ones(10), method="Nelder-Mead", options={"maxfev": calls, "xatol": 1e-5})
        label = "scipy Nelder-Mead"
    else:
        bounds = [(-3, 3)] * 10
        members = 60
        other = differential_evolution(f, bounds, popsize=members // 10, maxiter=max(calls // members - 1, 1),
                                       tol=0, seed=2718, polish=False, init="random")
        label = "scipy differential_evolution"
    other_seconds = time.perf_counter() - start
    # Both minima of the same function from the same start should be at its minimum, 0.
    bench_report.check(f"FIND {method}", "minimum", value, label, other.fun, abs=1e-4)
    print(f"FIND {method}: {calls} function values, quob {seconds:.3f} s (value {value:.3g}), "
          f"{label} {other_seconds:.3f} s (value {other.fun:.3g}, {other.nfev} values), "
          f"ratio {other_seconds / seconds:.2f}")
    bench_report.ratio(f"FIND {method}", 1000 * seconds, {label: 1000 * other_seconds})
shutil.rmtree(work)
bench_report.finish()
