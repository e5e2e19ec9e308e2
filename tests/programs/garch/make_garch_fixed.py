#!/usr/bin/python3
# Log likelihoods of GARCH forms at fixed points on the DM/pound returns, for
# garch_options.qpf: S is the mean square about the sample mean; h, u^2 start at S, the
# asymmetry term at S/2; E-GARCH starts log h at log S, |z| at sqrt(2/pi) and z at 0.
# Run: /usr/bin/python3 make_garch_fixed.py
import numpy as np
from scipy import special

y = np.loadtxt("dem2gbp.csv", skiprows=1)
S = np.mean((y - y.mean()) ** 2)


def garch(mu, c, a, b, d=0.0, q=1, sign=None):
    u = y - mu
    a = np.atleast_1d(a)
    up = [S] * q
    vp = [S / 2] * q
    hp = S
    h = np.empty(len(y))
    for t in range(len(y)):
        h[t] = c + b * hp + sum(a[j] * up[j] + d * vp[j] for j in range(q))
        hp = h[t]
        sel = (u[t] >= 0) if sign is not None and sign > 0 else (u[t] < 0)
        up = [u[t] ** 2] + up[:-1]
        vp = [u[t] ** 2 if sel else 0.0] + vp[:-1]
    return u, h


def normal(u, h):
    return -0.5 * np.log(2 * np.pi) - 0.5 * (np.log(h) + u * u / h)


def egarch(mu, c, a, b, d):
    u = y - mu
    lh, az, z = np.log(S), np.sqrt(2 / np.pi), 0.0
    out = 0.0
    for t in range(len(y)):
        lh = c + b * lh + a * az + d * z
        h = np.exp(lh)
        out += normal(u[t], h)
        z = u[t] / np.sqrt(h)
        az = abs(z)
    return out


def student(u, h, nu):
    return (special.gammaln((1 + nu) / 2) - special.gammaln(nu / 2) - 0.5 * np.log(np.pi * (nu - 2) * h)
            - (1 + nu) / 2 * np.log1p(u * u / ((nu - 2) * h)))


print("EVA %.5f" % normal(*garch(0.0, 0.01, 0.15, 0.8)).sum())
print("EGARCH %.5f" % egarch(0.0, -0.3, 0.25, 0.9, -0.05))
print("SIG %.5f" % normal(*garch(0.0, 0.01, 0.15, 0.8, 0.05, sign=1)).sum())
u, h = garch(0.0, 0.05, [0.3, 0.2], 0.0, q=2)
print("CON %.5f" % normal(u, h)[2:].sum())
print("T %.5f" % student(*garch(0.0, 0.01, 0.15, 0.8), 6.0).sum())
