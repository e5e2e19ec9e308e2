# Reference figures of panel_transforms.qpf, in its display order.
import numpy as np

d = np.genfromtxt("grunfeld_panel.csv", delimiter=",", names=True)
y, keep = d["INVEST"].reshape(10, 20), d["KEEP"].reshape(10, 20)
m = y.mean(1)
theta = 1 - np.sqrt(1 / (20 + 1))
x = y[0][keep[0] == 1]
n = len(x)
fod = [np.sqrt((n - t - 1) / (n - t)) * (x[t] - x[t + 1:].mean()) for t in range(n - 1)]
print(y[0, 0] - m[0], y[0, 1] - m[0], m[0], m[1], m[9], y[0, 0] - theta * m[0],
      fod[0] / np.sqrt(2), fod[-1] / np.sqrt(2), 0.0, y.var(1)[0], y.var(1)[9])
