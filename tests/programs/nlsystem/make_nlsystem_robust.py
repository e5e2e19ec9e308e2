#!/usr/bin/python3
"""Robust covariances of NLSYSTEM without instruments on sur_data.csv (two linear equations,
iterated GLS): B M B with B = (sum D' S^-1 D)^-1 and M the middle matrix of the scores
s_t = D_t' S^-1 u_t (D_t the residual derivatives), plain, with a Newey-West window of two
lags, and clustered by blocks of ten entries."""
import os
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
y1, y2, x1, x2 = np.loadtxt(os.path.join(here, 'sur_data.csv'), delimiter=',', skiprows=1, unpack=True)
T = len(y1)
one = np.ones(T)
X = np.zeros((T, 2, 5))
X[:, 0, 0], X[:, 0, 1] = one, x1
X[:, 1, 2], X[:, 1, 3], X[:, 1, 4] = one, x2, x1
Y = np.column_stack([y1, y2])
b = np.zeros(5)
S = np.eye(2)
for _ in range(1000):
    Si = np.linalg.inv(S)
    A = np.einsum('tia,ij,tjb->ab', X, Si, X)
    c = np.einsum('tia,ij,tj->a', X, Si, Y)
    nb = np.linalg.solve(A, c)
    u = Y - np.einsum('tia,a->ti', X, nb)
    S = u.T @ u / T
    done = np.max(np.abs(nb - b)) < 1e-15
    b = nb
    if done:
        break
Si = np.linalg.inv(S)
B = np.linalg.inv(np.einsum('tia,ij,tjb->ab', X, Si, X))
s = np.einsum('tia,ij,tj->ta', -X, Si, u)  # D = -X
plain = s.T @ s
hac = plain.copy()
for i in (1, 2):
    w = 1 - i / 3
    G = s[i:].T @ s[:-i]
    hac += w * (G + G.T)
groups = np.arange(T) // 10
clus = sum(np.outer(s[groups == g].sum(0), s[groups == g].sum(0)) for g in np.unique(groups))
for name, M in (('plain', plain), ('newey2', hac), ('cluster10', clus)):
    print(name, ' '.join('%.17g' % v for v in np.sqrt(np.diag(B @ M @ B))))
