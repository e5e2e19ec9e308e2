# Writes longley_hc0.qpf and longley_hc0.expected: the heteroscedasticity-consistent (HC0)
# standard errors of Longley's regression computed exactly in rational arithmetic, and a
# program that counts the digits LINREG(ROBUST) agrees with them (at least 11 each).
# Run from this folder with /usr/bin/python3.
import csv
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 40
rows = list(csv.reader(open("longley.csv")))[1:]
y = [Fraction(r[0]) for r in rows]
x = [[Fraction(1)] + [Fraction(v) for v in r[1:]] for r in rows]
n, k = len(y), len(x[0])


def inverse(a):
    m = len(a)
    w = [row[:] + [Fraction(int(i == j)) for j in range(m)] for i, row in enumerate(a)]
    for c in range(m):
        p = next(r for r in range(c, m) if w[r][c] != 0)
        w[c], w[p] = w[p], w[c]
        w[c] = [v / w[c][c] for v in w[c]]
        for r in range(m):
            if r != c and w[r][c] != 0:
                f = w[r][c]
                w[r] = [a1 - f * b1 for a1, b1 in zip(w[r], w[c])]
    return [row[m:] for row in w]


xx = inverse([[sum(x[t][i] * x[t][j] for t in range(n)) for j in range(k)] for i in range(k)])
xy = [sum(x[t][j] * y[t] for t in range(n)) for j in range(k)]
b = [sum(xx[i][j] * xy[j] for j in range(k)) for i in range(k)]
u = [y[t] - sum(x[t][j] * b[j] for j in range(k)) for t in range(n)]
meat = [[sum(u[t] ** 2 * x[t][i] * x[t][j] for t in range(n)) for j in range(k)] for i in range(k)]
half = [[sum(xx[i][l] * meat[l][j] for l in range(k)) for j in range(k)] for i in range(k)]
se = []
for i in range(k):
    v = sum(half[i][l] * xx[l][i] for l in range(k))
    se.append((Decimal(v.numerator) / Decimal(v.denominator)).sqrt())

lines = [
    "* Longley's regression with heteroscedasticity-consistent standard errors, against the",
    "* exact values (rational arithmetic, make_longley_hc0.py): the digits each standard",
    "* error agrees in, -log10(|value - exact| / exact), must be at least 11.",
    "OPEN DATA longley.csv",
    "DATA(FORMAT=CSV,ORG=COL) / Y X1 X2 X3 X4 X5 X6",
    "LINREG(ROBUST,NOPRINT) Y",
    "# CONSTANT X1 X2 X3 X4 X5 X6",
]
for i, s in enumerate(se, 1):
    exact = format(s, ".19e")
    lines.append("COMPUTE e = ABS(%%STDERRS(%d) - %s) / %s" % (i, exact, exact))
    lines.append("DISPLAY %d %%IF(e == 0.0, 1, %%IF(-LOG(e) / LOG(10.0) >= 11.0, 1, 0))" % i)
open("longley_hc0.qpf", "w").write("\n".join(lines) + "\n")
for i, s in enumerate(se, 1):
    print(i, s)
