#!/usr/bin/python3
# scipy maxima of the DVE, BEKK and DCC likelihoods of make_mv_garch.py on
# mv_garch_data.csv (Y1, Y2, constant means) for mv_garch_fits.qpf; the starts are the
# instruction's: least-squares means, C = 0.5 S (BEKK: its Cholesky factor),
# A = 0.05, B = 0.45 on the diagonals (square roots for BEKK), DCC (0.1, 0.8).
# Run: /usr/bin/python3 make_mv_garch_fits.py
import numpy as np
from scipy.optimize import minimize

import contextlib
import io
import runpy
import types

# The recursions and data of make_mv_garch.py, loaded without its listing.
with contextlib.redirect_stdout(io.StringIO()):
    mv = types.SimpleNamespace(**runpy.run_path("make_mv_garch.py"))

Y = mv.y[:, :2]
S = mv.presample(Y)
ybar = Y.mean(axis=0)


def dve(th):
    step = mv.dve(th[2:5], th[5:8], th[8:11])
    return mv.multivariate(Y, th[:2], step)


def bekk(th):
    Lc, Ab, Bb = th[2:5], th[5:9].reshape(2, 2), th[9:13].reshape(2, 2)
    def step(Hl, Ul, Vl, S_, st, t):
        L = mv.lower(Lc, 2)
        H = L @ L.T + Ab.T @ Ul @ Ab + Bb.T @ Hl @ Bb
        return H, H
    return mv.multivariate(Y, th[:2], step)


def dcc(th):
    if not (th[8] >= -0.05 and th[9] >= -0.05 and th[8] + th[9] <= 1.01):
        return -1e10
    step = mv.correlation("SIM", "DCC", th[2:4], th[4:6], th[6:8], extra=th[8:10])
    return mv.multivariate(Y, th[:2], step)


def safe(f):
    def g(th):
        try:
            v = f(th)
        except (AssertionError, np.linalg.LinAlgError, FloatingPointError):
            return 1e10
        return -v if np.isfinite(v) else 1e10
    return g


Sp = mv.vech(S)
L0 = np.linalg.cholesky(0.5 * S)
starts = {
    "DVE": np.r_[ybar, 0.5 * Sp, [0.05, 0, 0.05], [0.45, 0, 0.45]],
    "BEKK": np.r_[ybar, L0[0, 0], L0[1, 0], L0[1, 1], [np.sqrt(0.05), 0, 0, np.sqrt(0.05)], [np.sqrt(0.45), 0, 0, np.sqrt(0.45)]],
    "DCC": np.r_[ybar, 0.5 * np.diag(S), [0.05, 0.05], [0.45, 0.45], [0.1, 0.8]],
}
for name, f in (("DVE", dve), ("BEKK", bekk), ("DCC", dcc)):
    r = minimize(safe(f), starts[name], method="Nelder-Mead", options={"maxiter": 40000, "maxfev": 40000, "xatol": 1e-9, "fatol": 1e-11})
    r = minimize(safe(f), r.x, method="BFGS", options={"gtol": 1e-8})
    r = minimize(safe(f), r.x, method="Nelder-Mead", options={"maxiter": 40000, "maxfev": 40000, "xatol": 1e-10, "fatol": 1e-12})
    print(name, "%.8f" % -r.fun, " ".join("%.9f" % v for v in r.x))
