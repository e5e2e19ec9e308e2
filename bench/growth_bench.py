# Work that grows by k must cost k: times at k = 1, 2, 4, 8 of
#  - SETs of new series: a DO loop making k x 10,000 series S1, S2, ... of 10 entries each
#    (every name entered in the global symbol table and looked up again), then the last
#    entry of the last of them;
#  - DATA of a one-column CSV of k x 2^18 rows;
# each a batch run less the same run without the work (best of RUNS, 3 by default), and the
# ratio of the largest to k x the smallest (the goal is at most 1.5). Results are checked
# first: the last series' entry and the column's count, mean and last entry.
# Usage: /usr/bin/python3 bench/growth_bench.py BUILD_FOLDER
import os
import shutil
import subprocess
import sys
import tempfile
import time

import bench_report

build = sys.argv[1] if len(sys.argv) > 1 else "build"
quob = os.path.abspath(os.path.join(build, "bin", "quob"))
runs = int(os.environ.get("RUNS", "3"))
work = tempfile.mkdtemp()
KS = (1, 2, 4, 8)


def run(text):
    """Best wall time in ms of a batch run of the program text, and its output."""
    path = os.path.join(work, "g.qpf")
    with open(path, "w") as f:
        f.write(text)
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([quob, "-run", "g.qpf"], cwd=work, check=True, stdout=subprocess.DEVNULL)
        best = min(best, (time.perf_counter() - start) * 1000)
    return best, open(os.path.join(work, "g.out")).read()


def growth(case, times):
    for k, ms in zip(KS, times):
        print("%s, k = %d: %.1f ms" % (case, k, ms))
    ratio = times[-1] / (KS[-1] * times[0])
    print("%s: largest / (k x smallest) %.2f (goal at most 1.5)" % (case, ratio))


def series_sets(k):
    n = 10000 * k
    body = 'DO I = 1, %d\n   SET %%S("S"+I) = I + T\nEND DO I\n' % n
    tail = 'DISPLAY %%S("S%d")(10)\n' % n
    empty, _ = run("ALLOCATE 10\n")
    ms, out = run("ALLOCATE 10\n" + body + tail)
    bench_report.check("SETs of new series", "last entry, k = %d" % k, float(out.split()[-1]), "closed form", n + 10.0)
    return ms - empty


def csv_column(k):
    rows = k << 18
    with open(os.path.join(work, "c.csv"), "w") as f:
        f.write("X\n" + "".join("%d.5\n" % (i % 1000) for i in range(rows)))
    empty, _ = run("OPEN DATA c.csv\n")
    ms, out = run("ALLOCATE %d\nOPEN DATA c.csv\nDATA(FORMAT=CSV,ORG=COL) / X\nSTATISTICS(NOPRINT) X\n"
                  "DISPLAY %%NOBS %%MEAN X(%d)\n" % (rows, rows))
    expected = [rows, sum((i % 1000) + 0.5 for i in range(rows)) / rows, (rows - 1) % 1000 + 0.5]
    bench_report.check("one-column CSV", "entries, mean and last entry, k = %d" % k,
                       [float(v) for v in out.split()[-3:]], "closed form", expected, rel=1e-5)
    return ms - empty


growth("SETs of k x 10,000 new series", [series_sets(k) for k in KS])
growth("DATA of a one-column CSV of k x 2^18 rows", [csv_column(k) for k in KS])
shutil.rmtree(work)
bench_report.finish()
