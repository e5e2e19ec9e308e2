# Fixture for prj_linreg.qpf: least squares of Y on 1, X1, X2 (the program's own formulas for
# T = 1..30), the prediction standard errors s*sqrt(1 + x'(X'X)^-1 x) at entries 1, 17 and
# 30, and the logit and probit outputs at the index of entry 5.
import numpy as np
from scipy.stats import norm

t = np.arange(1, 31, dtype=float)
x1, x2 = np.sin(t) + 0.1 * t, np.cos(2 * t)
y = 1 + 2 * x1 - x2 + 0.3 * np.sin(7 * t)
X = np.column_stack([np.ones(30), x1, x2])
b, *_ = np.linalg.lstsq(X, y, rcond=None)
e = y - X @ b
s2 = e @ e / (30 - 3)
xtxi = np.linalg.inv(X.T @ X)
se = np.sqrt(s2 * (1 + np.einsum("ij,jk,ik->i", X, xtxi, X)))
w = X[4] @ b
F = 1 / (1 + np.exp(-w))
print("COMPUTE SE1=%.17g, SE17=%.17g, SE30=%.17g" % (se[0], se[16], se[29]))
print("COMPUTE LCDF5=%.17g, LDEN5=%.17g, PCDF5=%.17g, PMILLS5=%.17g" % (F, F * (1 - F), norm.cdf(w), norm.pdf(w) / norm.cdf(w)))
