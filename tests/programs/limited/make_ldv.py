# Seeded data for ldv_models.qpf (ldv.csv) and its reference values: the censored-below-0
# model from R AER::tobit (run through Rscript), and the truncated-below-0 and interval
# models by a direct maximisation of the same likelihoods with scipy; least squares with
# sigma^2 = RSS/N; the robust sandwich of the censored model's analytic scores in (beta/sigma, 1/sigma).
import subprocess
import numpy as np
import pandas as pd
from scipy.optimize import minimize
from scipy.stats import norm

rng = np.random.default_rng(3434)
n = 400
x1 = rng.normal(size=n)
x2 = rng.normal(size=n)
ystar = 0.5 + 0.9 * x1 - 0.7 * x2 + 1.3 * rng.normal(size=n)
cens = np.maximum(ystar, 0.0)
lo = np.floor(ystar)
hi = lo + 1
lo[lo < -2] = np.nan  # open below
hi[hi > 2] = np.nan   # open above
pd.DataFrame({"YSTAR": ystar, "CENS": cens, "LO": lo, "HI": hi, "X1": x1, "X2": x2}).to_csv(
    "ldv.csv", index=False, float_format="%.10f", na_rep="NA")
d = pd.read_csv("ldv.csv")
X = np.column_stack([np.ones(n), d.X1, d.X2])
np.set_printoptions(precision=15)

r = subprocess.run(["Rscript", "-e", """
suppressMessages(library(AER)); d <- read.csv("ldv.csv")
f <- tobit(CENS ~ X1 + X2, left = 0, data = d)
cat(sprintf("%.15g", c(coef(f), f$scale, logLik(f))), "\\n")"""], capture_output=True, text=True, check=True)
print("tobit b sigma logl", r.stdout.strip())

def fit(nll, start):
    f = minimize(nll, start, method="BFGS", options={"gtol": 1e-10, "maxiter": 10000})
    return minimize(nll, f.x, method="Nelder-Mead", options={"xatol": 1e-12, "fatol": 1e-14, "maxiter": 40000})

keep = d.YSTAR.values > 0
Xt, yt = X[keep], d.YSTAR.values[keep]
def truncated(p):
    b, s = p[:3], np.exp(p[3])
    z = Xt @ b
    return -(norm.logpdf(yt, z, s) - norm.logsf(0.0, z, s)).sum()
f = fit(truncated, np.array([0.0, 0.0, 0.0, 0.0]))
print("truncated n", keep.sum(), "b sigma", np.append(f.x[:3], np.exp(f.x[3])), "logl", repr(-f.fun))

lo, hi = d.LO.values, d.HI.values
def interval(p):
    b, s = p[:3], np.exp(p[3])
    z = X @ b
    up = np.where(np.isnan(hi), 1.0, norm.cdf((np.nan_to_num(hi) - z) / s))
    low = np.where(np.isnan(lo), 0.0, norm.cdf((np.nan_to_num(lo) - z) / s))
    return -np.log(up - low).sum()
f = fit(interval, np.array([0.0, 0.0, 0.0, 0.0]))
print("interval b sigma", np.append(f.x[:3], np.exp(f.x[3])), "logl", repr(-f.fun))

y = d.YSTAR.values
b = np.linalg.lstsq(X, y, rcond=None)[0]
print("ols b", b, "sigmasq", repr(((y - X @ b) ** 2).mean()))

# Robust censored model: scores and exact Hessian in (gamma, h) at the R estimates.
vals = [float(v) for v in r.stdout.split()]
beta, sigma = np.array(vals[:3]), vals[3]
g, h = beta / sigma, 1 / sigma
def loglik(p):
    z = X @ p[:3]
    yy = d.CENS.values
    return np.where(yy == 0, norm.logcdf(-z), np.log(p[3]) + norm.logpdf(p[3] * yy - z))
def scores(p, eps=1e-6):
    return np.column_stack([(loglik(p + e) - loglik(p - e)) / (2 * eps) for e in np.eye(4) * eps])
p = np.append(g, h)
S = scores(p)
Hn = np.column_stack([(scores(p + e).sum(0) - scores(p - e).sum(0)) / 2e-5 for e in np.eye(4) * 1e-5])
B = np.linalg.inv(-(Hn + Hn.T) / 2)
V = B @ (S.T @ S) @ B
J = np.zeros((4, 4))
J[:3, :3] = np.eye(3) / h
J[:3, 3] = -g / h**2
J[3, 3] = -1 / h**2
print("tobit robust se", np.sqrt(np.diag(J @ V @ J.T)))
