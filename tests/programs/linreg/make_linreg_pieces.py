# Fixtures for linreg_pieces.qpf: Y on a constant, X1 and X2{1} over entries 2..100000
# (X1 missing at 40000), the least-squares coefficients, the sum of squared residuals and
# (X'X)^-1 solved exactly in rationals from the doubles the program's formulas give.
import math
from fractions import Fraction

rows, ys = [], []
for t in range(2, 100001):
    if t == 40000:
        continue
    x1 = math.sin(0.37 * t) * 10.0 + 3.0
    x2 = math.cos(1.3 * (t - 1))
    y = (1.0 + 0.5 * x1) - 2.0 * x2 + math.sin(5.1 * t)
    rows.append([Fraction(1), Fraction(x1), Fraction(x2)])
    ys.append(Fraction(y))
k = 3
xx = [[sum(r[i] * r[j] for r in rows) for j in range(k)] for i in range(k)]
xy = [sum(r[i] * y for r, y in zip(rows, ys)) for i in range(k)]


def solve(a, b):
    a = [row[:] + [v] for row, v in zip(a, b)]
    for c in range(k):
        for r in range(c + 1, k):
            f = a[r][c] / a[c][c]
            a[r] = [x - f * p for x, p in zip(a[r], a[c])]
    out = [Fraction(0)] * k
    for c in reversed(range(k)):
        out[c] = (a[c][k] - sum(a[c][j] * out[j] for j in range(c + 1, k))) / a[c][c]
    return out


b = solve(xx, xy)
rss = sum((y - sum(bi * ri for bi, ri in zip(b, r))) ** 2 for r, y in zip(rows, ys))
inverse = [solve(xx, [Fraction(int(i == j)) for i in range(k)]) for j in range(k)]
print("COMPUTE B1=%r, B2=%r, B3=%r, RSS=%r" % (float(b[0]), float(b[1]), float(b[2]), float(rss)))
print("COMPUTE V11=%r, V21=%r, V33=%r" % (float(inverse[0][0]), float(inverse[0][1]), float(inverse[2][2])))
print("rows", len(rows))
