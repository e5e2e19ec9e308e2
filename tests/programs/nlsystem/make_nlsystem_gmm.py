#!/usr/bin/python3
"""Seeded data for a system of a nonlinear and a linear equation with endogenous regressors
and four instruments (200 observations), and the fixed points of systems GMM by Gauss-Newton
with forward-difference derivatives (absolute step 1e-6) under the weightings NLSYSTEM uses:
  factored  S^-1 (x) (Z'Z)^-1, S the residual covariance at the estimates;
  mask      the inverse of sum g g', g = u (x) z over the pairs the mask keeps (z3 dropped
            from equation 2), at the estimates;
  input     a given system weight (the identity), with the sandwich whose middle is S (x) Z'Z;
  single    S fixed at the identity: (Z'Z)^-1 in each equation.
Printed: coefficients, standard errors, the criterion and its degrees of freedom."""
import os
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(here, 'gmm_data.csv')
rng = np.random.default_rng(20261219 + 32)
T = 200
z1, z2, z3 = rng.normal(0, 1, T), rng.normal(0, 1, T), rng.normal(0, 1, T)
e = rng.multivariate_normal([0, 0, 0, 0], [[1.0, 0.5, 0.4, 0.2], [0.5, 1.5, 0.1, 0.3],
                                          [0.4, 0.1, 1.0, 0.0], [0.2, 0.3, 0.0, 1.0]], T)
x1 = 0.8 * z1 + 0.5 * z2 + e[:, 2]
x2 = z2 - 0.6 * z3 + e[:, 3]
y1 = 1.5 * np.exp(0.3 * x1) + e[:, 0]
y2 = -1.0 + 0.5 * x2 + 0.8 * x1 + e[:, 1]
np.savetxt(path, np.column_stack([y1, y2, x1, x2, z1, z2, z3]), delimiter=',',
           header='y1,y2,x1,x2,z1,z2,z3', comments='', fmt='%.17g')
y1, y2, x1, x2, z1, z2, z3 = np.loadtxt(path, delimiter=',', skiprows=1, unpack=True)
Z = np.column_stack([np.ones(T), z1, z2, z3])
m = Z.shape[1]


def resid(b):
    return np.column_stack([y1 - b[0] * np.exp(b[1] * x1), y2 - b[2] - b[3] * x2 - b[4] * x1])


def derivs(b):
    u0, h = resid(b), 1e-6
    out = []
    for l in range(len(b)):
        bb = b.copy()
        bb[l] += h
        out.append((resid(bb) - u0) / h)
    return np.stack(out, axis=2)  # T x w x n


def keep(mask):
    return [(i, j) for i in range(2) for j in range(m) if mask[j, i] != 0]


def moments(b, pairs):
    u, d = resid(b), derivs(b)
    g = np.column_stack([u[:, i] * Z[:, j] for i, j in pairs])
    D = np.stack([np.column_stack([d[:, i, l] * Z[:, j] for i, j in pairs]).sum(0) for l in range(d.shape[2])], 1)
    return g, g.sum(0), D


def solve(weight, pairs, b):
    for _ in range(500):
        W = weight(b)
        g, mm, D = moments(b, pairs)
        step = np.linalg.solve(D.T @ W @ D, D.T @ W @ mm)
        b = b - step
        if np.max(np.abs(step) / np.maximum(np.abs(b), 1)) < 1e-14:
            break
    W = weight(b)
    g, mm, D = moments(b, pairs)
    return b, W, D, mm


full = keep(np.ones((m, 2)))
start = np.array([1.0, 0.1, 0.0, 0.0, 0.0])
izz = np.linalg.inv(Z.T @ Z)
sigma = lambda b: resid(b).T @ resid(b) / T


def show(name, b, cov, j, df):
    print(name, 'beta', ' '.join('%.17g' % v for v in b))
    print(name, 'se', ' '.join('%.17g' % v for v in np.sqrt(np.diag(cov))))
    print(name, 'criterion %.17g df %d' % (j, df))


b, W, D, mm = solve(lambda b: np.kron(np.linalg.inv(sigma(b)), izz), full, start)
show('factored', b, np.linalg.inv(D.T @ W @ D), mm @ W @ mm, 8 - 5)

mask = np.ones((m, 2))
mask[3, 1] = 0
pairs = keep(mask)
b, W, D, mm = solve(lambda b: np.linalg.inv(moments(b, pairs)[0].T @ moments(b, pairs)[0]), pairs, start)
show('mask', b, np.linalg.inv(D.T @ W @ D), mm @ W @ mm, 7 - 5)

b, W, D, mm = solve(lambda b: np.eye(8), full, start)
B = np.linalg.inv(D.T @ D)
M = np.kron(sigma(b), Z.T @ Z)
show('input', b, B @ D.T @ M @ D @ B, mm @ mm, 8 - 5)

b, W, D, mm = solve(lambda b: np.kron(np.eye(2), izz), full, start)
show('single', b, np.linalg.inv(D.T @ W @ D), mm @ W @ mm, 8 - 5)

# SWO of the factored case: S^-1 (x) (Z'Z)^-1 at the estimates.
b, W, D, mm = solve(lambda b: np.kron(np.linalg.inv(sigma(b)), izz), full, start)
print('factored weight %.17g %.17g' % (W[0, 0], W[7, 2]))

# JROBUST=STANDARD under the given weight: m'M^-1 m - q'(D'M^-1 D)^-1 q, q = D'M^-1 m, with
# the middle M = S (x) Z'Z of the final residuals.
b, W, D, mm = solve(lambda b: np.eye(8), full, start)
Mi = np.linalg.inv(np.kron(sigma(b), Z.T @ Z))
q = D.T @ Mi @ mm
print('input jrobust %.17g' % (mm @ Mi @ mm - q @ np.linalg.solve(D.T @ Mi @ D, q)))
