#!/usr/bin/python3
"""Data and reference values of var_prior.qpf: mixed estimation of a VAR(4) under a prior.

var4.csv: Y1, Y2, Y3 of a seeded 3-variable VAR(2) with a constant (entries 1..200).
var4_prior.csv: columns of references, each flattened column-major (element (i, j) of an
r-row matrix at (j-1) r + i), padded with zeros to 169 rows:
  XX (13 x 13), then for the default prior and for TYPE=GEN, LAGTYPE=GEOMETRIC, DECAY=0.5,
  MEAN=0.9 with the weights W below: P (14 x 3), coefficients (13 x 3) and the coefficient
  covariance V^-1 of equations 1, 2 and 3 (13 x 13 each).
The Theil-Goldberger solution per equation j: V = X'X + diag(P(k, j)^2), r = X'y_j with the
own first lag's dummy observation added, b = V^-1 r. P(k, j) = s(m) / f with f = g(lag)
w(m, j) tightness, s the standard errors (divisor T) of univariate regressions on own lags
and the constant; P(a, j) = s(j) mean / (tightness w(j, j)).
"""
import numpy as np

rng = np.random.default_rng(777)
n, T0 = 200, 3
a1 = np.array([[0.6, 0.1, 0.0], [0.2, 0.3, -0.1], [0.0, 0.15, 0.5]])
a2 = np.array([[-0.2, 0.05, 0.1], [0.1, 0.15, 0.0], [0.05, -0.1, 0.2]])
c = np.array([0.3, -0.1, 0.2])
v = np.zeros((n, 3))
for t in range(2, n):
    v[t] = c + a1 @ v[t - 1] + a2 @ v[t - 2] + rng.standard_normal(3)
np.savetxt("var4.csv", v, fmt="%.17g", delimiter=",", header="Y1,Y2,Y3", comments="")

L = 4
rows = range(L, n)
X = np.column_stack([v[[t - l for t in rows], m] for m in range(3) for l in range(1, L + 1)] + [np.ones(n - L)])
Y = v[L:]
a = X.shape[1]
XX = X.T @ X
Tobs = n - L

scales = []
for j in range(3):
    cols = list(range(j * L, j * L + L)) + [a - 1]
    Z = X[:, cols]
    e = Y[:, j] - Z @ np.linalg.lstsq(Z, Y[:, j], rcond=None)[0]
    scales.append(np.sqrt(e @ e / Tobs))


def solve(W, tight, g, means):
    P = np.zeros((a + 1, 3))
    for j in range(3):
        for m in range(3):
            for k in range(L):
                f = g[k] * W[m, j] * tight
                P[m * L + k, j] = (1 / f if f != 0 else 0) * scales[m]
        P[a, j] = means[j] / (tight * W[j, j]) * scales[j]
    B = np.zeros((a, 3))
    covs = []
    for j in range(3):
        V = XX + np.diag(P[:a, j] ** 2)
        r = X.T @ Y[:, j]
        r[j * L] += P[j * L, j] * P[a, j]
        Vi = np.linalg.inv(V)
        B[:, j] = Vi @ r
        covs.append(Vi)
    return P, B, covs


def flat(m):
    out = np.zeros(169)
    f = np.asarray(m).flatten(order="F")
    out[: len(f)] = f
    return out


ones = np.ones((3, 3))
P1, B1, C1 = solve(ones, 0.2, [1.0] * L, [1.0] * 3)
# MAT: row = equation, column = variable; w(m, j) = MAT(j, m).
mat = np.array([[1.0, 0.5, 0.3], [0.4, 1.0, 0.6], [0.2, 0.7, 1.0]])
P2, B2, C2 = solve(mat.T, 0.2, [0.5 ** (l - 1) for l in range(1, L + 1)], [0.9] * 3)
cols = [flat(XX), flat(P1), flat(B1)] + [flat(c) for c in C1] + [flat(P2), flat(B2)] + [flat(c) for c in C2]
names = "XX,P1,B1,V11,V12,V13,P2,B2,V21,V22,V23"
np.savetxt("var4_prior.csv", np.column_stack(cols), fmt="%.17g", delimiter=",", header=names, comments="")
