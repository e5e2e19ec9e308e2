# The seeded logit data set of the MAXIMIZE benchmark (n = 100,000, a constant and ten
# regressors) and statsmodels' Newton estimates of it.
import sys

import numpy as np
import statsmodels.api as sm

n = int(sys.argv[1]) if len(sys.argv) > 1 else 100_000
out = sys.argv[2] if len(sys.argv) > 2 else "logit.csv"
rng = np.random.default_rng(20261219)
x = rng.normal(size=(n, 10))
beta = np.linspace(-0.5, 0.5, 11)
p = 1 / (1 + np.exp(-(beta[0] + x @ beta[1:])))
y = (rng.uniform(size=n) < p).astype(float)
with open(out, "w") as f:
    f.write("Y," + ",".join(f"X{i}" for i in range(1, 11)) + "\n")
    for row_y, row_x in zip(y, x):
        f.write(f"{row_y:.0f}," + ",".join(f"{v:.17g}" for v in row_x) + "\n")
fit = sm.Logit(y, sm.add_constant(x)).fit(method="newton", tol=1e-14, disp=0)
print(" ".join(f"{b:.15g}" for b in fit.params))
print(f"{fit.llf:.15g}")
