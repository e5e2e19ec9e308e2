# Reference values of filter_hp_panel.qpf: the Hodrick-Prescott trend (lambda 100) of each of
# three individuals of 12 periods on its own (statsmodels hpfilter); writes hp_panel.csv with
# the data and the trend. Run with /usr/bin/python3.
import numpy as np
from statsmodels.tsa.filters.hp_filter import hpfilter

rng = np.random.default_rng(20261227)
x, trend = [], []
for i in range(3):
    y = 10.0 * i + np.cumsum(rng.normal(size=12)) + 0.3 * np.arange(12) * (i - 1)
    _, tau = hpfilter(y, lamb=100.0)
    x.extend(y)
    trend.extend(tau)
with open("hp_panel.csv", "w") as f:
    f.write("X,HPT\n")
    for a, b in zip(x, trend):
        f.write(f"{a!r},{b!r}\n")
