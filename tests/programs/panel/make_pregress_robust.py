# Reference values of pregress_random_robust.qpf: the random-effects fit of Grunfeld's
# investment with given components (s2 = 2500, s2_mu = 7000) as least squares on the
# quasi-demeaned data x - theta_i mean_i(x), theta_i = 1 - sqrt(s2 / (T_i s2_mu + s2)),
# and its HC0 sandwiches (X*'X*)^-1 M (X*'X*)^-1: M clustered by firm (the arellano form)
# and by observation (the white1 form), as plm's vcovHC forms them from the same data.
import numpy as np

d = np.genfromtxt("grunfeld_panel.csv", delimiter=",", skip_header=1)
firm, y = d[:, 0], d[:, 2]
X = np.column_stack([np.ones(len(y)), d[:, 3], d[:, 4]])
s2, s2mu = 2500.0, 7000.0
ys, Xs = y.copy(), X.copy()
for g in np.unique(firm):
    i = firm == g
    theta = 1 - np.sqrt(s2 / (i.sum() * s2mu + s2))
    ys[i] = y[i] - theta * y[i].mean()
    Xs[i] = X[i] - theta * X[i].mean(0)
B = np.linalg.inv(Xs.T @ Xs)
b = B @ Xs.T @ ys
u = ys - Xs @ b
scores = Xs * u[:, None]
g = np.array([scores[firm == f].sum(0) for f in np.unique(firm)])
arellano = B @ (g.T @ g) @ B
white1 = B @ (scores.T @ scores) @ B
np.set_printoptions(precision=15)
print("b", b)
print("arellano", np.sqrt(np.diag(arellano)))
print("white1", np.sqrt(np.diag(white1)))
