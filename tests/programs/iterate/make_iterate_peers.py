#!/usr/bin/python3
"""Seeded MA(1) data y = 0.5 + e + 0.4 e{1} (300 observations) and R's conditional least
squares fit arima(y, order=c(0,0,1), method="CSS"), which ITERATE of y = c + e + theta e{1}
is checked against (its residual recursion starts from a zero presample residual); the
gradient steps and tolerance of its optimiser are tightened, as with the defaults it stops
1e-6 short of the minimum."""
import os, subprocess
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(here, 'ma1_data.csv')
rng = np.random.default_rng(20261219)
e = rng.normal(0, 1, 301)
y = 0.5 + e[1:] + 0.4 * e[:-1]
np.savetxt(path, y, header='y', comments='', fmt='%.17g')
script = f'''d <- read.csv("{path}")
m <- arima(d$y, order=c(0,0,1), method="CSS", optim.control=list(reltol=1e-16, maxit=5000, ndeps=c(1e-6, 1e-6)))
cat(sprintf("%.17g", c(coef(m)["intercept"], coef(m)["ma1"], sum(residuals(m)^2))), "\\n")'''
print('R arima CSS (constant theta rss):',
      subprocess.run(['Rscript', '-e', script], capture_output=True, text=True, check=True).stdout.strip())
