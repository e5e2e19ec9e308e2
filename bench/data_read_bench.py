# DATA of a CSV file of 1,000,000 rows and 11 numeric columns, and DATA then LINREG of y on a
# constant and 10 regressors, each a whole batch run (process start included), beside gretl
# (open, ols), R (read.csv, lm), R data.table (fread with its default threads, lm) and pandas
# (read_csv, statsmodels OLS) in one run: the best wall time of a few runs, the peak memory of
# the process, and the time ratios. Then the read alone: ours as the batch run less an empty
# one, fread as R's own timing of it, each the best of the runs, with the series compared
# first. Then ours alone on the same numbers as free-format text (blanks between, no header),
# read to its end and with the number of entries given.
# A tool that is not installed is named and left out.
# Usage: /usr/bin/python3 bench/data_read_bench.py BUILD_FOLDER [REPEATS] (5 by default)
#        (a release build with the target quob)
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

import bench_report

N = 1000000
K = 10
NAMES = ["x%d" % k for k in range(1, K + 1)]


def write_csv(path):
    rng = np.random.default_rng(20261219)
    x = rng.standard_normal((N, K))
    y = 1.0 + x @ (0.1 * np.arange(1, K + 1)) + rng.standard_normal(N)
    np.savetxt(path, np.column_stack([y, x]), fmt="%.15g", delimiter=",", header=",".join(["y"] + NAMES),
               comments="")


def write_free(csv, path):
    """The CSV's numbers as free-format text: blanks for commas, no header."""
    with open(csv) as source, open(path, "w") as target:
        next(source)
        for line in source:
            target.write(line.replace(",", " "))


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


QUOB_READ = """OPEN DATA data.csv
DATA(FORMAT=CSV,ORG=COL) / Y %s
""" % " ".join(n.upper() for n in NAMES)

QUOB_FREE = "OPEN DATA data.txt\nDATA(FORMAT=FREE,ORG=COL) / Y %s\n" % " ".join(n.upper() for n in NAMES)
QUOB_FREE_COUNT = "OPEN DATA data.txt\nDATA(FORMAT=FREE,ORG=COL) 1 %d Y %s\n" % (N, " ".join(n.upper() for n in NAMES))

QUOB_LINREG = QUOB_READ + """LINREG Y
# CONSTANT %s
""" % " ".join(n.upper() for n in NAMES)

GRETL_READ = "open data.csv --quiet\n"
GRETL_LINREG = GRETL_READ + "ols y const %s\n" % " ".join(NAMES)
R_READ = 'd <- read.csv("data.csv")\n'
R_LINREG = R_READ + "print(summary(lm(y ~ ., data = d)))\n"
FREAD_READ = 'library(data.table)\nd <- fread("data.csv")\n'
FREAD_LINREG = FREAD_READ + "print(summary(lm(y ~ ., data = d)))\n"
# fread timed by R itself, best of the runs, then the sums of the columns for the comparison.
FREAD_ALONE = """library(data.table)
best <- Inf
for (i in 1:%d) { t <- system.time(d <- fread("data.csv"))[["elapsed"]]; best <- min(best, t) }
cat(sprintf("fread %%.1f ms, %%d threads\\n", 1000 * best, getDTthreads()))
cat(sprintf("sum %%s %%.17g\\n", names(d), sapply(d, sum)), sep = "")
"""
QUOB_SUMS = QUOB_READ + "".join('DISPLAY "%s" *.######### %%SUM(%s)\n' % (n.lower(), n) for n in ["Y"] + [m.upper() for m in NAMES])
PY_READ = 'import pandas as pd\nd = pd.read_csv("data.csv")\n'
PY_LINREG = PY_READ + "import statsmodels.api as sm\nprint(sm.OLS(d['y'], sm.add_constant(d[%r])).fit().summary())\n" % NAMES


PY_SUMS = 'import pandas as pd\nfor k, v in pd.read_csv("data.csv").sum().items():\n    print("sum %s %.17g" % (k, v))\n'
GRETL_SUMS = GRETL_READ + "".join('printf "sum %s %%.17g\\n", sum(%s)\n' % (n, n) for n in ["y"] + NAMES)


