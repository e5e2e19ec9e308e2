#!/usr/bin/python3
"""Writes the data and the outside reference values of the VAR program tests.

var3.csv: Y1, Y2, Y3 of a seeded 3-variable VAR(2) with a constant (entries 1..500).
var3_coef.csv: statsmodels VAR(...).fit(2, trend="c") coefficients, one column per
equation, rows in the order Y1{1} Y1{2} Y2{1} Y2{2} Y3{1} Y3{2} CONSTANT.
var3_sigma.csv: sigma_u_mle (divisor T), and a column holding llf and T.
var3_ftests.csv: for each equation (row) and variable (column) the F of excluding that
variable's two lags (restricted and unrestricted least squares) and its F tail.
var3_irf.csv: 12 steps of ma_rep[t-1] @ chol(sigma_u_mle), row t, column 3*k + s holds
the response of variable k to shock s. var3_fevd.csv: fevd(12).decomp in the same layout,
then the forecast standard errors of the three variables.
With gretl installed, its log likelihood and lag-exclusion F tests are checked against these.
"""
import os
import shutil
import subprocess
import tempfile

import numpy as np
from scipy import stats
from statsmodels.tsa.api import VAR

rng = np.random.default_rng(4242)
n = 500
a1 = np.array([[0.5, 0.1, 0.0], [0.2, 0.3, -0.1], [0.0, 0.15, 0.4]])
a2 = np.array([[-0.2, 0.05, 0.1], [0.1, 0.15, 0.0], [0.05, -0.1, 0.2]])
c = np.array([0.3, -0.1, 0.2])
chol = np.array([[1.0, 0.0, 0.0], [0.3, 0.5, 0.0], [-0.2, 0.1, 0.8]])
v = np.zeros((n, 3))
for t in range(2, n):
    v[t] = c + a1 @ v[t - 1] + a2 @ v[t - 2] + chol @ rng.standard_normal(3)
np.savetxt("var3.csv", v, fmt="%.17g", delimiter=",", header="Y1,Y2,Y3", comments="")

res = VAR(v).fit(2, trend="c")
p = res.params  # rows: const, L1.y1, L1.y2, L1.y3, L2.y1, ...
order = [1 + 0, 1 + 3, 1 + 1, 1 + 4, 1 + 2, 1 + 5, 0]
np.savetxt("var3_coef.csv", p[order, :], fmt="%.17g", delimiter=",", header="E1,E2,E3", comments="")
sigma = res.sigma_u_mle
T = res.nobs
stats_column = np.array([res.llf, T, 0.0])
np.savetxt("var3_sigma.csv", np.column_stack([sigma, stats_column]), fmt="%.17g", delimiter=",",
           header="S1,S2,S3,LLF", comments="")

# Lag-exclusion F tests by restricted least squares.
Y = v[2:]
X = np.column_stack([v[1:-1, 0], v[0:-2, 0], v[1:-1, 1], v[0:-2, 1], v[1:-1, 2], v[0:-2, 2], np.ones(n - 2)])
k = X.shape[1]
ftab = np.zeros((3, 6))
for i in range(3):
    y = Y[:, i]
    rss_u = np.sum((y - X @ np.linalg.lstsq(X, y, rcond=None)[0]) ** 2)
    for j in range(3):
        Xr = np.delete(X, [2 * j, 2 * j + 1], axis=1)
        rss_r = np.sum((y - Xr @ np.linalg.lstsq(Xr, y, rcond=None)[0]) ** 2)
        f = ((rss_r - rss_u) / 2) / (rss_u / (T - k))
        ftab[i, 2 * j] = f
        ftab[i, 2 * j + 1] = stats.f.sf(f, 2, T - k)
np.savetxt("var3_ftests.csv", ftab, fmt="%.17g", delimiter=",", header="F1,P1,F2,P2,F3,P3", comments="")

h = 12
ma = res.ma_rep(h)
P = np.linalg.cholesky(sigma)
irf = np.array([(ma[t] @ P).reshape(-1) for t in range(h)])
np.savetxt("var3_irf.csv", irf, fmt="%.17g", delimiter=",", header=",".join(f"R{i}" for i in range(9)), comments="")
decomp = res.fevd(h).decomp  # (variable, step, shock)
se = np.array([np.sqrt(np.diag(sum(ma[i] @ sigma @ ma[i].T for i in range(t)))) for t in range(1, h + 1)])
fe = np.column_stack([decomp.transpose(1, 0, 2).reshape(h, 9), se])
np.savetxt("var3_fevd.csv", fe, fmt="%.17g", delimiter=",", header=",".join(f"D{i}" for i in range(9)) + ",SE1,SE2,SE3", comments="")

# Cross-check with gretl where it is installed: $lnl after `var 2` and, for each equation
# and variable, `ols` plus `omit` of that variable's lags --test-only.
if shutil.which("gretlcli"):
    lines = ["open var3.csv --quiet", "var 2 Y1 Y2 Y3 --quiet", 'printf "LNL %.15g\\n", $lnl']
    regs = "const Y1(-1) Y1(-2) Y2(-1) Y2(-2) Y3(-1) Y3(-2)"
    for i in range(3):
        for j in range(3):
            lines += ["ols Y%d %s --quiet" % (i + 1, regs),
                      "omit Y%d(-1) Y%d(-2) --test-only --quiet" % (j + 1, j + 1),
                      'printf "F %%d %%d %%.15g %%.15g\\n", %d, %d, $test, $pvalue' % (i, j)]
    with tempfile.NamedTemporaryFile("w", suffix=".inp", dir=".", delete=False) as f:
        f.write("\n".join(lines) + "\n")
    try:
        out = subprocess.run(["gretlcli", "-b", f.name], capture_output=True, text=True, check=True).stdout
    finally:
        os.remove(f.name)
    for line in out.splitlines():
        w = line.split()
        if w[:1] == ["LNL"]:
            assert abs(float(w[1]) - res.llf) < 1e-9, line
        elif w[:1] == ["F"] and len(w) == 5:
            i, j = int(w[1]), int(w[2])
            assert abs(float(w[3]) - ftab[i, 2 * j]) < 1e-8 * max(1.0, abs(ftab[i, 2 * j])), line
            assert abs(float(w[4]) - ftab[i, 2 * j + 1]) < 1e-8, line
    print("gretl agrees")
