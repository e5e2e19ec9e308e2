# Fixtures for vcv_pieces.qpf: the centred and raw second moments of A, B{1} and C over
# entries 2..100000 (A missing at 40000), summed exactly in rationals from the doubles the
# program's formulas give, and the bound 1e-13 sqrt(v_ii v_jj) of each element.
import math
from fractions import Fraction

rows = []
for t in range(2, 100001):
    if t == 40000:
        continue
    a = math.sin(0.7 * t) * 100.0 + 50.0
    b = math.cos(0.013 * (t - 1) * (t - 1)) - 0.25
    c = 1000.0 + 0.5 * t
    rows.append([Fraction(a), Fraction(b), Fraction(c)])
n = len(rows)
means = [sum(r[i] for r in rows) / n for i in range(3)]


def moments(centre):
    m = {}
    for i, j in ((0, 0), (1, 0), (2, 1), (2, 2)):
        m[i, j] = sum((r[i] - centre[i]) * (r[j] - centre[j]) for r in rows) / n
    return m


for name, centre in (("C", means), ("R", [0, 0, 0])):
    m = moments(centre)
    full = {k: float(v) for k, v in m.items()}
    v11 = float(sum((r[0] - centre[0]) ** 2 for r in rows) / n)
    v22 = float(sum((r[1] - centre[1]) ** 2 for r in rows) / n)
    v33 = full[2, 2]
    bounds = {(0, 0): v11, (1, 0): math.sqrt(v11 * v22), (2, 1): math.sqrt(v22 * v33), (2, 2): v33}
    print("COMPUTE %s11=%r, %s21=%r, %s32=%r, %s33=%r" % (name, full[0, 0], name, full[1, 0], name, full[2, 1], name, full[2, 2]))
    print("COMPUTE S11=%r, S21=%r, S32=%r, S33=%r" % tuple(1e-13 * bounds[k] for k in ((0, 0), (1, 0), (2, 1), (2, 2))))
print("rows", n)
