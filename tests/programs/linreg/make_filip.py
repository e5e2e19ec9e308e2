# Writes filip_powers.csv, filip.qpf and filip.expected: Filip's degree-10 polynomial with
# the powers of x stored as the doubles math.pow gives, the exact least-squares solution of
# those stored values (rational arithmetic), and a program that counts LINREG's agreeing
# digits: at least 9 against the exact solution of the data as stored, at least 7 against
# the certified values (the rounding of the stored powers alone moves them by 1e-8).
# Run from this folder with /usr/bin/python3; argument: the folder of the certified files.
import csv
import json
import math
import sys
from fractions import Fraction

folder = sys.argv[1] if len(sys.argv) > 1 else "../../../../shared/data/nist/linear"
rows = list(csv.reader(open(folder + "/Filip.csv")))[1:]
certified = json.load(open(folder + "/Filip.certified.json"))
n = 11
powers = [[math.pow(float(r[1]), j) for j in range(n)] for r in rows]
with open("filip_powers.csv", "w") as out:
    out.write("Y," + ",".join("X%d" % j for j in range(1, n)) + "\n")
    for r, p in zip(rows, powers):
        out.write(r[0] + "," + ",".join("%.17g" % v for v in p[1:]) + "\n")

y = [Fraction(r[0]) for r in rows]
x = [[Fraction(v) for v in p] for p in powers]
m = len(y)
w = [[sum(x[t][i] * x[t][j] for t in range(m)) for j in range(n)] + [Fraction(int(i == j)) for j in range(n)]
     + [sum(x[t][i] * y[t] for t in range(m))] for i in range(n)]
for c in range(n):
    w[c] = [v / w[c][c] for v in w[c]]
    for r in range(n):
        if r != c and w[r][c] != 0:
            f = w[r][c]
            w[r] = [a - f * b for a, b in zip(w[r], w[c])]
b = [w[i][-1] for i in range(n)]
rss = sum((y[t] - sum(x[t][j] * b[j] for j in range(n))) ** 2 for t in range(m))
s2 = rss / (m - n)
exact = [(float(b[j]), math.sqrt(s2 * w[j][n + j])) for j in range(n)]

lines = [
    "* Filip's degree-10 polynomial: X'X fails the Cholesky pivot test, so LINREG solves it by",
    "* QR and keeps every power. Digits agreeing with the exact solution of the stored data",
    "* (at least 9) and with the certified values (at least 7); made by make_filip.py.",
    "OPEN DATA filip_powers.csv",
    "DATA(FORMAT=CSV,ORG=COL) / Y " + " ".join("X%d" % j for j in range(1, n)),
    "LINREG(NOPRINT) Y",
    "# CONSTANT " + " ".join("X%d" % j for j in range(1, n)),
    "DISPLAY %NREG %NDF",
]
expected = ["11 71"]


def digits(value, reference, need):
    return "%%IF(ABS(%s - %.17g) <= %.1e * %.17g, 1, 0)" % (value, reference, 10.0 ** -need, abs(reference))


for j in range(n):
    p = certified["parameters"][j]
    lines.append("DISPLAY %d %s %s %s %s" % (
        j + 1, digits("%%BETA(%d)" % (j + 1), exact[j][0], 9), digits("%%STDERRS(%d)" % (j + 1), exact[j][1], 9),
        digits("%%BETA(%d)" % (j + 1), float(p["estimate"]), 7),
        digits("%%STDERRS(%d)" % (j + 1), float(p["standard_deviation"]), 7)))
    expected.append("%d 1 1 1 1" % (j + 1))
open("filip.qpf", "w").write("\n".join(lines) + "\n")
open("filip.expected", "w").write("\n".join(expected) + "\n")
