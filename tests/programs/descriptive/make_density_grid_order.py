# Reference values of density_grid_order.qpf: histogram densities of the 50 values of
# density.qpf on the edges -1.5, -0.75, 0, 0.5, 1, 1.75 (numpy histogram, density=True).
# Run with /usr/bin/python3.
import numpy as np

t = np.arange(1, 51, dtype=float)
x = np.sin(1.3 * t) + 0.5 * np.cos(0.7 * t) + 0.01 * t
edges = np.array([-1.5, -0.75, 0.0, 0.5, 1.0, 1.75])
d, _ = np.histogram(x, bins=edges, density=True)
print("COMPUTE HD = ||" + ",".join(repr(float(v)) for v in d) + "||")
