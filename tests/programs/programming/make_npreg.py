# Reference values of npreg.qpf: Nadaraya-Watson fits with Gaussian and Epanechnikov
# kernels, the automatic bandwidth, and local linear fits (tricube weights on the
# nearest-neighbour window), computed directly in numpy. Run with /usr/bin/python3.
import numpy as np

t = np.arange(1, 41, dtype=float)
x = 0.3 * t + np.sin(1.7 * t)
y = np.cos(x) + 0.1 * np.sin(5 * t)
n = len(x)
grid = x.min() + np.arange(5) * (x.max() - x.min()) / 4

def nw(kernel, h):
    u = (x[None, :] - grid[:, None]) / h
    k = np.exp(-u * u / 2) if kernel == "gau" else np.where(np.abs(u) < 1, 1 - u * u, 0.0)
    return (k * y).sum(1) / k.sum(1)

def fractile(q):
    # the fractile of the sorted values as the project's Fractile takes it (linear
    # interpolation between order statistics)
    return np.quantile(x, q)

h_auto = 0.79 * (fractile(0.75) - fractile(0.25)) * n ** -0.2
def local_linear(frac):
    order = np.argsort(x, kind="stable")
    xs, ys = x[order], y[order]
    w = int(np.floor(n * frac))
    left, out = 0, []
    for z in grid:
        while left + w - 1 < n - 1 and xs[left + w] - z < z - xs[left]:
            left += 1
        xw, yw = xs[left:left + w], ys[left:left + w]
        e = max(z - xw[0], xw[-1] - z)
        wt = (1 - (np.abs(xw - z) / e) ** 3) ** 3
        # weighted least squares of y on (1, x), evaluated at z
        a = np.vstack([np.ones_like(xw), xw]).T
        beta = np.linalg.solve(a.T @ (wt[:, None] * a), a.T @ (wt * yw))
        out.append(beta[0] + beta[1] * z)
    return np.array(out)

show = lambda name, v: print(name, "||" + ",".join(repr(float(a)) for a in v) + "||")
print("EBW", repr(h_auto))
show("GAUAUTO", nw("gau", h_auto))
show("EPA", nw("epa", 1.5))
show("LOW", local_linear(0.3))
