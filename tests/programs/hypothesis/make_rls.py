#!/usr/bin/python3
"""Data and reference columns for rls.qpf: y on a constant and two regressors (seeded), the
recursive residuals and coefficient histories from least squares on expanding windows
(w_t = (y_t - x_t'b_{t-1}) / sqrt(1 + x_t'(X'X)^-1_{t-1} x_t)), their cumulated sum, and the
same with an initial block of 5 entries and in ascending order of x1, and with a discount
of 0.99 with its cumulated log likelihood. Run: /usr/bin/python3 make_rls.py"""
import numpy as np

rng = np.random.default_rng(3030)
T, k = 40, 3
X = np.column_stack([np.ones(T), rng.normal(size=T), rng.uniform(0, 4, size=T)])
y = X @ np.array([1.0, 0.5, -0.25]) + rng.normal(scale=0.7, size=T)


def recursive(k0, X=X, y=y):
    w = np.full(T, np.nan)
    b1 = np.full(T, np.nan)
    se2 = np.full(T, np.nan)
    for t in range(k0, T):
        Xp, yp = X[:t], y[:t]
        inv = np.linalg.inv(Xp.T @ Xp)
        bp = inv @ Xp.T @ yp
        w[t] = (y[t] - X[t] @ bp) / np.sqrt(1 + X[t] @ inv @ X[t])
    for t in range(k0 - 1, T):
        Xp, yp = X[: t + 1], y[: t + 1]
        inv = np.linalg.inv(Xp.T @ Xp)
        bp = inv @ Xp.T @ yp
        b1[t] = bp[1]
        df = t + 1 - k
        rss = np.sum((yp - Xp @ bp) ** 2)
        se2[t] = np.sqrt(rss / df * inv[1, 1]) if df > 0 else np.nan
    return w, b1, se2


w, b1, se2 = recursive(k)
w5, b15, se25 = recursive(5)
# ORD=x1: the recursion in ascending x1; the residuals belong to the entries processed.
order = np.argsort(X[:, 1], kind="stable")
ws = recursive(k, X[order], y[order])[0]
word = np.full(T, np.nan)
word[order] = ws
# DIS=0.99: P divided by the discount before each step; LIK: the cumulated log likelihood
# with the final residual variance.
P = np.linalg.inv(X[:k].T @ X[:k])
b = P @ X[:k].T @ y[:k]
wdis = np.full(T, np.nan)
fs = np.zeros(T)
for t in range(k, T):
    P = P / 0.99
    z = P @ X[t]
    f = X[t] @ z + 1.0
    P = P - np.outer(z, z) / f
    e = y[t] - X[t] @ b
    b = b + z * e / f
    wdis[t] = e / np.sqrt(f)
    fs[t] = f
var = np.nansum(wdis ** 2) / T
lik = np.full(T, np.nan)
L = k * (-0.9189385332046728 - 0.5 * np.log(var))
for t in range(k, T):
    L += -0.9189385332046728 - 0.5 * np.log(var * fs[t]) - wdis[t] ** 2 / (2 * var)
    lik[t] = L
csum = np.full(T, np.nan)
csum[k:] = np.cumsum(w[k:])
beta = np.linalg.lstsq(X, y, rcond=None)[0]
with open("rls_data.csv", "w") as fh:
    fh.write("y,x1,x2,wref,csumref,b1ref,se1ref,w5ref,wordref,wdisref,likref\n")
    for t in range(T):
        vals = [y[t], X[t, 1], X[t, 2], w[t], csum[t], b1[t], se2[t], w5[t], word[t], wdis[t], lik[t]]
        fh.write(",".join("NA" if np.isnan(v) else "%.17g" % v for v in vals) + "\n")
print("final coefficients", " ".join("%.17g" % v for v in beta))
try:  # the expanding-window residuals are statsmodels' recursive residuals
    import statsmodels.api as sm
    fit = sm.RecursiveLS(y, X).fit()
    assert np.nanmax(np.abs(fit.resid_recursive[k:] - w[k:])) < 1e-10
    assert np.max(np.abs(fit.params - beta)) < 1e-10
    print("statsmodels RecursiveLS agrees")
except ImportError:
    print("statsmodels not installed: no cross-check")
