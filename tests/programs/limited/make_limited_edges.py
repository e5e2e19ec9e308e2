# Reference values of ddv_edges.qpf and ldv_edges.qpf from ddv.csv and ldv.csv (written by make_ddv.py
# and make_ldv.py): a binary logit at given start values (log likelihood and standard
# errors of the inverse Hessian there), the complementary log-log binary model from
# statsmodels GLM, the LDV log likelihood at its start values, and the tobit with a fixed sigma.
import numpy as np
import pandas as pd
import statsmodels.api as sm
from scipy.optimize import minimize
from scipy.stats import norm

np.set_printoptions(precision=15)
d = pd.read_csv("ddv.csv")
X = sm.add_constant(d[["X1", "X2"]].values)
y = d.CHOSEN.values
b = np.array([0.1, 0.2, -0.3])
z = X @ b
p = 1 / (1 + np.exp(-z))
L = (y * np.log(p) + (1 - y) * np.log(1 - p)).sum()
H = (X * (p * (1 - p))[:, None]).T @ X
print("logit start logl", repr(L), "se", np.sqrt(np.diag(np.linalg.inv(H))))
f = sm.GLM(y, X, family=sm.families.Binomial(link=sm.families.links.CLogLog())).fit(tol=1e-14)
print("cloglog b", f.params, "logl", repr(f.llf))

l = pd.read_csv("ldv.csv")
Xl = sm.add_constant(l[["X1", "X2"]].values)
yl = l.CENS.values
h0 = 1 / np.sqrt(yl.var())
g0 = np.array([0.2, 0.5, -0.5])
zl = Xl @ g0
ll = np.where(yl == 0, norm.logcdf(-zl), np.log(h0) + norm.logpdf(h0 * yl - zl))
print("ldv start logl", repr(ll.sum()), "beta", g0 / h0)
def fixed(bb):
    zz = Xl @ bb
    return -np.where(yl == 0, norm.logcdf(-zz / 2.0), norm.logpdf(yl, zz, 2.0)).sum()
f = minimize(fixed, np.zeros(3), method="BFGS", options={"gtol": 1e-10})
f = minimize(fixed, f.x, method="Nelder-Mead", options={"xatol": 1e-12, "fatol": 1e-14, "maxiter": 20000})
print("tobit sigma 2 b", f.x, "logl", repr(-f.fun))
mode = (np.arange(len(d)) % 3) + 1
counts = np.array([d.CHOSEN.values[mode == j].sum() for j in (1, 2, 3)])
print("chosen by mode", counts, "base logl", repr((counts * np.log(counts / counts.sum())).sum()))
