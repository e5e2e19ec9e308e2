# LGT and PRB of a seeded binary outcome on a constant and ten regressors (30,000,
# 100,000, 200,000 and 1,000,000 observations, or the sizes given after the build folder) beside statsmodels' Newton Logit and Probit and, when gretlcli is
# installed, gretl's logit and probit; then DDV(TYPE=MULTINOMIAL) with five choices on
# 30,000 and 100,000 observations beside statsmodels' MNLogit. quob's time is that of the run less
# the time of the same program that only reads the data, over the fits it makes.
# Usage: /usr/bin/python3 bench/limited_dep_bench.py BUILD_FOLDER [SIZE ...]
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
import statsmodels.api as sm

import bench_report

build = sys.argv[1] if len(sys.argv) > 1 else "build"
quob = os.path.abspath(os.path.join(build, "bin", "quob"))
work = tempfile.mkdtemp()
names = " ".join(f"X{i}" for i in range(1, 11))
FITS = 10  # fits per quob run, so that reading the data does not swamp the time of one


def run_quob(text, name, repeats=5):
    """The median wall time of repeated runs; RuntimeError with the message of a failed run."""
    path = os.path.join(work, name)
    with open(path, "w") as f:
        f.write(text)
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        subprocess.run([quob, "-run", name], cwd=work)
        times.append(time.perf_counter() - start)
        output = open(path[:-4] + ".out").read()
        if "##" in output:
            raise RuntimeError(output.strip())
    return sorted(times)[len(times) // 2]


def quob_time(csv, n, instruction, dependent):
    read = f"OPEN DATA {csv}\nDATA(FORMAT=CSV,ORG=COL) / Y M {names}\n"
    fit = read + f"DO R = 1, {FITS}\n  {instruction} {dependent}\n  # CONSTANT {names}\nEND DO R\nDISPLAY %LOGL\n"
    seconds = (run_quob(fit, "fit.qpf") - run_quob(read, "read.qpf")) / FITS
    return seconds, float(re.findall(r"-?[0-9.]+(?:[eE][-+]?[0-9]+)?", open(os.path.join(work, "fit.out")).read())[-1])


def gretl_time(csv, command, repeats=3):
    """The median of gretl's own stopwatch over repeated runs, and gretl's log likelihood."""
    if not shutil.which("gretlcli"):
        return None, None
    runs = [gretl_once(csv, command) for _ in range(repeats)]
    times = [t for t, _ in runs]
    return (None, None) if None in times else (sorted(times)[len(times) // 2], runs[-1][1])


def gretl_once(csv, command):
    script = os.path.join(work, "fit.inp")
    with open(script, "w") as f:
        f.write(f'open "{csv}" --quiet\nset stopwatch\n{command} Y const {names} --quiet\n'
                'printf "seconds %.4f\\n", $stopwatch\nprintf "lnl %.10g\\n", $lnl\n')
    out = subprocess.run(["gretlcli", "-b", script], capture_output=True, text=True).stdout
    found = re.search(r"seconds ([0-9.]+)", out)
    lnl = re.search(r"lnl (\S+)", out)
    return (float(found.group(1)) if found else None), (float(lnl.group(1)) if lnl else None)


def timed(f, repeats=3):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return sorted(times)[len(times) // 2]


rng = np.random.default_rng(34)
sizes = [int(a) for a in sys.argv[2:]] or [30_000, 100_000, 200_000, 1_000_000]
print("load:", os.getloadavg())
for n in sizes:
    x = rng.normal(size=(n, 10))
    X = np.column_stack([np.ones(n), x])
    beta = np.linspace(-0.5, 0.5, 11)
    y = (X @ beta + rng.logistic(size=n) > 0).astype(float)
    utility = np.column_stack([np.zeros(n)] + [X @ rng.normal(scale=0.3, size=11) for _ in range(4)])
    m = (utility + rng.gumbel(size=(n, 5))).argmax(1).astype(float)
    csv = os.path.join(work, f"binary{n}.csv")
    np.savetxt(csv, np.column_stack([y, m, x]), delimiter=",", fmt="%.8g",
               header="Y,M," + ",".join(f"X{i}" for i in range(1, 11)), comments="")
    for label, instruction, model, gretl in (("logit", "LGT(NOPRINT)", sm.Logit, "logit"),
                                             ("probit", "PRB(NOPRINT)", sm.Probit, "probit")):
        try:
            q, logl = quob_time(csv, n, instruction, "Y")
        except RuntimeError as error:
            print(f"{label:7s} n={n:>9,d}  quob not run: {error}")
            continue
        fitted = model(y, X).fit(method="newton", disp=0)
        # The results first: the log likelihoods agree to the digits DISPLAY shows.
        case = f"{label} n={n:,d}"
        bench_report.check(case, "log likelihood", logl, "statsmodels", fitted.llf, rel=1e-6)
        s = timed(lambda: model(y, X).fit(method="newton", disp=0))
        g, g_logl = gretl_time(csv, gretl)
        if g_logl is not None:
            bench_report.check(case, "log likelihood", logl, "gretl", g_logl, rel=1e-6)
        line = f"{label:7s} n={n:>9,d}  quob {q:7.3f} s  statsmodels {s:7.3f} s (ratio {q / s:5.2f})"
        if g is not None:
            line += f"  gretl {g:7.3f} s (ratio {q / g:5.2f})"
        print(line)
        bench_report.ratio(case, 1000 * q, {"statsmodels": 1000 * s, "gretl": None if g is None else 1000 * g})
    if n <= 100_000:
        try:
            q, logl = quob_time(csv, n, "DDV(TYPE=MULTINOMIAL, NOPRINT)", "M")
        except RuntimeError as error:
            print(f"mnlogit n={n:>9,d}  quob not run: {error}")
            continue
        bench_report.check(f"mnlogit n={n:,d}", "log likelihood", logl, "statsmodels",
                           sm.MNLogit(m, X).fit(method="newton", disp=0).llf, rel=1e-6)
        s = timed(lambda: sm.MNLogit(m, X).fit(method="newton", disp=0))
        print(f"mnlogit n={n:>9,d}  quob {q:7.3f} s  statsmodels {s:7.3f} s (ratio {q / s:5.2f})")
        bench_report.ratio(f"mnlogit n={n:,d}", 1000 * q, {"statsmodels": 1000 * s})
shutil.rmtree(work)
bench_report.finish()
