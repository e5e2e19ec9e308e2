#!/usr/bin/python3
"""Reference values for longley_tests.qpf: Wald tests, linear combinations, the delta
method, tail probabilities and restricted least squares on the Longley data, from the
closed forms in 50-digit arithmetic (mpmath; the data are ill-conditioned, so double
precision would not give ten digits). Tail probabilities from scipy.
Run: /usr/bin/python3 make_longley_tests.py"""
import mpmath as mp
from scipy import stats

mp.mp.dps = 50
rows = [line.strip().split(",") for line in open("longley.csv")][1:]
y = mp.matrix([mp.mpf(r[0]) for r in rows])
X = mp.matrix([[1] + [mp.mpf(v) for v in r[1:]] for r in rows])
T, K = X.rows, X.cols
XtXi = (X.T * X) ** -1
b = XtXi * X.T * y
e = y - X * b
ndf = T - K
s2 = (e.T * e)[0] / ndf
V = s2 * XtXi


def wald(R, r):
    R = mp.matrix(R)
    c = R * b - mp.matrix(r)
    W = (c.T * (R * V * R.T) ** -1 * c)[0]
    return W / R.rows, c


def fl(x):
    return float(x)


out = []
F, c = wald([[0, 1, 0, 0, 0, 0, 0], [0, 0, 1, 0, 0, 0, 0]], [0, 0])
out.append(("test23", F, stats.f.sf(fl(F), 2, ndf)))
F, c = wald([[0, 0, 0, 1, 0, 0, 0]], [-0.02])
out.append(("test4", mp.sign(c[0]) * mp.sqrt(F), stats.f.sf(fl(F), 1, ndf)))
out.append(("test4F", F))
F, c = wald([[0, 0, 0, 0, 1, 0, 0], [0, 0, 0, 0, 0, 1, 0]], [0, 0])
out.append(("exclude45", F, stats.f.sf(fl(F), 2, ndf)))
g = mp.matrix([0, 1, 1, 0, 0, 0, 0])
val = (g.T * b)[0]
se = mp.sqrt((g.T * V * g)[0])
out.append(("sumlc", val, se, val / se, 2 * stats.t.sf(abs(fl(val / se)), ndf)))
# f = b(6)/b(7), the gradient by hand.
f = b[5] / b[6]
g = mp.matrix([0, 0, 0, 0, 0, 1 / b[6], -b[5] / b[6] ** 2])
se = mp.sqrt((g.T * V * g)[0])
out.append(("sumfn", f, se, f / se, 2 * stats.t.sf(abs(fl(f / se)), ndf)))
out.append(("cdff", stats.f.sf(2.5, 3, 10)))
out.append(("cdft", 2 * stats.t.sf(1.7, 12)))
out.append(("cdfc", stats.chi2.sf(5.3, 2)))
out.append(("cdfn", 2 * stats.norm.sf(1.96)))
# MRESTRICT: b(4) = b(5) and b(7) = 1900.
R = [[0, 0, 0, 1, -1, 0, 0], [0, 0, 0, 0, 0, 0, 1]]
F, c = wald(R, [0, 1900])
out.append(("mrestrict", F, stats.f.sf(fl(F), 2, ndf)))
# RESTRICT(CREATE): b(2) + b(3) = 0 and b(4) = -0.02.
R = mp.matrix([[0, 1, 1, 0, 0, 0, 0], [0, 0, 0, 1, 0, 0, 0]])
r = mp.matrix([0, mp.mpf("-0.02")])
F, c = wald(R, r)
out.append(("restrict", F, stats.f.sf(fl(F), 2, ndf)))
A = R * XtXi * R.T
bs = b - XtXi * R.T * A ** -1 * (R * b - r)
es = y - X * bs
s2s = (es.T * es)[0] / (T - K + 2)
Vs = s2s * (XtXi - XtXi * R.T * A ** -1 * R * XtXi)
with open("longley_reference.txt", "w") as fh:
    for row in out:
        fh.write(row[0] + " " + " ".join(mp.nstr(v, 17) if isinstance(v, mp.mpf) else "%.17g" % v for v in row[1:]) + "\n")
    fh.write("bstar " + " ".join(mp.nstr(bs[i], 17) for i in range(K)) + "\n")
    fh.write("sestar " + " ".join(mp.nstr(mp.sqrt(Vs[i, i]), 17) for i in range(K)) + "\n")
    fh.write("v37star " + mp.nstr(Vs[2, 6], 17) + "\n")
for row in open("longley_reference.txt"):
    print(row, end="")
