#!/usr/bin/python3
"""Reference values of the CVMODEL program tests (printed; pasted into cvmodel.qpf).

Sigma is a fixed 3x3 covariance, T = 200. For each model the criterion (minus the log
likelihood) is minimised by scipy.optimize.minimize (BFGS, tight tolerance) from the same
starting values; the chi-squared statistic is 2(Lu - logL) and its significance chi2.sf.
"""
import numpy as np
from scipy import optimize, stats

S = np.array([[1.0, 0.3, -0.2], [0.3, 0.8, 0.25], [-0.2, 0.25, 1.3]])
T = 200.0
n = 3
c = 0.9189385332046728
Lu = -T * n * c - (T / 2) * (n + np.linalg.slogdet(S)[1])


def ab(m, kind):
    d = np.diag(m @ S @ m.T)
    det = np.linalg.det(m)
    if kind == "IDE":
        return (T / 2) * d.sum() - (T / 2) * np.log(det * det) + T * n * c
    return (T / 2) * np.log(d).sum() - (T / 2) * np.log(det * det) + n * T / 2 + T * n * c


def a_over(p):  # A unit lower with A(3,1) = 0, D concentrated
    a = np.array([[1, 0, 0], [p[0], 1, 0], [0, p[1], 1]])
    return ab(a, "CON")


def ab_ide(p):  # A as above, B diagonal, D the identity
    a = np.array([[1, 0, 0], [p[0], 1, 0], [0, p[1], 1]])
    b = np.diag(p[2:5])
    return ab(np.linalg.solve(b, a), "IDE")


def v_model(p):  # one factor with equal idiosyncratic variances
    lam = np.array(p[0:3])
    v = np.outer(lam, lam) + p[3] * np.eye(3)
    return n * T * c + (T / 2) * (np.linalg.slogdet(v)[1] + np.trace(np.linalg.solve(v, S)))


def report(name, f, x0, q):
    r = optimize.minimize(f, x0, method="BFGS", options={"gtol": 1e-10})
    logl = -r.fun
    df = n * (n + 1) // 2 - q
    stat = 2 * (Lu - logl)
    print(name, repr(logl), repr(stat), repr(stats.chi2.sf(stat, df)), df, r.x)


print("chol", np.linalg.cholesky(S).tolist())
print("Lu", repr(Lu))
report("A over CON", a_over, [0.0, 0.0], 2 + 3)
report("AB IDE", ab_ide, [0.0, 0.0, 1.0, 1.0, 1.0], 5)
report("V", v_model, [0.5, 0.5, 0.5, 0.5], 4)


def a_marginal(p):  # A as in "A over", D integrated out with nu = 2 prior degrees of freedom
    a = np.array([[1, 0, 0], [p[0], 1, 0], [0, p[1], 1]])
    d = np.diag(a @ S @ a.T)
    return (T / 2 + 2 + 1) * np.log(d).sum() - (T / 2) * np.log(np.linalg.det(a) ** 2) + n * T / 2 + T * n * c


r = optimize.minimize(a_marginal, [0.0, 0.0], method="BFGS", options={"gtol": 1e-10})
print("marginal", repr(-r.fun))

# "A over" with the inequality A(3,2) >= -0.2 (L-BFGS-B with a bound).
r = optimize.minimize(a_over, [0.0, 0.0], method="L-BFGS-B", bounds=[(None, None), (-0.2, None)],
                      options={"ftol": 1e-15, "gtol": 1e-12})
print("constrained", repr(-r.fun), r.x)
