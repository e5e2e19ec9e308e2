# Reference values of pls.qpf: ridge coefficients (X'X + lambda W^2)^-1 X'y, and on an
# orthonormal design the lasso's soft-thresholding of X'y at lambda w_i / 2.
# Run with /usr/bin/python3.
import numpy as np

t = np.arange(1, 31, dtype=float)
x1, x2 = np.sin(t), np.cos(0.7 * t) + 0.1 * t
y = 1.0 + 2.0 * x1 - 0.5 * x2 + 0.3 * np.sin(3.1 * t)
X = np.column_stack([np.ones(30), x1, x2])
w = np.array([0.0, 1.0, 2.0])
beta = np.linalg.solve(X.T @ X + 4.0 * np.diag(w**2), X.T @ y)
print("RIDGE", ",".join(repr(v) for v in beta))
# Orthonormal columns: the first two of a 4 x 4 Hadamard matrix divided by 2, entries 1-4.
q = np.array([[1, 1], [1, -1], [1, 1], [1, -1]]) / 2.0
yq = np.array([3.0, -1.0, 2.0, 0.5])
xy = q.T @ yq
lam = 1.5
print("LASSO", ",".join(repr(np.sign(v) * max(abs(v) - lam / 2, 0.0)) for v in xy))
# From the stored moment matrix: plain sums (the same ridge fit), centred sums (ridge on
# the centred data, intercept from the means) and correlations (ridge on the standardised
# data, coefficients scaled back).
xc, yc = np.column_stack([x1, x2]) - [x1.mean(), x2.mean()], y - y.mean()
b = np.linalg.solve(xc.T @ xc + 4.0 * np.eye(2), xc.T @ yc)
print("CENTRED", ",".join(repr(v) for v in [*b, y.mean() - b @ [x1.mean(), x2.mean()]]))
sx, sy = np.sqrt((xc**2).sum(0)), np.sqrt((yc**2).sum())
r = (xc / sx).T @ (xc / sx)
b = np.linalg.solve(r + 0.5 * np.eye(2), (xc / sx).T @ (yc / sy)) * sy / sx
print("CORRELATION", ",".join(repr(v) for v in [*b, y.mean() - b @ [x1.mean(), x2.mean()]]))
