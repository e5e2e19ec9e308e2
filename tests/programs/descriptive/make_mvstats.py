# Moving-window fixtures for mvstats_pandas.qpf: seeded data with missing values and pandas'
# rolling statistics (trailing width 7, and centred width 4 = a window of 5), plus a series
# near 1e8 with the two-pass variance of each trailing window of x - 1e8.
import numpy as np
import pandas as pd

rng = np.random.default_rng(20261219)
n = 60
x = pd.Series(rng.normal(5.0, 2.0, n))
x[[3, 4, 17, 30, 31, 32, 45]] = np.nan
big = 1e8 + rng.normal(0.0, 1.0, n)
out = pd.DataFrame({"X": x})
tr = x.rolling(7, min_periods=1)
out["PMEAN"], out["PVAR"], out["PMIN"], out["PMAX"] = tr.mean(), tr.var(), tr.min(), tr.max()
out["PMED"], out["PQ1"] = tr.median(), tr.quantile(0.1, interpolation="linear")
ce = x.rolling(5, center=True, min_periods=1)
out["CMED"], out["CIQR"] = ce.median(), ce.quantile(0.75) - ce.quantile(0.25)
out["CMEAN"] = ce.mean()
out["BIG"] = big
d = pd.Series(big - 1e8)
out["BVAR"] = [np.var(d[max(0, t - 6):t + 1], ddof=1) if t > 0 else np.nan for t in range(n)]
out.to_csv("mvstats_pandas.csv", index=False, float_format="%.17g", na_rep="")
