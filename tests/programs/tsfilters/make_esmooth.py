# Initial states of ESMOOTH's regression start (level, trend, seasonals) for the monthly
# series M of ts_stats.csv over entries 13..120, additive and multiplicative, for
# make_esmooth.R; statsmodels ExponentialSmoothing SSEs of the same forms, and a grid
# minimum for simple smoothing. Writes
# esmooth_start.csv and esmooth_statsmodels.csv. Run with /usr/bin/python3.
import numpy as np
import pandas as pd
from statsmodels.tsa.holtwinters import ExponentialSmoothing

m = pd.read_csv("ts_stats.csv")["M"].to_numpy()[:120]
y = m[12:]  # entries 13..120
s = 12
x = np.arange(len(y), dtype=float)
rows = {}
for form in ("additive", "multiplicative"):
    slope, c = np.polyfit(x, y, 1)
    b = c + slope * x
    dev = np.log(y / b) if form == "multiplicative" else y - b
    means = np.array([dev[p::s].mean() for p in range(s)])
    means -= means.mean()
    season = np.exp(means) if form == "multiplicative" else means
    level = c / season[0] if form == "multiplicative" else c - season[0]
    # R's s.start: the seasonals of the positions 1..s-1, then position 0.
    rows[form] = np.r_[level, slope, season[1:], season[0]]
pd.DataFrame(rows).to_csv("esmooth_start.csv", index=False, float_format="%.17g")

sse = {}
for name, trend, seasonal in [("nn", None, None), ("an", "add", None), ("aa", "add", "add"), ("am", "add", "mul")]:
    fit = ExponentialSmoothing(y, trend=trend, seasonal=seasonal, seasonal_periods=s if seasonal else None).fit()
    sse[name] = [fit.sse]
# Simple smoothing starts from the mean level here, where statsmodels fits the initial
# level: the yardstick for that form is the best SSE over a fine grid of alpha.
best = np.inf
for a in np.linspace(0.0, 1.5, 3001):
    level, total = y.mean(), 0.0
    for t in range(1, len(y)):
        e = y[t] - level
        total += e * e
        level += a * e
    best = min(best, total)
sse["nng"] = [best]
pd.DataFrame(sse).to_csv("esmooth_statsmodels.csv", index=False, float_format="%.17g")
