#!/usr/bin/python3
# GARCH(1,1) with the mean c + m u(t-1) + g h(t) (%MVGAVGE{1} and %GARCHV) on the DM/pound
# returns, for garch_mean_terms.qpf: the starting means (three least-squares passes, the
# variances 0 and the first pass's residuals 0) and the log likelihood at a fixed point
# with the presample S given (h and u^2 start at S, u(t-1) at 0 before the first entry).
# Run: /usr/bin/python3 make_garch_mean_terms.py
import numpy as np

y = np.loadtxt("dem2gbp.csv", skiprows=1)
T = len(y)
u = np.zeros(T)
for _ in range(3):
    X = np.column_stack([np.ones(T), np.r_[0.0, u[:-1]]])
    keep = [j for j in range(2) if np.any(X[:, j] != 0)]
    beta = np.zeros(3)
    beta[keep] = np.linalg.lstsq(X[:, keep], y, rcond=None)[0]
    u = y - X @ beta[:2]
print("START %.12f %.12f %.12f" % tuple(beta))


def loglik(c0, m, g, c, a, b, S):
    h_prev, u2_prev, u_prev, total = S, S, 0.0, 0.0
    for t in range(T):
        h = c + a * u2_prev + b * h_prev
        e = y[t] - c0 - m * u_prev - g * h
        total += -0.5 * np.log(2 * np.pi) - 0.5 * (np.log(h) + e * e / h)
        h_prev, u2_prev, u_prev = h, e * e, e
    return total


print("LOGL %.10f" % loglik(0.01, 0.05, -0.05, 0.011, 0.15, 0.8, 0.2))


# GARCH-M through HADJUST: the mean c0 + g sqrt(h(t)), the same presample.
def loglik_m(c0, g, c, a, b, S):
    h_prev, u2_prev, total = S, S, 0.0
    for t in range(T):
        h = c + a * u2_prev + b * h_prev
        e = y[t] - c0 - g * np.sqrt(h)
        total += -0.5 * np.log(2 * np.pi) - 0.5 * (np.log(h) + e * e / h)
        h_prev, u2_prev = h, e * e
    return total


print("HADJUST %.10f" % loglik_m(0.01, 0.02, 0.011, 0.15, 0.8, 0.2))
