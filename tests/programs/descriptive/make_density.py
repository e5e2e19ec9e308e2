# Reference values of density.qpf: kernel densities on the automatic grid (statsmodels
# KDEUnivariate for the Gaussian kernel, direct numpy sums for every kernel), the automatic
# bandwidth 0.79 IQR n^-0.2, a weighted estimate, and histogram counts and densities on
# given edges (numpy histogram). Run with /usr/bin/python3.
import numpy as np
from statsmodels.nonparametric.kde import KDEUnivariate

t = np.arange(1, 51, dtype=float)
x = np.sin(1.3 * t) + 0.5 * np.cos(0.7 * t) + 0.01 * t
n = len(x)
grid = x.min() + np.arange(7) * (x.max() - x.min()) / 6

def kernel(code, u):
    a = np.abs(u)
    if code == "EPA": return np.where(a < 1, 0.75 * (1 - u * u), 0.0)
    if code == "TRI": return np.where(a < 1, 1 - a, 0.0)
    if code == "GAU": return np.exp(-0.5 * u * u) / np.sqrt(2 * np.pi)
    if code == "LOG": return np.exp(-a) / (1 + np.exp(-a)) ** 2
    if code == "FLA": return np.where(a < 1, 0.5, 0.0)
    if code == "PAR":
        return np.where(a < 0.5, 4 / 3 - 8 * u * u * (1 - a), np.where(a < 1, 8 / 3 * (1 - a) ** 3, 0.0))

def density(code, h, w=None):
    w = np.ones(n) if w is None else w
    u = (x[None, :] - grid[:, None]) / h
    return (kernel(code, u) * w).sum(1) / (w.sum() * h)

def show(name, values):
    print(f"COMPUTE {name} = ||" + ",".join(repr(float(v)) for v in values) + "||")

kde = KDEUnivariate(x)
kde.fit(kernel="gau", bw=0.4, fft=False)
sm = kde.evaluate(grid)
assert np.max(np.abs(sm - density("GAU", 0.4))) < 1e-14
show("FG", sm)
u = (x[None, :] - grid[:, None]) / 0.4
show("DG", (kernel("GAU", u) * u).sum(1) / (n * 0.4 ** 2))
h = 0.79 * (np.quantile(x, 0.75) - np.quantile(x, 0.25)) * n ** -0.2
print("EBW", repr(h))
show("FE", density("EPA", h))
for code in ["TRI", "LOG", "FLA", "PAR"]:
    show("F" + code, density(code, 0.6))
w = 1 + (t % 3)
w[4] = -1.0  # dropped
keep = w >= 0
show("FW", density("GAU", 0.5, np.where(keep, w, 0.0)))
edges = np.array([-1.5, -1.0, -0.25, 0.0, 0.5, 1.5])
counts, _ = np.histogram(x, bins=edges)
dens, _ = np.histogram(x, bins=edges, density=True)
show("HC", counts)
show("HD", dens)
c = np.full(50, 2.0)
c[-1] = 10.0
print("OUTLIER", repr(0.2 * (np.quantile(c, 0.99) - np.quantile(c, 0.01)) * 50 ** -0.2))
# A fine automatic grid (spacing below the bandwidth): entries 1, 57, 123 and 200 and the
# sums over all 200 points of the density and of the derivative, plain and weighted.
grid = x.min() + np.arange(200) * (x.max() - x.min()) / 199
kde = KDEUnivariate(x)
kde.fit(kernel="gau", bw=0.4, fft=False, gridsize=200)
sm = kde.evaluate(grid)
u = (x[None, :] - grid[:, None]) / 0.4
dg = (kernel("GAU", u) * u).sum(1) / (n * 0.4 ** 2)
pick = [0, 56, 122, 199]
show("FINE", [*sm[pick], sm.sum(), dg.sum(), np.abs(dg).sum()])
fw = density("GAU", 0.5, np.where(keep, w, 0.0))
show("FINEW", [*fw[pick], fw.sum()])
