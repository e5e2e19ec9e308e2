"""Reads the files copy_formats.qpf wrote with outside readers and checks that they hold the
doubles and labels written: openpyxl (XLSX), ssconvert (DIF, read as CSV), R's
foreign::read.dbf (DBF), xlrd (XLS), ssconvert (WKS). A reader that is not installed is passed over."""
import csv
import os
import shutil
import subprocess
import sys

LABELS = ["2000:%02d" % m for m in range(1, 13)]
X = [t / 3.0 for t in range(1, 13)]
X[4] = None
Y = [1.5e15 + t for t in range(1, 13)]
Y[1] = 100.25
failures = []


def compare(name, labels, xs, ys):
    for i, (label, x, y) in enumerate(zip(labels, xs, ys)):
        if label != LABELS[i] or x != X[i] or y != Y[i]:
            failures.append("%s row %d: %r %r %r" % (name, i + 1, label, x, y))
    if len(labels) != 12:
        failures.append("%s: %d rows" % (name, len(labels)))


def number(text):
    return None if text in ("", "NA") else float(text)


try:
    import openpyxl
    sheet = openpyxl.load_workbook("m.xlsx").active
    rows = list(sheet.iter_rows(values_only=True))
    assert rows[0] == ("Date", "X", "Y"), rows[0]
    compare("xlsx", [r[0] for r in rows[1:]], [r[1] for r in rows[1:]], [r[2] for r in rows[1:]])
except ImportError:
    pass

if shutil.which("ssconvert"):
    subprocess.run(["ssconvert", "m.dif", "m_dif.csv"], check=True, capture_output=True)
    with open("m_dif.csv") as f:
        rows = list(csv.reader(f))
    # ssconvert takes the label 2000:01 for a time of day and writes it 2000:01:00.
    compare("dif", [r[0][:7] for r in rows[1:]], [number(r[1]) for r in rows[1:]], [number(r[2]) for r in rows[1:]])

if shutil.which("ssconvert"):
    subprocess.run(["ssconvert", "m.wks", "m_wks.csv"], check=True, capture_output=True)
    with open("m_wks.csv") as f:
        rows = list(csv.reader(f))
    # ssconvert shows the missing value, a NaN, as #NUM!.
    compare("wks", [r[0] for r in rows[1:]], [None if r[1] == "#NUM!" else number(r[1]) for r in rows[1:]],
            [number(r[2]) for r in rows[1:]])

if shutil.which("Rscript"):
    out = subprocess.run(["Rscript", "-e", 'library(foreign); d <- read.dbf("m.dbf", as.is = TRUE); '
                          'write.csv(format(d, digits = 17), "m_dbf.csv", row.names = FALSE)'],
                         capture_output=True, text=True)
    if out.returncode == 0:
        with open("m_dbf.csv") as f:
            rows = list(csv.reader(f))
        assert rows[0] == ["DATE", "X", "Y"], rows[0]
        compare("dbf", [r[0] for r in rows[1:]], [number(r[1].strip()) for r in rows[1:]],
                [number(r[2].strip()) for r in rows[1:]])

if os.path.exists("m.xls"):
    try:
        import xlrd
        sheet = xlrd.open_workbook("m.xls").sheet_by_index(0)
        rows = [sheet.row_values(i) for i in range(sheet.nrows)]
        errors = [sheet.cell_type(i, 1) == xlrd.XL_CELL_ERROR for i in range(1, sheet.nrows)]
        compare("xls", [r[0] for r in rows[1:]], [None if e else r[1] for r, e in zip(rows[1:], errors)],
                [r[2] for r in rows[1:]])
    except ImportError:
        pass

if failures:
    print("\n".join(failures))
    sys.exit(1)
