# Fixtures for the time-series statistics programs of this folder: a seeded AR(2) series X
# and a related Y (n = 300), a random walk W, a positive monthly series M and a quarterly
# series Q, with statsmodels and numpy results beside them. Run with /usr/bin/python3
# (statsmodels installed); make_cross.R then adds R's cross-correlations.
import numpy as np
import pandas as pd
from statsmodels.tsa.stattools import acf, pacf
from statsmodels.stats.diagnostic import acorr_ljungbox
from statsmodels.regression.linear_model import burg
from statsmodels.tsa.seasonal import seasonal_decompose
from statsmodels.tsa.filters.hp_filter import hpfilter

rng = np.random.default_rng(4620)
n, K, DFC = 300, 12, 2
e = rng.standard_normal(n + 50)
x = np.zeros(n + 50)
for t in range(2, n + 50):
    x[t] = 0.6 * x[t - 1] - 0.3 * x[t - 2] + e[t]
x = x[50:] + 5.0
y = np.r_[0.0, 0.0, x[:-2]] * 0.5 + rng.standard_normal(n)
w = np.cumsum(rng.standard_normal(n))
tm = np.arange(120)
m = 100 + 0.5 * tm + 10 * np.sin(2 * np.pi * tm / 12) + rng.standard_normal(120) * 2
tq = np.arange(100)
q = 50 + 0.2 * tq + np.cumsum(rng.standard_normal(100)) + 3 * np.cos(np.pi * tq / 2)

cols = {}


def put(name, v):
    cols[name] = pd.Series(np.asarray(v, dtype=float))


put("X", x)
put("Y", y)
put("W", w)
put("M", m)
put("Q", q)
put("ACF", acf(x, nlags=K, adjusted=False, fft=False))
put("PACF", pacf(x, nlags=K, method="ywm"))
lb = acorr_ljungbox(x, lags=[K], model_df=DFC)
put("QREF", [lb["lb_stat"].iloc[0], lb["lb_pvalue"].iloc[0]])
put("BURG", [1.0] + [burg(x, order=k, demean=True)[0][-1] for k in range(1, K + 1)])

# Differences: D=1, SDIFFS=1 at lags 1 and 12 of M; the fractional route of W.
sd = m[12:] - m[:-12]
put("DM", np.r_[np.full(13, np.nan), sd[1:] - sd[:-1]])


def frac(v, d, fill):
    N = len(v)
    p = int(np.floor(np.log2(N) + 0.999999))
    M = 2 * 2**p
    z = np.full(M, fill, dtype=float)
    z[:N] = v
    X = np.fft.fft(z)
    om = np.pi * np.arange(M) / M
    h = (2 * np.sin(om)) ** d
    if d < 0:
        h[0] = 0.0
    return np.real(np.fft.ifft(h * X * np.exp(1j * (np.pi / 2 - om) * d)))[:N]


put("F04", frac(w, 0.4, 0.0))
hole = w.copy()
hole[99] = 0.5  # entry 100 is missing in the program; PADDING=0.5 stands in for it
fh = frac(hole, 0.4, 0.5)
fh[99] = np.nan
put("F04H", fh)
put("CUM", np.cumsum(w))

# Filters: the 2x12 centred average of M, the HP trend and cycle of Q.
put("FLAT", seasonal_decompose(pd.Series(m), period=12, model="additive").trend)
cycle, trend = hpfilter(q, 1600)
put("HPT", trend)
put("HPC", cycle)
# REMOVE=SEASONAL of M with entry 30 missing: twelve means of the other entries.
mm = m.copy()
mm[29] = np.nan
means = np.array([np.nanmean(mm[k::12]) for k in range(12)])
put("DESEAS", mm - means[np.arange(120) % 12])

pd.DataFrame(cols).to_csv("ts_stats.csv", index=False, float_format="%.17g", na_rep="")
