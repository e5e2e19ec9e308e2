# Reads the files round_trip.qpf made by COPY with pandas and checks that every value is
# the double the program computed, bit for bit (the same expressions, evaluated here), and
# that a given picture was used as it stands. Run with /usr/bin/python3 in the run's folder.
import sys

import pandas as pd

x = [1.2345678901e-9, 3.3e-5, 1 / 3.0, 0.1 + 0.2, -1.0e300, 2.0 ** 0.5,
     123456789.123456789, -4.9e-320]
y = [t * 1.0e-7 / 3.0 for t in range(1, 9)]
read = {
    "CSV": pd.read_csv("rt.csv", float_precision="round_trip"),
    "PRN": pd.read_csv("rt.prn", sep=r"\s+", float_precision="round_trip"),
    "TSD": pd.read_csv("rt.tsd", sep="\t", float_precision="round_trip"),
}
free = pd.read_csv("rt.txt", sep=r"\s+", header=None, float_precision="round_trip")
free_values = [v for v in free.to_numpy().ravel() if v == v]  # the short lines hold NaN
read["FREE"] = pd.DataFrame({"X": free_values[:8], "Y": free_values[8:]})
failed = False
for name, frame in read.items():
    for column, expected in (("X", x), ("Y", y)):
        got = [float(v) for v in frame[column]]
        if got != expected:
            print(f"{name} {column}: {got!r} is not {expected!r}")
            failed = True
pictured = open("rt_pic.csv").read().split()
if pictured[:4] != ['"X0"', "0.000", "0.000", "0.333"]:
    print(f"the picture was not used: {pictured[:4]!r}")
    failed = True
sys.exit(1 if failed else 0)
