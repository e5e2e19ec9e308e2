# REPORT of 100,000 rows x 10 columns filled cell by cell in a DO loop, formatted with a
# picture, sorted by its first column and exported as CSV and HTML, as one batch run;
# beside pandas making the same table (vectorised, since cell-by-cell assignment in pandas
# takes hours), rounding it to three decimals, sorting it and writing CSV and HTML, in the
# same run. Prints the best wall time of each and the ratio pandas / ours.
# Usage: /usr/bin/python3 bench/report_bench.py BUILD_FOLDER [ROWS] [REPEATS]
import os
import subprocess
import sys
import tempfile
import time

ROWS = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
REPEATS = int(sys.argv[3]) if len(sys.argv) > 3 else 3
COLUMNS = 10

PROGRAM = """REPORT(ACTION=DEFINE)
DO I=1,%d
  DO J=1,%d
    REPORT(ATROW=I, ATCOL=J) %%MOD(I*7919+J*104729,100003)/7.0
  END DO J
END DO I
REPORT(ACTION=FORMAT, PICTURE="*.###")
REPORT(ACTION=SORT, BYCOL=1)
OPEN COPY report.csv
REPORT(ACTION=SHOW, FORMAT=CSV, UNIT=COPY)
OPEN COPY report.html
REPORT(ACTION=SHOW, FORMAT=HTML)
""" % (ROWS, COLUMNS)


def ours(quob, folder):
    with open(os.path.join(folder, "report.qpf"), "w") as f:
        f.write(PROGRAM)
    t0 = time.perf_counter()
    subprocess.run([quob, "-run", "report.qpf"], cwd=folder, check=True, stdout=subprocess.DEVNULL)
    return (time.perf_counter() - t0) * 1000.0


def theirs(folder):
    import numpy as np
    import pandas as pd
    t0 = time.perf_counter()
    i = np.arange(1, ROWS + 1, dtype=np.int64)[:, None]
    j = np.arange(1, COLUMNS + 1, dtype=np.int64)[None, :]
    frame = pd.DataFrame(((i * 7919 + j * 104729) % 100003) / 7.0).round(3)
    frame = frame.sort_values(0, kind="heapsort")
    frame.to_csv(os.path.join(folder, "pandas.csv"), index=False, header=False, float_format="%.3f")
    frame.to_html(os.path.join(folder, "pandas.html"), index=False, header=False, float_format="%.3f")
    return (time.perf_counter() - t0) * 1000.0


def main():
    quob = os.path.abspath(os.path.join(sys.argv[1], "bin", "quob"))
    with tempfile.TemporaryDirectory() as folder:
        mine = min(ours(quob, folder) for _ in range(REPEATS))
        print("%-8s %10.0f ms" % ("quob", mine))
        try:
            other = min(theirs(folder) for _ in range(REPEATS))
        except ImportError:
            print("pandas is not installed: left out")
            return
        print("%-8s %10.0f ms   ratio %.3f" % ("pandas", other, other / mine))


if __name__ == "__main__":
    main()
