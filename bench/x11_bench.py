# X11 with TRADEDAY=COM and EASTER=8 on 50 years of monthly data, alone and in a DO loop
# that adjusts 1,000 such series (each pass a new series). No other X-11 program is
# installed here, so the time per series is the project's own baseline; statsmodels'
# seasonal_decompose (moving averages only) on the same series is timed beside it for scale.
# Ours is a batch run less the same run without the X11 instruction (best of 3).
# Usage: /usr/bin/python3 bench/x11_bench.py BUILD_FOLDER
import os
import subprocess
import sys
import tempfile
import time

import numpy as np

build = sys.argv[1] if len(sys.argv) > 1 else "build"
quob = os.path.abspath(os.path.join(build, "bin", "quob"))
work = tempfile.mkdtemp()
n = 600
series = ("(100 + 0.2*T) * (1 + 0.1*SIN(2*3.14159265358979*T/12)) * (1 + 0.004*SIN(1.9*T + I))")


def run(body, repeats=3):
    path = os.path.join(work, "x.qpf")
    with open(path, "w") as f:
        f.write(f"CALENDAR(M) 1960:1\nALLOCATE {n}\n{body}\n")
    best = None
    for _ in range(repeats):
        start = time.perf_counter()
        subprocess.run([quob, "-run", "x.qpf"], cwd=work, check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


one = "COMPUTE I = 0\nSET x = " + series + "\n"
adjust = "X11(TRADEDAY=COM, EASTER=8) x 1 600 sa fac\n"
single = run(one + adjust) - run(one)
loop = "DO I = 1, 1000\n  SET x = " + series + "\n  {}END DO\n"
thousand = run(loop.format(adjust)) - run(loop.format(""))
print(f"quob  one series      {single * 1000:9.2f} ms")
print(f"quob  1,000 in a loop {thousand * 1000:9.1f} ms  ({thousand:.4f} ms per series x 1000)")
try:
    from statsmodels.tsa.seasonal import seasonal_decompose
    t = np.arange(1, n + 1)
    x = (100 + 0.2 * t) * (1 + 0.1 * np.sin(2 * np.pi * t / 12)) * (1 + 0.004 * np.sin(1.9 * t))
    best = None
    for _ in range(5):
        start = time.perf_counter()
        for _ in range(1000):
            seasonal_decompose(x, model="multiplicative", period=12)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print(f"statsmodels seasonal_decompose x 1000 {best * 1000:9.1f} ms  (moving averages only, for scale)")
except ImportError:
    print("statsmodels is not installed: left out")
