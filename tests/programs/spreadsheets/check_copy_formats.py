"""Reads the files copy_formats.qpf (m.*) or copy_quarterly.qpf (q.*) wrote with outside
readers and checks that they hold the doubles and labels written: openpyxl (XLSX),
ssconvert (DIF and WKS, read as CSV), R's foreign::read.dbf (DBF), xlrd (XLS). A reader that
is not installed is passed over. Usage: check_copy_formats.py m|q"""
import csv
import os
import shutil
import subprocess
import sys

if sys.argv[1:] == ["q"]:
    PREFIX, NAMES = "q", ["Q"]
    LABELS = ["%d:%02d" % (1998 + (k + 2) // 4, (k + 2) % 4 + 1) for k in range(12)]
    COLUMNS = [[1.0e-3 * t * t - 0.1 for t in range(1, 13)]]
    COLUMNS[0][2] = None
else:
    PREFIX, NAMES = "m", ["X", "Y"]
    LABELS = ["2000:%02d" % m for m in range(1, 13)]
    COLUMNS = [[t / 3.0 for t in range(1, 13)], [1.5e15 + t for t in range(1, 13)]]
    COLUMNS[0][4] = None
    COLUMNS[1][1] = 100.25
failures = []


def compare(name, header, rows):
    """rows: the label and the values of each data row."""
    if [h.upper() for h in header] != ["DATE"] + NAMES:
        failures.append("%s: header %r" % (name, header))
    if len(rows) != len(LABELS):
        failures.append("%s: %d rows" % (name, len(rows)))
    for i, row in enumerate(rows[:len(LABELS)]):
        expected = [LABELS[i]] + [column[i] for column in COLUMNS]
        if list(row) != expected:
            failures.append("%s row %d: %r, not %r" % (name, i + 1, list(row), expected))


def number(text, missing=("", "NA")):
    return None if text.strip() in missing else float(text)


def csv_rows(path):
    with open(path) as f:
        return list(csv.reader(f))


try:
    import openpyxl
    rows = list(openpyxl.load_workbook(PREFIX + ".xlsx").active.iter_rows(values_only=True))
    compare("xlsx", rows[0], rows[1:])
except ImportError:
    pass

if shutil.which("ssconvert"):
    for kind, missing in (("dif", ("",)), ("wks", ("#NUM!",))):  # a WKS missing value is a NaN
        subprocess.run(["ssconvert", PREFIX + "." + kind, PREFIX + "_" + kind + ".csv"], check=True,
                       capture_output=True)
        rows = csv_rows(PREFIX + "_" + kind + ".csv")
        # ssconvert takes a label such as 2000:01 for a time of day and writes 2000:01:00.
        compare(kind, rows[0], [[r[0][:7]] + [number(v, missing) for v in r[1:]] for r in rows[1:]])

if shutil.which("Rscript"):
    out = subprocess.run(["Rscript", "-e", 'library(foreign); d <- read.dbf("%s.dbf", as.is = TRUE); '
                          'write.csv(format(d, digits = 17), "%s_dbf.csv", row.names = FALSE)' % (PREFIX, PREFIX)],
                         capture_output=True, text=True)
    if out.returncode == 0:
        rows = csv_rows(PREFIX + "_dbf.csv")
        compare("dbf", rows[0], [[r[0]] + [number(v) for v in r[1:]] for r in rows[1:]])

try:
    import xlrd
    book = xlrd.open_workbook(PREFIX + ".xls", logfile=open(os.devnull, "w"))
    sheet = book.sheet_by_index(0)
    rows = [[None if sheet.cell_type(i, j) == xlrd.XL_CELL_ERROR else sheet.cell_value(i, j)
             for j in range(sheet.ncols)] for i in range(sheet.nrows)]
    compare("xls", rows[0], rows[1:])
except ImportError:
    pass

if failures:
    print("\n".join(failures))
    sys.exit(1)
