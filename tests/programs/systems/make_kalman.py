#!/usr/bin/python3
"""Reference values of kalman.qpf: statsmodels RecursiveLS on the one-equation system
Y1 on Y1{1}, Y1{2} and the constant over entries 3..200 of var4.csv (make_var_prior.py).

kalman_rls.csv: column REC, entries 1..200: resid_recursive at entries 21..200 (the
entries KALMAN adds after ESTIMATE over 1..20), 0 elsewhere.
"""
import numpy as np
from statsmodels.regression.recursive_ls import RecursiveLS

v = np.loadtxt("var4.csv", delimiter=",", skiprows=1)
y = v[:, 0]
X = np.column_stack([y[1:-1], y[:-2], np.ones(len(y) - 2)])
res = RecursiveLS(y[2:], X).fit()
rec = np.zeros(200)
# Model row i is entry i + 3; entry 21 is row 18.
rec[20:] = res.resid_recursive[18:]
np.savetxt("kalman_rls.csv", rec, fmt="%.17g", header="REC", comments="")
