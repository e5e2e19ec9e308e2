#!/usr/bin/python3
"""Figures of sw_robust.qpf: General Electric's investment on value and capital over entries
2-20, instruments 1, CGE, CWH, FGE{1}, FWH{1}; with W = (Z'Z)^-1 the estimator is
two-stage least squares; the robust covariance is B X'Z W (s2 Z'Z) W Z'X B with
B = (X'Z W Z'X)^-1 and s2 = u'u / T."""
import os
import numpy as np

d = np.loadtxt(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'grunfeld.csv'), delimiter=',', skiprows=1)
ige, fge, cge, iwh, fwh, cwh = d.T
t = slice(1, 20)
y = ige[t]
X = np.column_stack([np.ones(19), fge[t], cge[t]])
Z = np.column_stack([np.ones(19), cge[t], cwh[t], fge[:19], fwh[:19]])
W = np.linalg.inv(Z.T @ Z)
A = X.T @ Z @ W @ Z.T @ X
b = np.linalg.solve(A, X.T @ Z @ W @ Z.T @ y)
u = y - X @ b
B = np.linalg.inv(A)
V = B @ X.T @ Z @ W @ ((u @ u / 19) * Z.T @ Z) @ W @ Z.T @ X @ B
print('coefficients', repr(list(b)))
print('robust standard errors', repr(list(np.sqrt(np.diag(V)))))
