# Data and reference residuals of transfer.qpf: an input X through a rational transfer
# function (numerator lags 0 and 1, denominator lag 1, shift 2) plus ARMA(1,1) noise; the
# conditional residuals at fixed coefficients by the recursion written out here.
import numpy as np

rng = np.random.default_rng(4401)
n = 120
x = rng.standard_normal(n).cumsum() * 0.2 + rng.standard_normal(n)
y = rng.standard_normal(n)
for t in range(3, n):
    y[t] += 0.8 * x[t - 2] + 0.3 * x[t - 3] + 0.4 * y[t - 1]
phi, theta, w0, w1, delta = 0.35, 0.25, 0.7, 0.2, 0.45
# Entries are 1-based: value of entry t is a[t - 1]. Estimation range 5..n (presample 1,
# input lags 2 and 2 + 1 + 1); the input's own range 1..n - 2.
start, first, last = 5, 1, n - 2
v = {}
v[first] = x[first - 1] / (1 + delta * delta)
v[first - 1] = -delta * v[first]
for t in range(first + 1, last + 1):
    v[t] = x[t - 1] + delta * v[t - 1]
u = {t: y[t - 1] - w0 * v[t - 2] - w1 * v[t - 3] for t in range(start - 1, n + 1)}
e = {start - 1: 0.0}
for t in range(start, n + 1):
    e[t] = u[t] - phi * u[t - 1] - theta * e[t - 1]
with open("transfer.csv", "w") as f:
    f.write("Y,X,E\n")
    for t in range(1, n + 1):
        f.write("%.17g,%.17g,%.17g\n" % (y[t - 1], x[t - 1], e.get(t, 0.0) if t >= start else 0.0))
