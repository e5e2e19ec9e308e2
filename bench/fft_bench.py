# FFT through the FFT instruction beside numpy fft.fft in the same run, for 2^20 entries and
# for the prime length 100,003, with the time ratio (numpy's time / ours). Ours is timed two
# ways: in a new process, a whole batch run less the same run without the FFT line (its
# fresh memory included); in one process, the run with the FFT line written 5 times less
# the run with it once, divided by 4 (best of 5 each). numpy's is the transform alone on
# data in memory (best of 5).
# Usage: /usr/bin/python3 bench/fft_bench.py QUOB_PROGRAM (a release build)
import os
import subprocess
import sys
import tempfile
import time

import numpy as np

import bench_report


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


def setup_of(n):
    return "FREQUENCY 2 %d\nSET x 1 %d = SIN(1.3*T + 0.0001*T*T) + 0.5\nRTO 1 %d\n# x\n# 1\n" % (n, n, n)


def compare(quob, work, n):
    """Our transform beside numpy's at a few entries (real and imaginary parts)."""
    entries = (1, 2, n // 3, n // 2 + 1, n)
    shown = "".join("DISPLAY *.############ %%REAL(%%Z(%d,2)) %%IMAG(%%Z(%d,2))\n" % (k, k) for k in entries)
    with open(os.path.join(work, "check.qpf"), "w") as fh:
        fh.write(setup_of(n) + "FFT 1 / 2\n" + shown)
    subprocess.run([quob, "-run", "check.qpf"], cwd=work, capture_output=True, check=True)
    ours = [float(v) for v in open(os.path.join(work, "check.out")).read().split()]
    t = np.arange(1, n + 1, dtype=float)
    theirs = np.fft.fft(np.sin(1.3 * t + 0.0001 * t * t) + 0.5)[[k - 1 for k in entries]]
    bench_report.check("FFT n=%d" % n, "entries %s" % ",".join(map(str, entries)), ours, "numpy",
                       np.column_stack([theirs.real, theirs.imag]).ravel(), abs=1e-6)


def main():
    quob = os.path.realpath(sys.argv[1])
    work = tempfile.mkdtemp()
    for n in (1 << 20, 100003):
        compare(quob, work, n)
    ratios = []
    print("| length | quob ms, new process | quob ms, in one process | numpy ms | ratio, new process | ratio, in one process |")
    print("|---|---|---|---|---|---|")
    for n in (1 << 20, 100003):
        setup = setup_of(n)
        once = quob_run(quob, work, "fft", setup + "FFT 1 / 2\n", 5)
        fresh = once - quob_run(quob, work, "base", setup, 5)
        reused = (quob_run(quob, work, "fft5", setup + "FFT 1 / 2\n" * 5, 5) - once) / 4.0
        theirs = numpy_ms(n)
        print("| %d | %.1f | %.1f | %.2f | %.3f | %.3f |" % (n, fresh, reused, theirs, theirs / fresh, theirs / reused))
        ratios.append((n, fresh, reused, theirs))
    for n, fresh, reused, theirs in ratios:
        bench_report.ratio("FFT n=%d, new process" % n, fresh, {"numpy": theirs})
        bench_report.ratio("FFT n=%d, in one process" % n, reused, {"numpy": theirs})


if __name__ == "__main__":
    main()
    bench_report.finish()
