# Reference values of lqprog.qpf: scipy linprog (HiGHS) for the linear programs and
# R quadprog::solve.QP for the quadratic ones. Run with /usr/bin/python3.
import subprocess
import numpy as np
from scipy.optimize import linprog

def lp(c, a, b, e, g):
    a, b = np.array(a, float), np.array(b, float)
    m = len(b)
    ub = list(range(e, m))
    sign = np.array([-1.0 if i >= m - g else 1.0 for i in ub])
    r = linprog(c, A_ub=a[ub] * sign[:, None] if ub else None, b_ub=b[ub] * sign if ub else None,
                A_eq=a[:e] if e else None, b_eq=b[:e] if e else None, bounds=[(0, None)] * len(c), method="highs")
    if r.status != 0:
        return r.status, None, None, None
    # Multipliers of the rows as written: <= rows as scipy gives them, >= rows negated.
    mult = list(r.eqlin.marginals) if e else []
    mult += list(r.ineqlin.marginals * sign) if ub else []
    return r.status, r.fun, r.x, mult

cases = {
    "WYNDOR": ([-3, -5], [[1, 0], [0, 2], [3, 2]], [4, 12, 18], 0, 0),
    "MIXED": ([2, 3, 1], [[1, -1, -2], [1, 1, 1], [1, 2, 0], [0, 1, 3]], [-2, 10, 3, 4], 1, 2),
    "DIET": ([1, 2, 3], [[1, 1, 1], [1, 1, 0], [0, 1, 1]], [6, 5, 2], 1, 1),
}
for name, (c, a, b, e, g) in cases.items():
    st, f, x, mult = lp(c, a, b, e, g)
    print(name, st, repr(f), list(map(repr, x)), list(map(repr, mult)))
print("INFEASIBLE", lp([1, 1], [[1, 1]], [-1], 1, 0)[0], lp([1, 1], [[1, 1], [1, 1]], [1, 3], 0, 1)[0])

r = """library(quadprog)
# min 1/2 x'Dx - d'x, constraints t(Amat) x >= bvec, the first meq equalities
show <- function(s) cat(sprintf('%.15g', s$value), sprintf('%.15g', s$solution), '|', sprintf('%.15g', s$Lagrangian), '\n')
D <- matrix(c(4, 1, 0, 1, 3, 1, 0, 1, 2), 3)
c <- c(-8, -6, -4)
# x1 + x2 + x3 <= 2 and x >= 0
show(solve.QP(D, -c, cbind(c(-1, -1, -1), diag(3)), c(-2, 0, 0, 0)))
# x1 + x2 = 1 and x1 >= 0 only (x2, x3 free), x1 - x3 >= 0.5
D2 <- matrix(c(2, 0, 0, 0, 2, 0, 0, 0, 2), 3)
c2 <- c(-2, 4, 1)
show(solve.QP(D2, -c2, cbind(c(1, 1, 0), c(1, 0, -1), c(1, 0, 0)), c(1, 0.5, 0), meq = 1))
"""
print(subprocess.run(["Rscript", "-e", r], capture_output=True, text=True).stdout)
