#!/usr/bin/python3
"""Writes the data and the outside reference values of the forecasting program tests.

ar1.csv: y of an AR(1) on seeded normal shocks (entries 1..100).
var.csv: y1, y2 of a VAR(2) (entries 1..200); var_forecast.csv: statsmodels'
VAR(...).fit(2, trend="c").forecast over 12 steps after entry 200.
theil_ar1.csv: counts, mean error, MAE, RMSE and Theil U per step of a rolling-origin loop
of the AR(1) fitted by least squares over 2..80: origins 81..88, 4 steps, end at 86.
"""
import numpy as np
from statsmodels.tsa.api import VAR

rng = np.random.default_rng(20261219)

n = 100
y = np.zeros(n)
y[0] = 1.5
for t in range(1, n):
    y[t] = 0.5 + 0.7 * y[t - 1] + rng.standard_normal()
np.savetxt("ar1.csv", y.reshape(-1, 1), fmt="%.17g", header="Y", comments="")

m = 200
v = np.zeros((m, 2))
a1 = np.array([[0.5, 0.1], [0.2, 0.3]])
a2 = np.array([[-0.2, 0.05], [0.1, 0.15]])
c = np.array([0.3, -0.1])
for t in range(2, m):
    v[t] = c + a1 @ v[t - 1] + a2 @ v[t - 2] + rng.standard_normal(2) * [1.0, 0.5]
np.savetxt("var.csv", v, fmt="%.17g", delimiter=",", header="Y1,Y2", comments="")
res = VAR(v).fit(2, trend="c")
fc = res.forecast(v[-2:], 12)
np.savetxt("var_forecast.csv", fc, fmt="%.17g", delimiter=",", header="F1,F2", comments="")

# The AR(1) fitted over entries 2..80 (1-based), as LINREG fits it.
X = np.column_stack([np.ones(79), y[0:79]])
b = np.linalg.lstsq(X, y[1:80], rcond=None)[0]
steps, origins, end = 4, 8, 86
rec = np.zeros((steps, 5))  # errors, abs, squared, no-change squared, count
for o in range(81, 81 + origins):  # 1-based origin
    last = min(o + steps - 1, end)
    prev = y[o - 2]  # actual at o - 1
    f = prev
    for j in range(0, last - o + 1):
        f = b[0] + b[1] * f
        actual = y[o - 1 + j]
        g = actual - f
        rec[j] += [g, abs(g), g * g, (actual - prev) ** 2, 1]
out = np.column_stack([rec[:, 4], rec[:, 0] / rec[:, 4], rec[:, 1] / rec[:, 4], np.sqrt(rec[:, 2] / rec[:, 4]),
                       np.sqrt(rec[:, 2] / rec[:, 3])])
np.savetxt("theil_ar1.csv", out, fmt="%.17g", delimiter=",", header="N,ME,MAE,RMSE,U", comments="")
