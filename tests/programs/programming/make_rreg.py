# Data and reference values of rreg.qpf: the seeded data of make_rreg.R (quantreg
# rq(method = "br") coefficients), and the kernel covariance computed here in numpy.
# Run with /usr/bin/python3 from this folder.
import subprocess
import numpy as np

out = subprocess.run(["Rscript", "make_rreg.R"], capture_output=True, text=True).stdout.split("\n")
x1, x2, y = (np.array([float(v) for v in out[i].split()[1:]]) for i in range(3))
with open("rreg.csv", "w") as f:
    f.write("Y,X1,X2\n")
    for row in zip(y, x1, x2):
        f.write(",".join(repr(float(v)) for v in row) + "\n")
X = np.column_stack([np.ones(len(y)), x1, x2])
for line in out[3:5]:
    tau, *rest = line.split()
    tau = float(tau)
    beta = np.array([float(v) for v in rest[:3]])
    u = y - X @ beta
    n = len(u)
    q = lambda p: np.quantile(u, p)
    h = 0.5 * n ** (-1 / 3) * (q(0.75) - q(0.25)) if q(0.75) > q(0.25) else (n ** (-1 / 3) * (q(0.99) - q(0.01)) / 32 if q(0.01) < q(0.99) else 1.0)
    f = 0.39894228040143265 / (n * h) * np.exp(-0.5 * ((u - q(tau)) / h) ** 2).sum()
    cov = tau * (1 - tau) / f**2 * np.linalg.inv(X.T @ X)
    print(tau, "beta", ",".join(repr(v) for v in beta), "rho", repr(float(np.where(u >= 0, tau, tau - 1) @ u)),
          "ebw", repr(h), "se", ",".join(repr(v) for v in np.sqrt(np.diag(cov))))
