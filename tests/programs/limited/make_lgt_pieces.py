# Fixtures for lgt_pieces.qpf: LGT and PRB of Y on a constant, X1 and X2 over entries
# 1..60000 (X1 missing at 30000), by statsmodels' Newton iterations run to convergence on
# the doubles the program's formulas give.
import math

import numpy as np
import statsmodels.api as sm

x, y = [], []
for t in range(1, 60001):
    if t == 30000:
        continue
    x1 = math.sin(0.37 * t) * 2.0
    x2 = math.cos(1.3 * t)
    noise = math.sin(5.1 * t) + math.cos(0.7 * t * t)
    x.append([1.0, x1, x2])
    y.append(1.0 if (0.3 + 0.8 * x1) - 0.6 * x2 + noise > 0.0 else 0.0)
x, y = np.array(x), np.array(y)
for name, model in (("L", sm.Logit), ("P", sm.Probit)):
    fit = model(y, x).fit(method="newton", tol=1e-14, maxiter=100, disp=0)
    print("COMPUTE %sB1=%r, %sB2=%r, %sB3=%r, %sLOGL=%r, %sSE3=%r" % (
        name, fit.params[0], name, fit.params[1], name, fit.params[2], name, fit.llf, name, fit.bse[2]))
print("rows", len(y), "ones", int(y.sum()))
