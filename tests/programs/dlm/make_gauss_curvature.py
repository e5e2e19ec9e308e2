# Reference of the standard error of the signal-to-noise ratio q of the Nile local level
# with the variance concentrated out: the exact diffuse filter's profile log likelihood
# L(q), its maximum and 1/sqrt(-L''(q)) by central differences. Nile volumes from
# statsmodels' datasets.
import numpy as np
import scipy.optimize as so
import statsmodels.api as sm

y = sm.datasets.nile.load_pandas().data["volume"].to_numpy(dtype=float)

def profile(q):
    a, p = y[0], 1.0 + q     # the first observation resolves the diffuse level
    v2f = logf = 0.0
    for t in range(1, len(y)):
        f = p + 1.0
        v = y[t] - a
        v2f += v * v / f
        logf += np.log(f)
        k = p / f
        a += k * v
        p = p * (1 - k) + q
    m = len(y) - 1
    s2 = v2f / m
    return -0.5 * m * np.log(2 * np.pi) - 0.5 * m * np.log(s2) - 0.5 * logf - 0.5 * m

res = so.minimize_scalar(lambda q: -profile(q), bounds=(0.01, 1.0), method="bounded", options={"xatol": 1e-12})
q = res.x
h = 1e-4
second = (profile(q + h) - 2 * profile(q) + profile(q - h)) / h**2
print("q %.10f logl %.6f se %.8f" % (q, profile(q), 1 / np.sqrt(-second)))
