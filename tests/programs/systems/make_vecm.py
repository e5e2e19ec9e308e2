#!/usr/bin/python3
"""Data and references of vecm.qpf: an error-correction system with the given
cointegrating equation Y1 = 0.8 Y2.

vecm.csv: Y1, Y2 (entries 1..300) of a seeded cointegrated pair.
vecm_ref.csv: numpy least squares of each first difference on D_Y1{1}, D_Y2{1}, the
constant and 0.8 Y2(t-1) - Y1(t-1) over entries 3..300; columns B1, B2 (the coefficients
of the two equations) and PI (alpha beta' by columns, beta = (-1, 0.8)').
"""
import numpy as np

rng = np.random.default_rng(2027)
n, b = 300, 0.8
y2 = np.cumsum(rng.standard_normal(n))
u = np.zeros(n)
for t in range(1, n):
    u[t] = 0.5 * u[t - 1] + rng.standard_normal()
y1 = b * y2 + u
np.savetxt("vecm.csv", np.column_stack([y1, y2]), fmt="%.17g", delimiter=",", header="Y1,Y2", comments="")
d1, d2 = np.diff(y1, prepend=np.nan), np.diff(y2, prepend=np.nan)
t = np.arange(2, n)
X = np.column_stack([d1[t - 1], d2[t - 1], np.ones(len(t)), b * y2[t - 1] - y1[t - 1]])
B = np.column_stack([np.linalg.lstsq(X, d[t], rcond=None)[0] for d in (d1, d2)])
alpha = B[3, :].reshape(2, 1)
beta = np.array([[-1.0], [b]])
pi = (alpha @ beta.T).flatten(order="F")
ref = np.zeros((4, 3))
ref[:, 0], ref[:, 1], ref[:, 2] = B[:, 0], B[:, 1], pi
np.savetxt("vecm_ref.csv", ref, fmt="%.17g", delimiter=",", header="B1,B2,PI", comments="")
