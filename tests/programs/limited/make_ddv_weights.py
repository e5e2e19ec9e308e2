# Reference values of ddv_weights.qpf: the multinomial logit of ddv.csv with integer
# weights 1 + (entry mod 3) equals statsmodels MNLogit on the rows replicated that often;
# the same weights with the clustered covariance are checked in the program itself.
import numpy as np
import pandas as pd
import statsmodels.api as sm

d = pd.read_csv("ddv.csv")
w = 1 + np.arange(1, len(d) + 1) % 3
rows = np.repeat(np.arange(len(d)), w)
X = sm.add_constant(d[["X1", "X2"]].values)[rows]
f = sm.MNLogit(d.MULTI.values[rows], X).fit(method="newton", tol=1e-14, disp=0)
np.set_printoptions(precision=15)
print("b", f.params.T.ravel(), "logl", repr(f.llf))
