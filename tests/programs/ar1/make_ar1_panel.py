#!/usr/bin/python3
"""Seeded panel data (6 individuals of 25 periods, AR(1) errors with a RHO of its own in
each individual) and AR1 on a panel calendar computed in numpy:
  het     one RHO per individual from the least-squares residuals (first period of every
          individual dropped), then least squares on the data quasi-differenced within each
          individual with its own RHO;
  hilu    one RHO for all: the sum of squares of the differenced data (first periods dropped)
          minimised over RHO;
  search  one RHO for all: the exact likelihood, each individual's first period kept and
          scaled by sqrt(1 - RHO^2)."""
import os
import numpy as np
from scipy.optimize import minimize_scalar

here = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(here, 'ar1_panel.csv')
rng = np.random.default_rng(20261219 + 1)
N, T = 6, 25
rhos = [0.2, 0.5, 0.8, -0.3, 0.6, 0.1]
x = rng.normal(0, 1, N * T)
u = np.zeros(N * T)
for i in range(N):
    e = rng.normal(0, 1, T)
    u[i * T] = e[0] / np.sqrt(1 - rhos[i] ** 2)
    for t in range(1, T):
        u[i * T + t] = rhos[i] * u[i * T + t - 1] + e[t]
y = 1 + 2 * x + u
np.savetxt(path, np.column_stack([y, x]), delimiter=',', header='y,x', comments='', fmt='%.17g')
y, x = np.loadtxt(path, delimiter=',', skiprows=1, unpack=True)
X = np.column_stack([np.ones(N * T), x])
first = np.arange(N * T) % T == 0


def transform(r, keep):
    r = np.broadcast_to(r, (N * T,))
    Xs, ys = X.copy(), y.copy()
    Xs[1:] -= r[1:, None] * X[:-1]
    ys[1:] -= r[1:] * y[:-1]
    h = np.sqrt(1 - r ** 2)
    Xs[first], ys[first] = h[first, None] * X[first], h[first] * y[first]
    rows = np.ones(N * T, bool) if keep else ~first
    return Xs[rows], ys[rows]


def fit(r, keep):
    Xs, ys = transform(r, keep)
    b = np.linalg.lstsq(Xs, ys, rcond=None)[0]
    return b, ys - Xs @ b


b0, _ = fit(0.0, False)
e = y - X @ b0
rho_i = np.array([(e[i * T + 1:(i + 1) * T] @ e[i * T:(i + 1) * T - 1]) / (e[i * T:(i + 1) * T - 1] @ e[i * T:(i + 1) * T - 1])
                  for i in range(N)])
b, d = fit(np.repeat(rho_i, T), False)
print('het beta %.17g %.17g rss %.17g' % (b[0], b[1], d @ d))
print('het rho ' + ' '.join('%.17g' % v for v in rho_i))

r = minimize_scalar(lambda r: fit(r, False)[1] @ fit(r, False)[1], bounds=(-0.99, 0.99), method='bounded',
                    options={'xatol': 1e-13}).x
b, d = fit(r, False)
print('hilu beta %.17g %.17g rho %.17g' % (b[0], b[1], r))


def negll(r):
    d = fit(r, True)[1]
    n = len(d)
    return 0.5 * (n * np.log(d @ d / n) - N * np.log(1 - r * r)) + 0.5 * (1 + np.log(2 * np.pi)) * n


r = minimize_scalar(negll, bounds=(-0.99, 0.99), method='bounded', options={'xatol': 1e-13}).x
b, d = fit(r, True)
print('search beta %.17g %.17g rho %.17g logl %.17g' % (b[0], b[1], r, -negll(r)))
