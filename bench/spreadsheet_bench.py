# DATA of an XLSX sheet of 200,000 rows x 20 numeric columns with a date column, and of the
# same as a BIFF8 XLS of 65,000 rows, each a whole batch run (process start included), beside
# pandas read_excel and R readxl in the same run; then COPY of 20 series of 200,000 entries
# to XLSX beside openpyxl's write-only mode. Prints the best wall time of a few runs, the peak
# memory and the ratios (the tool's time / ours). A tool that is not installed is left out.
# Usage: /usr/bin/python3 bench/spreadsheet_bench.py BUILD_FOLDER [REPEATS]
#        (a release build with the target quob; openpyxl, xlwt and numpy are needed)
import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

ROWS_XLSX = 200000
ROWS_XLS = 65000
K = 20
NAMES = ["X%d" % k for k in range(1, K + 1)]


def values(n):
    return np.random.default_rng(20261227).standard_normal((n, K)).round(6)


def write_xlsx(path, n):
    """The sheet through openpyxl's write-only mode; its time in ms."""
    import openpyxl
    x = values(n)
    start = time.perf_counter()
    book = openpyxl.Workbook(write_only=True)
    sheet = book.create_sheet("Data")
    sheet.append(["DATE"] + NAMES)
    first = datetime.date(2000, 1, 1)
    for i in range(n):
        sheet.append([first + datetime.timedelta(days=i)] + x[i].tolist())
    book.save(path)
    return (time.perf_counter() - start) * 1000.0


def write_xls(path, n):
    import xlwt
    x = values(n)
    book = xlwt.Workbook()
    sheet = book.add_sheet("Data")
    dates = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    for c, name in enumerate(["DATE"] + NAMES):
        sheet.write(0, c, name)
    first = datetime.date(2000, 1, 1)
    for i in range(n):
        sheet.write(i + 1, 0, first + datetime.timedelta(days=i), dates)
        for k in range(K):
            sheet.write(i + 1, k + 1, x[i, k])
    book.save(path)


def run(command, cwd):
    """Wall time in ms and peak resident memory in MB of a command."""
    t0 = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = (time.perf_counter() - t0) * 1000.0
    if status != 0:
        raise RuntimeError("%s failed with status %d" % (command[0], status))
    return wall, usage.ru_maxrss / 1024.0


def best(command, cwd, repeats):
    runs = [run(command, cwd) for _ in range(repeats)]
    return min(r[0] for r in runs), max(r[1] for r in runs)


def quob_read(name, fmt, n):
    return "CALENDAR(7) 2000:1:1\nALL %d\nOPEN DATA %s\nDATA(FORMAT=%s, ORG=COL) / %s\n" % (n, name, fmt, " ".join(NAMES))


QUOB_COPY = ("CALENDAR(7) 2000:1:1\nALL %d\n" % ROWS_XLSX +
             "".join("SET %s = %d + T / 7.0\n" % (name, k) for k, name in enumerate(NAMES)) +
             "OPEN COPY out.xlsx\nCOPY(FORMAT=XLSX, ORG=COL, DATES) / %s\nCLOSE COPY\n" % " ".join(NAMES))
PANDAS_XLSX = 'import pandas as pd\nd = pd.read_excel("big.xlsx", engine="openpyxl")\n'
PANDAS_XLS = ('import pandas as pd, pandas.compat._optional as o\no.VERSIONS["xlrd"] = "1.2.0"\n'
              'd = pd.read_excel("big.xls", engine="xlrd")\n')
R_XLSX = 'd <- readxl::read_excel("big.xlsx")\n'
R_XLS = 'd <- readxl::read_excel("big.xls")\n'


def works(command):
    return subprocess.run(command, capture_output=True).returncode == 0


def table(title, rows):
    print("\n" + title)
    print("| tool | ms | peak MB | ratio |\n|---|---|---|---|")
    ours = rows[0][1]
    for tool, ms, mb in rows:
        print("| %s | %.1f | %.0f | %.2f |" % (tool, ms, mb, ms / ours))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    quob = os.path.join(build, "bin", "quob")
    work = tempfile.mkdtemp(prefix="quob-spreadsheet-bench-")
    try:
        openpyxl_write = write_xlsx(os.path.join(work, "big.xlsx"), ROWS_XLSX)
        write_xls(os.path.join(work, "big.xls"), ROWS_XLS)
        have_pandas = works(["/usr/bin/python3", "-c", "import pandas, openpyxl"])
        have_readxl = shutil.which("Rscript") and works(["Rscript", "-e", "library(readxl)"])
        for name, text in (("read_xlsx.qpf", quob_read("big.xlsx", "XLSX", ROWS_XLSX)),
                           ("read_xls.qpf", quob_read("big.xls", "XLS", ROWS_XLS)), ("copy.qpf", QUOB_COPY),
                           ("pandas_xlsx.py", PANDAS_XLSX), ("pandas_xls.py", PANDAS_XLS), ("readxl_xlsx.R", R_XLSX),
                           ("readxl_xls.R", R_XLS)):
            with open(os.path.join(work, name), "w") as f:
                f.write(text)
        for kind, program, pandas, r in (("XLSX, %d rows" % ROWS_XLSX, "read_xlsx.qpf", "pandas_xlsx.py", "readxl_xlsx.R"),
                                         ("XLS (BIFF8), %d rows" % ROWS_XLS, "read_xls.qpf", "pandas_xls.py", "readxl_xls.R")):
            rows = [("quob DATA", *best([quob, "-run", program], work, repeats))]
            if have_pandas:
                rows.append(("pandas read_excel", *best(["/usr/bin/python3", pandas], work, repeats)))
            if have_readxl:
                rows.append(("R readxl", *best(["Rscript", r], work, repeats)))
            table("Reading " + kind + " x %d columns and a date column" % K, rows)
        ours = best([quob, "-run", "copy.qpf"], work, repeats)
        table("Writing XLSX, %d rows x %d columns (ours: the whole run, series made first)" % (ROWS_XLSX, K),
              [("quob COPY", *ours), ("openpyxl write-only", openpyxl_write, 0)])
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
