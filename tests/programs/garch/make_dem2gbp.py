#!/usr/bin/python3
# Writes the DM/pound daily returns (1,974 values, the data set gretl ships as b-g.gdt)
# to dem2gbp.csv, and prints the GARCH(1,1) log likelihood at gretl's estimates
# (garch 1 1 ; r const: mu -0.0061904, omega 0.0107614, alpha 0.153134, beta 0.805974,
# log likelihood -1106.608) with h and u^2 started at the mean square of the residuals.
# Run: /usr/bin/python3 make_dem2gbp.py
import re
import numpy as np

text = open("/usr/share/gretl/data/misc/b-g.gdt").read()
y = np.array([float(m.split()[0]) for m in re.findall(r"<obs>([^<]*)</obs>", text)])
assert len(y) == 1974
with open("dem2gbp.csv", "w") as f:
    f.write("R\n")
    for v in y:
        f.write(f"{v!r}\n")


def loglik(theta, y):
    mu, c, a, b = theta
    u = y - mu
    s = np.mean((y - y.mean()) ** 2)
    h_prev, u2_prev = s, s
    out = np.empty(len(y))
    for t in range(len(y)):
        h = c + a * u2_prev + b * h_prev
        out[t] = -0.5 * np.log(2 * np.pi) - 0.5 * (np.log(h) + u[t] ** 2 / h)
        h_prev, u2_prev = h, u[t] ** 2
    return out


print("%.8f" % loglik([-0.0061904, 0.0107614, 0.153134, 0.805974], y).sum())

# The returns with gretl's dayskip dummy (1 after a day without trading) as a variance
# regressor, for garch_regressors.qpf.
skip = [float(m.split()[1]) for m in re.findall(r"<obs>([^<]*)</obs>", text)]
with open("dem2gbp_skip.csv", "w") as f:
    f.write("R,SKIP\n")
    for v, d in zip(y, skip):
        f.write(f"{v!r},{d!r}\n")
