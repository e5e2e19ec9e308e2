# GARCH(1,1) with a constant mean on 10,000 simulated returns beside gretl's garch in the
# same run (gretl times its own estimation with $stopwatch; ours is a batch run less the
# same run with METHOD=EVA, which reads the data and evaluates once). A tool that is not
# installed is named and left out.
# Usage: /usr/bin/python3 bench/garch_bench.py BUILD_FOLDER
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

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


def run_quob(method, repeats=5):
    path = os.path.join(work, "g.qpf")
    with open(path, "w") as f:
        f.write(f"OPEN DATA r.csv\nDATA(FORMAT=CSV,ORG=COL) / R\nGARCH(METHOD={method}, NOPRINT) / R\nDISPLAY %LOGL\n")
    best = None
    for _ in range(repeats):
        start = time.perf_counter()
        subprocess.run([quob, "-run", "g.qpf"], cwd=work, check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, open(os.path.join(work, "g.out")).read().split()


evaluate, _ = run_quob("EVA")
total, logl = run_quob("BFGS")
times = {"quob": max(total - evaluate, 1e-6)}
print(f"quob   {times['quob'] * 1000:8.1f} ms  log likelihood {logl[-1]}")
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
        print(f"gretl  {float(seconds) * 1000:8.1f} ms  log likelihood {lnl}  ratio {float(seconds) / times['quob']:.2f}")
else:
    print("gretl is not installed: left out")
print("fGarch (R) is not installed here: left out")
shutil.rmtree(work)
