# The constrained minima that find_constraints.qpf checks, from scipy's SLSQP.
from scipy.optimize import minimize

f = lambda v: v[0] ** 2 + v[1] ** 2
equality = {"type": "eq", "fun": lambda v: v[0] + v[1] - 1}
at_least = {"type": "ineq", "fun": lambda v: v[0] - 0.7}
for constraints in ([equality], [equality, at_least]):
    r = minimize(f, [0.1, 0.1], method="SLSQP", constraints=constraints, tol=1e-12)
    print(r.x)
