# Seeded data for ddv_models.qpf (ddv.csv) and the reference values it holds: statsmodels
# OrderedModel (cut increments mapped to absolute cuts), MNLogit, ConditionalLogit and
# Poisson (with the log y! term), and the outer-product covariance of the ordered probit.
import numpy as np
import pandas as pd
import statsmodels.api as sm
from scipy.stats import norm
from statsmodels.miscmodels.ordinal_model import OrderedModel
from statsmodels.discrete.conditional_models import ConditionalLogit

rng = np.random.default_rng(34)
n = 300
x1 = rng.normal(size=n)
x2 = rng.normal(size=n)
ystar = 0.8 * x1 - 0.5 * x2 + rng.normal(size=n)
ordered = np.where(ystar < -0.3, 1, np.where(ystar < 0.9, 2, 5))
u = np.column_stack([np.zeros(n), 0.3 + 0.9 * x1, -0.2 - 0.7 * x2]) + rng.gumbel(size=(n, 3))
multi = u.argmax(1)
count = rng.poisson(np.exp(0.4 + 0.3 * x1 - 0.2 * x2))
indiv = np.repeat(np.arange(1, n // 3 + 1), 3)
utility = 1.0 * x1 - 0.6 * x2 + rng.gumbel(size=n)
chosen = np.zeros(n)
for g in np.unique(indiv):
    rows = np.where(indiv == g)[0]
    chosen[rows[utility[rows].argmax()]] = 1
pd.DataFrame({"ORD": ordered, "MULTI": multi, "COUNT": count, "CHOSEN": chosen, "INDIV": indiv,
              "X1": x1, "X2": x2}).to_csv("ddv.csv", index=False, float_format="%.10f")
d = pd.read_csv("ddv.csv")
x1, x2 = d.X1.values, d.X2.values
X = np.column_stack([x1, x2])
Xc = sm.add_constant(X)
np.set_printoptions(precision=15)
for dist in ("probit", "logit"):
    model = OrderedModel(d.ORD.values, X, distr=dist)
    f = model.fit(method="bfgs", maxiter=5000, disp=0)
    f = model.fit(start_params=f.params, method="newton", tol=1e-14, maxiter=100, disp=0)
    p = f.params
    cuts = np.array([p[2], p[2] + np.exp(p[3])])
    print("ordered", dist, "b", p[:2], "cuts", cuts, "logl", repr(f.llf))
    if dist == "probit":
        codes = pd.Categorical(d.ORD.values).codes
        c = np.concatenate([[-np.inf], cuts, [np.inf]])
        z = X @ p[:2]
        a, b0 = c[codes + 1] - z, c[codes] - z
        P = norm.cdf(a) - norm.cdf(b0)
        fa, fb = norm.pdf(a), norm.pdf(b0)
        s = np.zeros((n, 4))
        s[:, :2] = (-(fa - fb) / P)[:, None] * X
        s[codes == 0, 2] = (fa / P)[codes == 0]
        s[codes == 1, 2] = (-fb / P)[codes == 1]
        s[codes == 1, 3] = (fa / P)[codes == 1]
        s[codes == 2, 3] = (-fb / P)[codes == 2]
        print("ordered probit opg se", np.sqrt(np.diag(np.linalg.inv(s.T @ s))))
f = sm.MNLogit(d.MULTI.values, Xc).fit(method="newton", tol=1e-14, disp=0)
print("mnlogit b", f.params.T.ravel(), "logl", repr(f.llf))
model = ConditionalLogit(d.CHOSEN.values, X, groups=d.INDIV.values)
f = model.fit(method="bfgs", maxiter=5000, disp=0)
f = model.fit(start_params=f.params, method="newton", tol=1e-14, maxiter=100, disp=0)
print("clogit b", f.params, "se", f.bse, "logl", repr(f.llf))
f = sm.Poisson(d.COUNT.values, Xc).fit(method="newton", tol=1e-14, disp=0)
print("poisson b", f.params, "se", f.bse, "logl", repr(f.llf), "llnull", repr(f.llnull))
