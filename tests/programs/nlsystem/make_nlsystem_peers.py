#!/usr/bin/python3
"""Seeded data for two linear equations with correlated errors (100 observations) and
R systemfit's iterated SUR (methodResidCov="noDfCor", maxiter=500, tol=1e-12), which
NLSYSTEM of the same two formulas is checked against."""
import os, subprocess
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(here, 'sur_data.csv')
rng = np.random.default_rng(20261219)
n = 100
x1, x2 = rng.normal(0, 1, n), rng.normal(2, 1, n)
e = rng.multivariate_normal([0, 0], [[1.0, 0.6], [0.6, 2.0]], n)
y1 = 1 + 2 * x1 + e[:, 0]
y2 = -1 + 0.5 * x2 + 0.8 * x1 + e[:, 1]
np.savetxt(path, np.column_stack([y1, y2, x1, x2]), delimiter=',', header='y1,y2,x1,x2', comments='', fmt='%.17g')
script = f'''suppressMessages(library(systemfit))
d <- read.csv("{path}")
m <- systemfit(list(e1 = y1 ~ x1, e2 = y2 ~ x2 + x1), method="SUR", data=d, methodResidCov="noDfCor",
               maxiter=500, tol=1e-12)
cat(sprintf("%.17g", c(coef(m), m$residCov[1,1], m$residCov[2,1], m$residCov[2,2])), "\\n")'''
print('systemfit iterated SUR (a1 b1 a2 b2 c2, sigma11 sigma21 sigma22):',
      subprocess.run(['Rscript', '-e', script], capture_output=True, text=True, check=True).stdout.strip())
