# Reference values of smodify.qpf: the residual covariance P = M D M' of three equations
# (numpy cholesky), the unit lower M^-1 whose rows weight the earlier residuals, and the
# Schur complement of the block form with a leading block of 1.
import numpy as np

P = np.array([[4.0, 2.0, 1.0], [2.0, 5.0, 3.0], [1.0, 3.0, 6.0]])
L = np.linalg.cholesky(P)
d = np.diag(L)
M = L / d            # unit lower triangular
Minv = np.linalg.inv(M)
print("D", d ** 2)
print("Minv rows", Minv[1, 0], Minv[2, 0], Minv[2, 1])
# y_i = b_i x + u_i with b = (1, 2, 3): new equation i is y_i - sum_j m_ij (y_j - b_j x).
b = np.array([1.0, 2.0, 3.0])
for i in range(3):
    w = -Minv[i, :i]
    print("eq", i + 1, "dependent lags", list(w), "x", b[i] - w @ b[:i])
S22 = P[1:, 1:] - np.outer(P[1:, 0], P[0, 1:]) / P[0, 0]
print("block", S22[0, 0], S22[1, 0], S22[1, 1])
