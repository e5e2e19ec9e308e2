#!/usr/bin/python3
"""Seeded data for y = b1 (1 - exp(-b2 x)) + e from (200, 0.1), with an instrument set and
weights, and the figures NLLS is checked against: R nls (plain and with weights=), gretl nls,
and the GMM estimate with W = (Z'Z)^-1 computed here with numpy (Gauss-Newton on the GMM
criterion with the same forward differences NLLS uses).
Usage: make_nls_peers.py [N OUT.csv]  (no arguments: the fixture nls_data.csv and a listing)"""
import subprocess, sys, tempfile, os
import numpy as np


def make(n, path):
    rng = np.random.default_rng(20261219)
    x = rng.uniform(1, 50, n)
    e = rng.normal(0, 5, n)
    w = rng.uniform(0.5, 2.0, n)
    y = 200 * (1 - np.exp(-0.1 * x)) + e / np.sqrt(w)
    z = x + rng.normal(0, 1, n)
    np.savetxt(path, np.column_stack([y, x, w, z]), delimiter=',', header='y,x,w,z', comments='', fmt='%.17g')
    return y, x, w, z


def r_nls(path):
    script = f'''d <- read.csv("{path}")
m <- nls(y ~ b1*(1-exp(-b2*x)), data=d, start=list(b1=150, b2=0.05), control=nls.control(tol=1e-8, scaleOffset=1, maxiter=500))
mw <- nls(y ~ b1*(1-exp(-b2*x)), data=d, weights=w, start=list(b1=150, b2=0.05), control=nls.control(tol=1e-8, scaleOffset=1, maxiter=500))
cat(sprintf("%.17g", c(coef(m), deviance(m), coef(mw), deviance(mw), logLik(mw))), "\\n")'''
    out = subprocess.run(['Rscript', '-e', script], capture_output=True, text=True, check=True).stdout
    return [float(v) for v in out.split()]


def gretl_nls(path):
    script = f'''open "{path}" --quiet
scalar b1 = 150
scalar b2 = 0.05
set nls_toler 1e-14
nls y = b1*(1-exp(-b2*x))
  params b1 b2
end nls --quiet
printf "%.17g %.17g %.17g\\n", $coeff[1], $coeff[2], $ess
'''
    with tempfile.NamedTemporaryFile('w', suffix='.inp', delete=False) as f:
        f.write(script)
    out = subprocess.run(['gretlcli', '-b', f.name], capture_output=True, text=True, check=True).stdout
    os.unlink(f.name)
    line = [l for l in out.splitlines() if l.strip() and l.split()[0][0] in '-0123456789'][-1]
    return [float(v) for v in line.split()]


def gmm(y, x, z, iterated=False):
    """Gauss-Newton on u'Z W Z'u with W = (Z'Z)^-1, or (iterated) with W the inverse of
    sum u(t)^2 z(t) z(t)' at the current residuals until both settle."""
    Z = np.column_stack([np.ones_like(x), z, z * z])
    W = np.linalg.inv(Z.T @ Z)
    b = np.array([150.0, 0.05])
    u = lambda b: y - b[0] * (1 - np.exp(-b[1] * x))
    for _ in range(500):
        r = u(b)
        J = np.column_stack([(u(b + np.eye(2)[i] * 1e-6) - r) * 1e6 for i in range(2)])
        A = Z.T @ J
        step = np.linalg.solve(A.T @ W @ A, A.T @ W @ (Z.T @ r))
        b = b - step
        if iterated:
            r = u(b)
            W = np.linalg.inv((Z * (r * r)[:, None]).T @ Z)
        if np.max(np.abs(step / b)) < 1e-15:
            break
    m = Z.T @ u(b)
    return list(b) + [float(m @ W @ m)]


def robust(y, x):
    """The Gauss-Newton fixed point with forward differences (step 1e-6) and the standard
    errors of the sandwich (J'J)^-1 (sum u^2 j j') (J'J)^-1 there."""
    b = np.array([200.0, 0.1])
    u = lambda b: y - b[0] * (1 - np.exp(-b[1] * x))
    for _ in range(100):
        r = u(b)
        J = np.column_stack([(u(b + np.eye(2)[i] * 1e-6) - r) * 1e6 for i in range(2)])
        b = b - np.linalg.lstsq(J, r, rcond=None)[0]
    r = u(b)
    J = np.column_stack([(u(b + np.eye(2)[i] * 1e-6) - r) * 1e6 for i in range(2)])
    H = np.linalg.inv(J.T @ J)
    V = H @ ((J * (r * r)[:, None]).T @ J) @ H
    return list(np.sqrt(np.diag(V)))


if __name__ == '__main__':
    if len(sys.argv) == 3:
        make(int(sys.argv[1]), sys.argv[2])
        sys.exit(0)
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, 'nls_data.csv')
    y, x, w, z = make(200, path)
    print('R nls (b1 b2 rss, weighted b1 b2 rss logL):', r_nls(path))
    print('gretl nls (b1 b2 rss):', gretl_nls(path))
    print('numpy GMM, instruments 1 z z^2, W = (Z\'Z)^-1 (b1 b2 uZWZu):', gmm(y, x, z))
    print('numpy robust standard errors of NLLS:', robust(y, x))
    print('numpy iterated GMM, W from the residuals (b1 b2 J):', gmm(y, x, z, True))
