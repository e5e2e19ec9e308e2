# NLLS of y = b1 (1 - exp(-b2 x)) on 10,000 and 1,000,000 seeded observations from
# (200, 0.1), beside R nls and gretl nls in the same run; AR1(METHOD=CORC) on 1,000,000
# observations with a constant and 5 regressors beside gretl ar1. Times are of the
# estimation alone: quob's run of several estimations less a run that only reads the data,
# divided by their number; R and gretl time their own estimation call.
# Usage: /usr/bin/python3 bench/nlls_bench.py BUILD_FOLDER
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import bench_report

build = sys.argv[1] if len(sys.argv) > 1 else "build"
quob = os.path.abspath(os.path.join(build, "bin", "quob"))
here = os.path.dirname(os.path.abspath(__file__))
tests = os.path.join(here, "..", "tests", "programs")
work = tempfile.mkdtemp()


def run_quob(text, name):
    path = os.path.join(work, name)
    with open(path, "w") as f:
        f.write(text)
    start = time.perf_counter()
    subprocess.run([quob, "-run", name], cwd=work, check=True)
    return time.perf_counter() - start, open(path[:-4] + ".out").read().split()


def best_of(f, repeats=3):
    return min(f() for _ in range(repeats))


peer_estimates = {}  # a peer's estimates, from the "coef" line of its last run


def keep_estimates(tool, out):
    found = re.search(r"^coef (.+)$", out, re.M)
    if found:
        peer_estimates[tool] = [float(v) for v in found.group(1).split()]


def r_seconds(script):
    out = subprocess.run(["Rscript", "-e", script], capture_output=True, text=True).stdout
    keep_estimates("R nls", out)
    found = re.search(r"seconds ([0-9.]+)", out)
    return float(found.group(1)) if found else None


def gretl_seconds(script, tool="gretl nls"):
    path = os.path.join(work, "g.inp")
    with open(path, "w") as f:
        f.write(script)
    out = subprocess.run(["gretlcli", "-b", path], capture_output=True, text=True).stdout
    keep_estimates(tool, out)
    found = re.search(r"seconds ([0-9.]+)", out)
    return float(found.group(1)) if found else None


def table(title, times):
    print(title)
    print("| tool | seconds | ratio to quob |\n|---|---|---|")
    for tool, seconds in times.items():
        if seconds is not None:
            print(f"| {tool} | {seconds:.3f} | {seconds / times['quob']:.2f} |")


for n in (10000, 1000000):
    csv = os.path.join(work, f"nls{n}.csv")
    subprocess.run([sys.executable, os.path.join(tests, "nlls", "make_nls_peers.py"), str(n), csv], check=True)
    read = f"OPEN DATA nls{n}.csv\nDATA(FORMAT=CSV,ORG=COL) / Y X W Z\nCOMPUTE B1 = 150.0, B2 = 0.05\nNONLIN B1 B2\n"
    reps = 100 if n < 100000 else 3
    fit = read + "FRML F Y = B1*(1 - EXP(-B2*X))\n" + reps * (
        "COMPUTE B1 = 150.0, B2 = 0.05\nNLLS(FRML=F, NOPRINT) Y\n") + "DISPLAY *.########## B1 B2\n"
    base = best_of(lambda: run_quob(read, "read.qpf")[0])
    total = best_of(lambda: run_quob(fit, "fit.qpf")[0])
    times = {"quob": (total - base) / reps}
    if shutil.which("Rscript"):
        times["R nls"] = r_seconds(f'd <- read.csv("{csv}"); t <- system.time(for (i in 1:3) '
                                   f'm <- nls(y ~ b1*(1-exp(-b2*x)), data=d, start=list(b1=150, b2=0.05)))'
                                   f'; cat("seconds", t[["elapsed"]]/3, "\\n"); cat("coef", sprintf("%.12g", coef(m)), "\\n")')
    if shutil.which("gretlcli"):
        times["gretl nls"] = gretl_seconds(
            f'open "{csv}" --quiet\nscalar b1 = 150\nscalar b2 = 0.05\nset stopwatch\n'
            "nls y = b1*(1-exp(-b2*x))\n  params b1 b2\nend nls --quiet\n"
            'printf "seconds %.4f\\n", $stopwatch\nprintf "coef %.12g %.12g\\n", b1, b2\n')
    with open(os.path.join(work, "fit.out")) as fh:
        ours = [float(v) for v in fh.read().split()]
    for tool in times:
        if tool in peer_estimates:
            bench_report.check(f"NLLS n={n:,}", "b1 b2", ours, tool, peer_estimates.pop(tool), rel=1e-6)
    table(f"NLLS y = b1(1 - exp(-b2 x)), n = {n:,}", times)
    bench_report.ratio(f"NLLS n={n:,}", 1000 * times["quob"],
                       {t: None if v is None else 1000 * v for t, v in times.items() if t != "quob"})

csv = os.path.join(work, "ar1.csv")
subprocess.run([sys.executable, os.path.join(tests, "ar1", "make_ar1_peers.py"), "1000000", csv], check=True)
names = " ".join(f"X{i}" for i in range(1, 6))
read = f"OPEN DATA ar1.csv\nDATA(FORMAT=CSV,ORG=COL) / Y {names}\n"
fit = read + 3 * f"AR1(METHOD=CORC, NOPRINT) Y\n# CONSTANT {names}\n" + "DISPLAY *.########## %RHO\n"
base = best_of(lambda: run_quob(read, "read.qpf")[0])
total = best_of(lambda: run_quob(fit, "ar1.qpf")[0])
times = {"quob": (total - base) / 3}
if shutil.which("gretlcli"):
    times["gretl ar1"] = gretl_seconds(
        f'open "{csv}" --quiet\nsetobs 1 1 --time-series\nset stopwatch\n'
        f"ar1 y const {' '.join(f'x{i}' for i in range(1, 6))} --quiet\n"
        'printf "seconds %.4f\\n", $stopwatch\nprintf "coef %.12g\\n", $rho\n', "gretl ar1")
if "gretl ar1" in peer_estimates:
    with open(os.path.join(work, "ar1.out")) as fh:
        bench_report.check("AR1 n=1,000,000", "rho", float(fh.read().split()[-1]), "gretl ar1",
                           peer_estimates["gretl ar1"], rel=1e-5)
table("AR1(METHOD=CORC), n = 1,000,000, constant and 5 regressors", times)
bench_report.ratio("AR1 n=1,000,000", 1000 * times["quob"],
                   {t: None if v is None else 1000 * v for t, v in times.items() if t != "quob"})
shutil.rmtree(work)
bench_report.finish()
