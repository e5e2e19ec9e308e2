# The test of equal variances of PSTATS(SPREAD) on the Grunfeld investment series:
# n log(S/n) - sum_g n_g log(s_g/n_g), s_g the sum of squares about firm g's mean, S = sum s_g,
# with G - 1 degrees of freedom (pstats_equal_spread.qpf).
import numpy as np

d = np.genfromtxt("grunfeld_panel.csv", delimiter=",", skip_header=1)
firm, invest = d[:, 0], d[:, 2]
s = np.array([((invest[firm == g] - invest[firm == g].mean()) ** 2).sum() for g in np.unique(firm)])
n_g = np.array([(firm == g).sum() for g in np.unique(firm)])
n = n_g.sum()
print(repr(n * np.log(s.sum() / n) - (n_g * np.log(s / n_g)).sum()), len(s) - 1)
