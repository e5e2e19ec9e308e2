# Reference values of binary_edges.qpf: the probit log likelihood and the standard errors
# of the inverse analytic Hessian at given coefficients that put observations far in the
# lower tail (u below -5), from scipy's log normal distribution function.
import numpy as np
from scipy.stats import norm
from scipy.special import log_ndtr

y = np.loadtxt("binary_edges.csv", delimiter=",", skiprows=1)[:, 0]
x = np.loadtxt("binary_edges.csv", delimiter=",", skiprows=1)[:, 1]
X = np.column_stack([np.ones(len(y)), x])
b = np.array([0.1, 2.5])
q = 2 * y - 1
u = q * (X @ b)
print("u", u)
lam = np.exp(norm.logpdf(u) - log_ndtr(u))
w = (u + lam) * lam
H = (X * w[:, None]).T @ X
np.set_printoptions(precision=16)
print("logl", repr(log_ndtr(u).sum()))
print("se", np.sqrt(np.diag(np.linalg.inv(H))))
print("gradient", (q * lam) @ X)
