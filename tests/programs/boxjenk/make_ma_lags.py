# Reference values of ma_lags.qpf: an MA model with the lags 1 and 12 only, simulated here
# (ma_lags.csv) and fitted by exact maximum likelihood with statsmodels SARIMAX.
import numpy as np
import statsmodels.api as sm

rng = np.random.default_rng(20261227)
n = 240
e = rng.standard_normal(n + 12)
y = 5.0 + e[12:] + 0.4 * e[11:-1] - 0.35 * e[:-12]
np.savetxt("ma_lags.csv", y, fmt="%.17g", header="Y", comments="")
res = sm.tsa.SARIMAX(y, order=(0, 0, [1, 12]), trend="c").fit(disp=False, method="bfgs", maxiter=1000, gtol=1e-10)
print("params", " ".join("%.10f" % v for v in res.params))
print("llf %.10f" % res.llf)
