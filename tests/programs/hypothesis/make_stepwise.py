#!/usr/bin/python3
"""Data for stepwise.qpf (seeded) and the selections STWISE must make, found by brute force:
every step refits least squares on the candidate sets and applies the F tests of the
stepwise, forward, backward and general-to-specific rules. Prints the stepping lines.
Run: /usr/bin/python3 make_stepwise.py"""
import numpy as np
from scipy import stats

rng = np.random.default_rng(205)
T = 50
X = rng.normal(size=(T, 6))
X[:, 4] = X[:, 1] + 0.3 * rng.normal(size=T)   # x5 close to x2
y = 1.0 + 0.8 * X[:, 0] + 0.25 * X[:, 1] - 0.6 * X[:, 3] + rng.normal(size=T)
names = ["CONSTANT", "X1", "X2", "X3", "X4", "X5", "X6"]
cand = np.column_stack([np.ones(T), X])
with open("stepwise_data.csv", "w") as fh:
    fh.write("y,x1,x2,x3,x4,x5,x6\n")
    for t in range(T):
        fh.write(",".join("%.17g" % v for v in [y[t]] + list(X[t])) + "\n")


def rss(in_set):
    if not in_set:
        return y @ y
    Z = cand[:, sorted(in_set)]
    b = np.linalg.lstsq(Z, y, rcond=None)[0]
    e = y - Z @ b
    return e @ e


def forward(in_set, sle, lines):
    out = [k for k in range(len(names)) if k not in in_set]
    if not out:
        return False
    base = rss(in_set)
    red = [(base - rss(in_set | {k}), -k) for k in out]
    r, k = max(red)
    k = -k
    if r <= 0:
        return False
    df = T - len(in_set) - 1
    if df <= 0:
        return False
    ratio = base / r - 1
    p = stats.f.sf(df / ratio, 1, df) if ratio > 1e-12 else 0.0
    if p >= sle:
        return False
    in_set.add(k)
    lines.append(" Stepping %3.3s with P=%9.6f Variable %s" % ("In", p, names[k]))
    return True


def drop_p(in_set, k):
    u = T - len(in_set)
    base = rss(in_set)
    return stats.f.sf(u * (rss(in_set - {k}) - base) / base, 1, u)


def backward(in_set, forced, sls, lines):
    while True:
        cands = [k for k in sorted(in_set) if k >= forced]
        if not cands:
            return
        inc = [(rss(in_set - {k}) - rss(in_set), k) for k in cands]
        i, k = min(inc)
        p = drop_p(in_set, k)
        if p < sls:
            return
        in_set.discard(k)
        lines.append(" Stepping Out with P=%9.6f Variable %s" % (p, names[k]))


def gtos(in_set, forced, sls, lines):
    for k in range(len(names) - 1, forced - 1, -1):
        p = drop_p(in_set, k)
        if p < sls:
            return
        in_set.discard(k)
        lines.append(" Stepping Out with P=%9.6f Variable %s" % (p, names[k]))


runs = []
s, lines = {0}, []
while forward(s, 0.15, lines):
    backward(s, 1, 0.15, lines)
runs.append(("STEPWISE FORCE=1 SLENTER=0.15 SLSTAY=0.10", s, lines))
s, lines = {0}, []
while forward(s, 0.5, lines):
    pass
runs.append(("FORWARD FORCE=1 SLENTER=0.5", s, lines))
s, lines = set(range(7)), []
backward(s, 1, 0.05, lines)
runs.append(("BACKWARD FORCE=1 SLSTAY=0.05", s, lines))
s, lines = set(range(7)), []
gtos(s, 1, 0.05, lines)
runs.append(("GTOS FORCE=1 SLSTAY=0.05", s, lines))
for title, s, lines in runs:
    print(title, "->", " ".join(names[k] for k in sorted(s)))
    for line in lines:
        print(line)
