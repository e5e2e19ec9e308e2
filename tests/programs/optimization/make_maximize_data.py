# Data of maximize_logit.qpf and maximize_normal.qpf with the reference values they hold:
# statsmodels' Newton logit estimates and log likelihood, the sample mean and the ML
# variance (divisor n).
import numpy as np
import statsmodels.api as sm

rng = np.random.default_rng(7321)
n = 1000
x = rng.normal(size=(n, 3))
p = 1 / (1 + np.exp(-(0.3 + x @ np.array([0.8, -0.5, 0.2]))))
y = (rng.uniform(size=n) < p).astype(float)
with open("logit_small.csv", "w") as f:
    f.write("Y,X1,X2,X3\n")
    for row_y, row_x in zip(y, x):
        f.write(f"{row_y:.0f}," + ",".join(f"{v:.12g}" for v in row_x) + "\n")
x = np.loadtxt("logit_small.csv", delimiter=",", skiprows=1)[:, 1:]
fit = sm.Logit(y, sm.add_constant(x)).fit(method="newton", tol=1e-14, disp=0)
print("logit", " ".join(f"{b:.15g}" for b in fit.params), f"{fit.llf:.15g}")

z = rng.normal(loc=2.0, scale=1.5, size=200)
with open("normal.csv", "w") as f:
    f.write("Z\n")
    for v in z:
        f.write(f"{v:.12g}\n")
z = np.loadtxt("normal.csv", skiprows=1)
print("normal", f"{z.mean():.15g}", f"{((z - z.mean()) ** 2).mean():.15g}")
