#!/usr/bin/python3
"""Data and reference values for sweep.qpf: two targets on a constant and one regressor
(seeded), multivariate least squares over the whole sample and within three groups,
averaged by observation counts and simply, computed directly with numpy.
Run: /usr/bin/python3 make_sweep.py"""
import numpy as np

rng = np.random.default_rng(207)
T = 30
g = np.repeat([3.0, 1.0, 2.0], [8, 12, 10])
x = rng.normal(size=T)
X = np.column_stack([np.ones(T), x])
Y = np.column_stack([1 + 0.5 * x + g * 0.2 + rng.normal(size=T), -1 + 2 * x + rng.normal(size=T)])
with open("sweep_data.csv", "w") as fh:
    fh.write("y1,y2,x,g\n")
    for t in range(T):
        fh.write("%.17g,%.17g,%.17g,%g\n" % (Y[t, 0], Y[t, 1], x[t], g[t]))


def ols(rows):
    Xg, Yg = X[rows], Y[rows]
    inv = np.linalg.inv(Xg.T @ Xg)
    B = inv @ Xg.T @ Yg
    E = Yg - Xg @ B
    return B, E.T @ E, inv, len(rows)


def show(name, values):
    print(name, " ".join("%.17g" % v for v in np.ravel(values, order="F")))


B, EE, inv, n = ols(np.arange(T))
S = EE / T
show("pooled B", B)
show("pooled Sigma", S)
show("pooled se", np.sqrt(np.diag(np.kron(S, inv))))
show("pooled logl", [-T / 2 * np.log(np.linalg.det(S)) - T * 2 * 1.4189385332046727])
parts = [ols(np.flatnonzero(g == v)) for v in (1.0, 2.0, 3.0)]
bc = sum(p[3] * p[0] for p in parts) / T
Sc = sum(p[1] for p in parts) / T
Xacc = sum(p[3] ** 2 * p[2] for p in parts)
show("count B", bc)
show("count Sigma", Sc)
show("count se", np.sqrt(np.diag(np.kron(Sc, Xacc) / T ** 2)))
bs = sum(p[0] for p in parts) / 3
Ss = sum(p[1] / p[3] for p in parts) / 3
show("simple B", bs)
show("simple Sigma", Ss)
show("group 2 B", parts[1][0])
# VARIANCES=HETERO by counts: V = sum T_g (E_g'E_g (x) (X_g'X_g)^-1) / T^2, and the
# log likelihood summed over the groups.
Vh = sum(p[3] * np.kron(p[1], p[2]) for p in parts) / T ** 2
show("hetero se", np.sqrt(np.diag(Vh)))
show("hetero logl", [sum(p[3] * 2 / 2 * (np.log(p[3]) - 2.8378770664093453) - p[3] / 2 * np.log(np.linalg.det(p[1]))
                         for p in parts)])