def quob_sums(quob, work):
    with open(os.path.join(work, "sums.qpf"), "w") as fh:
        fh.write(QUOB_SUMS)
    subprocess.run([quob, "-run", "sums.qpf"], cwd=work, check=True, stdout=subprocess.DEVNULL)
    return {k.lower(): float(v) for k, v in
            re.findall(r"^(\S+)\s+(\S+)\s*$", open(os.path.join(work, "sums.out")).read(), re.M)}


def compare_sums(quob, work, tools):
    """The column sums of the data read by each peer that has a cheap way to print them, beside ours
    (printed with 9 decimals; sums of a million values added in another order differ in their 14th
    digit). Each in a process of its own, so that this one stays small."""
    ours = quob_sums(quob, work)
    with open(os.path.join(work, "sums.inp"), "w") as fh:
        fh.write(GRETL_SUMS)
    commands = {"gretl": ["gretlcli", "-b", "sums.inp"], "R fread": ["Rscript", "fread.R"],
                "pandas": ["/usr/bin/python3", "-c", PY_SUMS]}
    with open(os.path.join(work, "fread.R"), "w") as fh:
        fh.write(FREAD_ALONE % 1)
    for tool in tools:
        if tool not in commands:
            print("DATA: column sums of %s not compared (its read takes most of a minute)" % tool)
            continue
        out = subprocess.run(commands[tool], cwd=work, capture_output=True, text=True).stdout
        theirs = dict(re.findall(r"^sum (\S+) (\S+)\s*$", out, re.M))
        names = ["y"] + NAMES
        bench_report.check("DATA", "column sums", [ours.get(k, float("nan")) for k in names], tool,
                           [float(theirs.get(k, "nan")) for k in names], rel=1e-12, abs=1e-8)


def have_python_module(name):
    return subprocess.run(["/usr/bin/python3", "-c", "import " + name], capture_output=True).returncode == 0


