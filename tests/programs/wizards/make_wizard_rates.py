#!/usr/bin/env python3
"""Writes wizard_rates.csv: quarterly dates from 1990:1, X = i + 0.5 and Y = 100 + i."""
rows = ["DATE,X,Y"]
for i in range(8):
    rows.append("%d-%02d-01,%d.5,%d" % (1990 + i // 4, 1 + 3 * (i % 4), i, 100 + i))
open("wizard_rates.csv", "w").write("\n".join(rows) + "\n")
