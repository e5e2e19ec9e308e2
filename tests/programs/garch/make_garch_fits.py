#!/usr/bin/python3
# Maximum-likelihood GARCH fits of the DM/pound returns with scipy, for the programs here:
# h and u^2 start at S, the mean square of the residuals about the sample mean (fixed
# during the estimation). Prints the estimates and log likelihoods of the normal, Student t
# (variance h), GED (scipy gennorm with beta = 2/shape and variance h) and GJR forms.
# Run: /usr/bin/python3 make_garch_fits.py
import numpy as np
from scipy import optimize, special, stats

y = np.loadtxt("dem2gbp.csv", skiprows=1)
S = np.mean((y - y.mean()) ** 2)


def variances(mu, c, a, b, d=0.0):
    u = y - mu
    h = np.empty(len(y))
    hp, up, vp = S, S, S / 2
    for t in range(len(y)):
        h[t] = c + a * up + b * hp + d * vp
        hp, up = h[t], u[t] ** 2
        vp = up if u[t] < 0 else 0.0
    return u, h


def normal(th):
    u, h = variances(*th[:4])
    return -0.5 * np.log(2 * np.pi) - 0.5 * (np.log(h) + u * u / h)


def student(th):
    u, h = variances(*th[:4])
    nu = th[4]
    scale = np.sqrt(h * (nu - 2) / nu)
    return stats.t.logpdf(u / scale, nu) - np.log(scale)


def ged(th):
    u, h = variances(*th[:4])
    beta = 2 / th[4]
    scale = np.sqrt(h * special.gamma(1 / beta) / special.gamma(3 / beta))
    return stats.gennorm.logpdf(u / scale, beta) - np.log(scale)


def gjr(th):
    u, h = variances(*th)
    return -0.5 * np.log(2 * np.pi) - 0.5 * (np.log(h) + u * u / h)


def objective(f, th):
    with np.errstate(all="ignore"):
        v = -f(th).sum()
    return v if np.isfinite(v) else 1e10


def fit(f, start):
    r = optimize.minimize(lambda th: objective(f, th), start, method="Nelder-Mead",
                          options={"xatol": 1e-10, "fatol": 1e-12, "maxiter": 40000, "maxfev": 40000})
    r = optimize.minimize(lambda th: objective(f, th), r.x, method="BFGS", options={"gtol": 1e-8})
    return r.x, -r.fun


base = [y.mean(), 0.5 * S, 0.05, 0.45]
for name, f, start in [("NORMAL", normal, base), ("T", student, base + [5.0]), ("GED", ged, base + [1.0]),
                       ("GJR", gjr, base + [0.02])]:
    x, ll = fit(f, start)
    print(name, " ".join("%.9f" % v for v in x), "%.8f" % ll)

# An AR(1) mean (constant and R{1}, from the second entry), S from the least-squares
# residuals, for garch_regressors.qpf.
yy, x1 = y[1:], y[:-1]
X = np.column_stack([np.ones(len(yy)), x1])
beta = np.linalg.lstsq(X, yy, rcond=None)[0]
S1 = np.mean((yy - X @ beta) ** 2)


def ar1(th):
    b0, b1, c, a, b = th
    u = yy - b0 - b1 * x1
    hp, up = S1, S1
    out = np.empty(len(yy))
    for t in range(len(yy)):
        h = c + a * up + b * hp
        out[t] = -0.5 * np.log(2 * np.pi) - 0.5 * (np.log(h) + u[t] ** 2 / h)
        hp, up = h, u[t] ** 2
    return out


x, ll = fit(ar1, [beta[0], beta[1], 0.5 * S1, 0.05, 0.45])
print("AR1", " ".join("%.9f" % v for v in x), "%.8f" % ll)

# The dayskip dummy as a variance regressor: h(t) = C + A u^2(t-1) + B h(t-1) + V skip(t).
skip = np.loadtxt("dem2gbp_skip.csv", delimiter=",", skiprows=1)[:, 1]


def shifted(th):
    mu, c, a, b, v = th
    u = y - mu
    hp, up = S, S
    out = np.empty(len(y))
    for t in range(len(y)):
        h = c + a * up + b * hp + v * skip[t]
        out[t] = -0.5 * np.log(2 * np.pi) - 0.5 * (np.log(h) + u[t] ** 2 / h)
        hp, up = h, u[t] ** 2
    return out


x, ll = fit(shifted, base + [0.0])
print("XREG", " ".join("%.9f" % v for v in x), "%.8f" % ll)
