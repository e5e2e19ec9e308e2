#!/usr/bin/python3
"""Prints the cells of an exported table, one row a line, cells joined by "|", as Python's
csv module (PATH.csv) or openpyxl (PATH.xlsx) reads them."""
import csv
import sys

path = sys.argv[1]
if path.endswith(".csv"):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
else:
    import openpyxl
    sheet = openpyxl.load_workbook(path).active
    rows = [["" if v is None else str(v) for v in row] for row in sheet.iter_rows(values_only=True)]
for row in rows:
    print("|".join(row))
