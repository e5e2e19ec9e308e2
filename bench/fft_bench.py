# FFT through the FFT instruction beside numpy fft.fft in the same run, for 2^20 entries and
# for the prime length 100,003, with the time ratio (numpy's time / ours). Ours is a whole
# batch run less the same run without the FFT line (best of 3; 1 for the prime length);
# numpy's is the transform alone on data in memory (best of 5).
# Usage: /usr/bin/python3 bench/fft_bench.py QUOB_PROGRAM (a release build)
import os
import subprocess
import sys
import tempfile
import time

import numpy as np


def wall(command, cwd, repeats):
    best = None
    for _ in range(repeats):
        t0 = time.perf_counter()
        subprocess.run(command, cwd=cwd, capture_output=True, text=True, check=True)
        ms = (time.perf_counter() - t0) * 1000.0
        best = ms if best is None else min(best, ms)
    return best


def quob_run(quob, work, name, text, repeats):
    with open(os.path.join(work, name + ".qpf"), "w") as fh:
        fh.write(text)
    return wall([quob, "-run", name + ".qpf"], work, repeats)


def numpy_ms(n):
    t = np.arange(1, n + 1, dtype=float)
    x = np.sin(1.3 * t + 0.0001 * t * t) + 0.5
    best = None
    for _ in range(5):
        t0 = time.perf_counter()
        np.fft.fft(x)
        ms = (time.perf_counter() - t0) * 1000.0
        best = ms if best is None else min(best, ms)
    return best


def main():
    quob = os.path.realpath(sys.argv[1])
    work = tempfile.mkdtemp()
    print("| length | quob ms | numpy ms | ratio |")
    print("|---|---|---|---|")
    for n, repeats in ((1 << 20, 3), (100003, 1)):
        setup = "FREQUENCY 2 %d\nSET x 1 %d = SIN(1.3*T + 0.0001*T*T) + 0.5\nRTO 1 %d\n# x\n# 1\n" % (n, n, n)
        ours = quob_run(quob, work, "fft", setup + "FFT 1 / 2\n", repeats) - quob_run(quob, work, "base", setup, repeats)
        theirs = numpy_ms(n)
        print("| %d | %.1f | %.2f | %.3f |" % (n, ours, theirs, theirs / ours))


if __name__ == "__main__":
    main()