def fread_alone(quob, work, repeats):
    """The read alone, ours and fread's, after the column sums of the two are compared."""
    with open(os.path.join(work, "sums.qpf"), "w") as fh:
        fh.write(QUOB_SUMS)
    with open(os.path.join(work, "empty.qpf"), "w") as fh:
        fh.write("\n")
    with open(os.path.join(work, "fread.R"), "w") as fh:
        fh.write(FREAD_ALONE % repeats)
    subprocess.run([quob, "-run", "sums.qpf"], cwd=work, check=True, stdout=subprocess.DEVNULL)
    ours = {k.lower(): v for k, v in re.findall(r"^(\S+)\s+(\S+)\s*$", open(os.path.join(work, "sums.out")).read(), re.M)}
    r = subprocess.run(["Rscript", "fread.R"], cwd=work, check=True, capture_output=True, text=True).stdout
    theirs = dict(re.findall(r"^sum (\S+) (\S+)$", r, re.M))
    worst = max(abs(float(ours[k]) - float(theirs[k])) / max(abs(float(theirs[k])), 1.0) for k in theirs)
    print("column sums, ours beside fread's: largest relative difference %.1e over %d columns" % (worst, len(theirs)))
    names = sorted(theirs)
    bench_report.check("the read alone", "column sums", [float(ours[k]) for k in names], "R fread",
                       [float(theirs[k]) for k in names], rel=1e-12, abs=1e-8)
    fread_ms = float(re.search(r"fread (\S+) ms, (\d+) threads", r).group(1))
    threads = re.search(r"fread (\S+) ms, (\d+) threads", r).group(2)
    read = best([quob, "-run", "read.qpf"], work, repeats)
    empty = best([quob, "-run", "empty.qpf"], work, repeats)
    print("the read alone: quob %.0f ms (batch run %.0f less empty run %.0f, peak %.0f MB), fread %.0f ms "
          "(%s threads); quob / fread %.2f" % (read[0] - empty[0], read[0], empty[0], read[1], fread_ms, threads,
                                               (read[0] - empty[0]) / fread_ms))
    bench_report.ratio("the read alone", read[0] - empty[0], {"R fread": fread_ms})


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    work = tempfile.mkdtemp(prefix="data_read_bench_")
    try:
        csv = os.path.join(work, "data.csv")
        # Written by a process of its own: a child's peak memory counts the peak of the process
        # that started it (the kernel keeps the larger at exec), so this one must stay small.
        subprocess.run(["/usr/bin/python3", os.path.abspath(__file__), "--write", csv], check=True)
        subprocess.run(["/usr/bin/python3", os.path.abspath(__file__), "--write-free", csv,
                        os.path.join(work, "data.txt")], check=True)
        for name, text in (("read.qpf", QUOB_READ), ("linreg.qpf", QUOB_LINREG), ("read.inp", GRETL_READ),
                           ("linreg.inp", GRETL_LINREG), ("free.qpf", QUOB_FREE),
                           ("free_count.qpf", QUOB_FREE_COUNT)):
            with open(os.path.join(work, name), "w") as fh:
                fh.write(text)
        tools = [("quob", [build + "/bin/quob", "-run", "read.qpf"], [build + "/bin/quob", "-run", "linreg.qpf"],
                  repeats)]
        missing = []
        if shutil.which("gretlcli"):
            tools.append(("gretl", ["gretlcli", "-b", "read.inp"], ["gretlcli", "-b", "linreg.inp"], repeats))
        else:
            missing.append("gretl (gretlcli)")
        have_fread = False
        if shutil.which("Rscript"):  # read.csv takes most of a minute: one run
            tools.append(("R", ["Rscript", "-e", R_READ], ["Rscript", "-e", R_LINREG], 1))
            have_fread = subprocess.run(["Rscript", "-e", "library(data.table)"], capture_output=True).returncode == 0
            if have_fread:
                tools.append(("R fread", ["Rscript", "-e", FREAD_READ], ["Rscript", "-e", FREAD_LINREG], repeats))
            else:
                missing.append("R data.table (bash scripts/install-deps.sh r-cran-data.table)")
        else:
            missing.append("R (Rscript)")
        if have_python_module("statsmodels") and have_python_module("pandas"):
            tools.append(("pandas", ["/usr/bin/python3", "-c", PY_READ], ["/usr/bin/python3", "-c", PY_LINREG],
                          repeats))
        else:
            missing.append("pandas, statsmodels (python3-pandas, python3-statsmodels)")
        rows = {}
        for tool, read, linreg, n in tools:
            rows[tool] = best(read, work, n) + best(linreg, work, n)
        for tool in missing:
            print("not installed, left out: " + tool + " (bash scripts/install-bench-deps.sh)")
        # The results first: the data each peer read beside ours.
        compare_sums(build + "/bin/quob", work, [tool for tool in rows if tool != "quob"])
        print("CSV file: %d rows, %d columns, %.0f MB; series read: %.0f MB of doubles" %
              (N, K + 1, os.path.getsize(csv) / 1e6, N * (K + 1) * 8 / 1e6))
        print("| tool | DATA ms | ratio | peak MB | DATA + LINREG ms | ratio | peak MB |")
        print("|---|---|---|---|---|---|---|")
        q = rows["quob"]
        for tool, (t_read, m_read, t_reg, m_reg) in rows.items():
            print("| %s | %.0f | %.2f | %.0f | %.0f | %.2f | %.0f |" %
                  (tool, t_read, t_read / q[0], m_read, t_reg, t_reg / q[2], m_reg))
        print("(ratio = the tool's time / quob's time; above 1: quob is faster)")
        peers = [tool for tool in rows if tool != "quob"]
        if peers:
            read_peer = min(peers, key=lambda tool: rows[tool][0])
            reg_peer = min(peers, key=lambda tool: rows[tool][2])
            print("quob / fastest peer: DATA %.2f (%s), DATA + LINREG %.2f (%s)" %
                  (q[0] / rows[read_peer][0], read_peer, q[2] / rows[reg_peer][2], reg_peer))
        bench_report.ratio("DATA", q[0], {tool: rows[tool][0] for tool in peers})
        bench_report.ratio("DATA + LINREG", q[2], {tool: rows[tool][2] for tool in peers})
        quob = build + "/bin/quob"
        print("load: " + open("/proc/loadavg").read().split()[0] + " (1 min), " + str(os.cpu_count()) + " processors")
        if have_fread:
            fread_alone(quob, work, repeats)
        whole = best([quob, "-run", "free.qpf"], work, repeats)
        counted = best([quob, "-run", "free_count.qpf"], work, repeats)
        print("quob, the same numbers as free-format text: DATA(FORMAT=FREE,ORG=COL) / %.0f ms, peak %.0f MB; "
              "1 %d %.0f ms, peak %.0f MB" % (whole[0], whole[1], N, counted[0], counted[1]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--write":
        write_csv(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "--write-free":
        write_free(sys.argv[2], sys.argv[3])
    else:
        main()
        bench_report.finish()
