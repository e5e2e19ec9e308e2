#!/usr/bin/env python3
"""Reads a table copied as text with the csv module's tab dialect, quotes taken literally,
and compares it with the expected cells (a JSON list of rows)."""
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="latin-1") as f:
    rows = list(csv.reader(f, dialect="excel-tab", quoting=csv.QUOTE_NONE))
expected = json.load(open(sys.argv[2]))
# The writer leaves trailing blanks out; a blank cell is an empty field.
expected = [[cell.rstrip(" ") for cell in row] for row in expected]
if rows != expected:
    print("copied:  ", rows)
    print("expected:", expected)
    sys.exit(1)
print(f"copied text: {len(rows)} rows read back")
