#!/usr/bin/python3
"""Figures for NLLS's CLUSTER, ZUMEAN and CENTER options on the data of make_nls_peers.py
(nls_data.csv): y = b1 (1 - exp(-b2 x)) with forward-difference derivatives (step 1e-6).
- CLUSTER=FIX(X/5): the standard errors of H (sum over groups of s_g s_g') H at the
  least-squares fixed point, H = (J'J)^-1, s_g = sum over the group of u_t j_t.
- INSTRUMENTS 1 z z^2, UPDATE=NONE (W = (Z'Z)^-1) and ZUMEAN=v: the minimum of
  (Z'u - N v)' W (Z'u - N v).
- INSTRUMENTS 1 z z^2 with the weights rebuilt every iteration (W the inverse of
  sum (g_t - mean g)(g_t - mean g)', g_t = u_t z_t, with CENTER; without the mean otherwise)
  until both the coefficients and W settle: from (150, 0.05) and from the two-stage
  estimates (W = (Z'Z)^-1) the same fixed point.
- The constraint B2 <= 0.09, active at the solution: B1 is the least-squares coefficient of
  1 - exp(-0.09 x), its standard error s / sqrt(g'g) with s^2 = RSS / 198."""
import os
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
d = np.loadtxt(os.path.join(here, 'nls_data.csv'), delimiter=',', skiprows=1)
y, x, w, z = d.T
Z = np.column_stack([np.ones_like(x), z, z * z])
N = len(y)


def u(b):
    return y - b[0] * (1 - np.exp(-b[1] * x))


def jac(b):
    r = u(b)
    return np.column_stack([(u(b + np.eye(2)[i] * 1e-6) - r) * 1e6 for i in range(2)])


def least_squares():
    b = np.array([200.0, 0.1])
    for _ in range(100):
        b = b - np.linalg.lstsq(jac(b), u(b), rcond=None)[0]
    return b


def clustered(b):
    r, J = u(b), jac(b)
    H = np.linalg.inv(J.T @ J)
    g = np.floor(x / 5)
    S = np.zeros((2, 2))
    for k in np.unique(g):
        s = (J[g == k] * r[g == k][:, None]).sum(axis=0)
        S += np.outer(s, s)
    return np.sqrt(np.diag(H @ S @ H))


def gmm(offset=None):
    v = np.zeros(3) if offset is None else offset
    W = np.linalg.inv(Z.T @ Z)
    b = np.array([150.0, 0.05])
    for _ in range(500):
        r = u(b)
        A = Z.T @ jac(b)
        m = Z.T @ r - N * v
        step = np.linalg.solve(A.T @ W @ A, A.T @ W @ m)
        b = b - step
        if np.max(np.abs(step / b)) < 1e-15:
            break
    m = Z.T @ u(b) - N * v
    return b, float(m @ W @ m)


def iterated_gmm(center, start):
    b = np.array(start, dtype=float)
    r = u(b)
    g = Z * r[:, None]
    W = np.linalg.inv(Z.T @ Z)
    for _ in range(2000):
        r = u(b)
        A = Z.T @ jac(b)
        step = np.linalg.solve(A.T @ W @ A, A.T @ W @ (Z.T @ r))
        b = b - step
        r = u(b)
        g = Z * r[:, None]
        if center:
            g = g - g.mean(axis=0)
        W_new = np.linalg.inv(g.T @ g)
        change = np.max(np.abs(W_new - W)) / np.max(np.abs(W_new))
        W = W_new
        if np.max(np.abs(step / b)) < 1e-15 and change < 1e-15:
            break
    m = Z.T @ u(b)
    return b, float(m @ W @ m)


if __name__ == '__main__':
    b = least_squares()
    print('clustered standard errors:', repr(list(clustered(b))))
    bz, jz = gmm(np.array([0.5, 2.0, 40.0]))
    print('GMM with ZUMEAN (b1 b2 uZWZu):', repr(list(bz)), repr(jz))
    two_stage, _ = gmm()
    print('two-stage GMM (b1 b2):', repr(list(two_stage)))
    for center in (False, True):
        for start in ([150.0, 0.05], list(two_stage)):
            bc, jc = iterated_gmm(center, start)
            print('iterated GMM, center', center, 'from', start, '(b1 b2 uZWZu):', repr(list(bc)), repr(jc))
    g = 1 - np.exp(-0.09 * x)
    b1 = (y @ g) / (g @ g)
    rss = float((y - b1 * g) @ (y - b1 * g))
    print('B2 <= 0.09 (b1 rss se(b1)):', repr(b1), repr(rss), repr(np.sqrt(rss / (N - 2) / (g @ g))))
