# Data and reference values of arima201.qpf: 500 values of an ARIMA(2,0,1) with mean 2
# (seeded), and the concentrated exact log likelihood of statsmodels at fixed
# coefficients. The ML estimates come from R arima (make_arima201.R).
import numpy as np
from statsmodels.tsa.statespace.sarimax import SARIMAX

rng = np.random.default_rng(20261219)
n, burn = 500, 200
e = rng.standard_normal(n + burn)
x = np.zeros(n + burn)
for t in range(2, n + burn):
    x[t] = 0.6 * x[t - 1] - 0.3 * x[t - 2] + e[t] + 0.4 * e[t - 1]
y = 2.0 + x[burn:]
np.savetxt("arima201.csv", y, header="Y", comments="", fmt="%.15g")
mu, phi1, phi2, theta = 1.9, 0.55, -0.25, 0.35
model = SARIMAX(y - mu, order=(2, 0, 1), trend="n", concentrate_scale=True)
print("fixed loglike %.10f" % model.loglike(np.array([phi1, phi2, theta])))
