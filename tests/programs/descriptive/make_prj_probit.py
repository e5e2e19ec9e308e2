# Fixture for prj_probit.qpf: the probit estimate of Y on 1, X1, X2 (the program's own
# formulas for T = 1..40) by Newton's method, and at entries 3 and 29 the probit density,
# distribution function, inverse Mills ratio, its derivative and weight; with fixed
# coefficients the logit and extreme-value outputs; at the regressor means the probit CDF.
# Run with /usr/bin/python3.
import numpy as np
from scipy.stats import norm

t = np.arange(1, 41, dtype=float)
x1, x2 = np.sin(1.1 * t) + 0.05 * t, np.cos(0.6 * t)
y = (0.3 + x1 - 0.8 * x2 + 1.2 * np.sin(3.7 * t) > 0).astype(float)
X = np.column_stack([np.ones(40), x1, x2])
b = np.zeros(3)
for _ in range(50):
    w = X @ b
    q = 2 * y - 1
    lam = q * norm.pdf(q * w) / norm.cdf(q * w)
    g = X.T @ lam
    h = -(X * (lam * (lam + w))[:, None]).T @ X
    b -= np.linalg.solve(h, g)
print("COMPUTE B = ||" + ",".join("%.17g" % v for v in b) + "||")
for e in (3, 29):
    w = X[e - 1] @ b
    lam = norm.pdf(w) / norm.cdf(w)
    print(f"COMPUTE P{e} = ||" + ",".join("%.17g" % v for v in
          [w, norm.pdf(w), norm.cdf(w), lam, -(lam + w) * lam, lam / (1 - norm.cdf(w))]) + "||")
c = np.array([0.5, -1.0, 2.0])
w = X[2] @ c
F = 1 / (1 + np.exp(-w))
print("COMPUTE L3 = ||" + ",".join("%.17g" % v for v in [F, F * (1 - F), 1 - F, -F * (1 - F)]) + "||")
ey = np.exp(w)
F, f = 1 - np.exp(-ey), ey * np.exp(-ey)
m = f / F
print("COMPUTE E3 = ||" + ",".join("%.17g" % v for v in [F, f, m, (1 - ey) * m - m * m, ey / F]) + "||")
xbar = X.mean(0)
print("COMPUTE MEANCDF = %.17g" % norm.cdf(xbar @ b))
