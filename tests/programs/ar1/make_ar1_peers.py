#!/usr/bin/python3
"""Seeded data for y = 1 + 2 x1 - 0.5 x2 + u, u(t) = 0.6 u(t-1) + e(t) (200 observations),
and the figures AR1 is checked against: gretl ar1 (Cochrane-Orcutt), ar1 --hilu and
ar1 --pwe (the iterated Prais-Winsten
fixed point, listed beside the minimum of the Prais-Winsten sum of squares that METHOD=PW
finds), and R arima(order=c(1,0,0), xreg, method="ML") with the constant in xreg.
Usage: make_ar1_peers.py [N OUT.csv]  (no arguments: the fixture ar1_data.csv and a listing)"""
import os, subprocess, sys, tempfile
import numpy as np


def make(n, path, k=2):
    rng = np.random.default_rng(20261219)
    x = rng.normal(0, 1, (n, k)) + np.linspace(0, 3, n)[:, None]
    e = rng.normal(0, 1, n)
    u = np.zeros(n)
    u[0] = e[0] / np.sqrt(1 - 0.36)
    for t in range(1, n):
        u[t] = 0.6 * u[t - 1] + e[t]
    beta = np.array([2.0, -0.5] + [0.25] * (k - 2))
    y = 1 + x @ beta + u
    names = ','.join(['y'] + ['x%d' % (i + 1) for i in range(k)])
    np.savetxt(path, np.column_stack([y, x]), delimiter=',', header=names, comments='', fmt='%.17g')


def gretl(path):
    script = f'''open "{path}" --quiet
setobs 1 1 --time-series
ar1 y const x1 x2 --quiet
printf "CORC %.17g %.17g %.17g %.17g\\n", $coeff[1], $coeff[2], $coeff[3], $rho
ar1 y const x1 x2 --hilu --quiet
printf "HILU %.17g %.17g %.17g %.17g\\n", $coeff[1], $coeff[2], $coeff[3], $rho
ar1 y const x1 x2 --pwe --quiet
printf "PWE %.17g %.17g %.17g %.17g\\n", $coeff[1], $coeff[2], $coeff[3], $rho
'''
    with tempfile.NamedTemporaryFile('w', suffix='.inp', delete=False) as f:
        f.write(script)
    out = subprocess.run(['gretlcli', '-b', f.name], capture_output=True, text=True, check=True).stdout
    os.unlink(f.name)
    return [l for l in out.splitlines() if l.split()[:1] and l.split()[0] in ('CORC', 'HILU', 'PWE')]


def r_ml(path):
    script = f'''d <- read.csv("{path}")
X <- cbind(1, d$x1, d$x2)
m <- arima(d$y, order=c(1,0,0), xreg=X, include.mean=FALSE, method="ML", optim.control=list(reltol=1e-12))
cat(sprintf("%.17g", c(coef(m)[2:4], coef(m)[1], m$loglik)), "\\n")'''
    return subprocess.run(['Rscript', '-e', script], capture_output=True, text=True, check=True).stdout.strip()


def numpy_fixed_points(path):
    """The Cochrane-Orcutt fixed point (first entry dropped) and the iterated Prais-Winsten
    one (first entry kept, rho from the residual pairs), iterated to 1e-15."""
    d = np.loadtxt(path, delimiter=',', skiprows=1)
    y, X = d[:, 0], np.column_stack([np.ones(len(d)), d[:, 1:]])
    out = []
    for keep in (False, True):
        r = 0.0
        for _ in range(1000):
            ys, Xs = y[1:] - r * y[:-1], X[1:] - r * X[:-1]
            if keep:
                f = np.sqrt(1 - r * r)
                ys, Xs = np.concatenate([[f * y[0]], ys]), np.vstack([f * X[0], Xs])
            b = np.linalg.lstsq(Xs, ys, rcond=None)[0]
            u = y - X @ b
            rn = (u[1:] @ u[:-1]) / (u[:-1] @ u[:-1])
            if abs(rn - r) < 1e-15:
                break
            r = rn
        out.append(list(b) + [r])
    return out


def numpy_iv_corc(path):
    """Cochrane-Orcutt with instruments 1, x1, x2, x1{1}, x2{1} over entries 2 to 200:
    W = (Z'Z)^-1 over that range, the coefficients at each RHO by instrumental variables on
    the quasi-differenced rows 3 to 200, RHO from the residual pairs, to 1e-15."""
    d = np.loadtxt(path, delimiter=',', skiprows=1)
    y, X = d[:, 0], np.column_stack([np.ones(len(d)), d[:, 1:]])
    Z = np.column_stack([X[1:], X[:-1, 1:]])  # rows for entries 2..200
    yy, XX = y[1:], X[1:]
    W = np.linalg.inv(Z.T @ Z)
    r = 0.0
    for _ in range(1000):
        ys, Xs, Zs = yy[1:] - r * yy[:-1], XX[1:] - r * XX[:-1], Z[1:]
        A = Zs.T @ Xs
        b = np.linalg.solve(A.T @ W @ A, A.T @ W @ (Zs.T @ ys))
        u = yy - XX @ b
        rn = (u[1:] @ u[:-1]) / (u[:-1] @ u[:-1])
        if abs(rn - r) < 1e-15:
            break
        r = rn
    return list(b) + [r]


def numpy_pw_search(path):
    """The minimum over RHO of the Prais-Winsten sum of squares (first entry kept)."""
    from scipy.optimize import minimize_scalar
    d = np.loadtxt(path, delimiter=',', skiprows=1)
    y, X = d[:, 0], np.column_stack([np.ones(len(d)), d[:, 1:]])

    def fit(r):
        f = np.sqrt(1 - r * r)
        ys = np.concatenate([[f * y[0]], y[1:] - r * y[:-1]])
        Xs = np.vstack([f * X[0], X[1:] - r * X[:-1]])
        b = np.linalg.lstsq(Xs, ys, rcond=None)[0]
        return b, float(np.sum((ys - Xs @ b) ** 2))

    r = minimize_scalar(lambda r: fit(r)[1], bounds=(-0.9999, 0.9999), method='bounded',
                        options={'xatol': 1e-13}).x
    return list(fit(r)[0]) + [r]


if __name__ == '__main__':
    if len(sys.argv) == 3:
        make(int(sys.argv[1]), sys.argv[2], k=5)
        sys.exit(0)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'ar1_data.csv')
    make(200, path)
    print('\n'.join(gretl(path)))
    print('numpy CORC, PW fixed points:', numpy_fixed_points(path))
    print('numpy PW search minimum:', numpy_pw_search(path))
    print('numpy Cochrane-Orcutt with instruments:', numpy_iv_corc(path))
    print('R arima ML (b0 b1 b2 rho loglik):', r_ml(path))
