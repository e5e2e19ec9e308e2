# statsmodels' filter and smoother, ergodic presample, 120 entries:
#   A-C: one AR(1) state, one observable, every observation present (A), the observation
#        missing at entry 70 (B), SV doubled at entry 80 (C);
#   D:   ten states with a banded transition (0.9 on the diagonal, 0.05 above it), two
#        observables.
# Run with /usr/bin/python3 here.
import numpy as np
from statsmodels.tsa.statespace.mlemodel import MLEModel

rng = np.random.default_rng(11)
T = 120


class Model(MLEModel):
    def __init__(self, endog, a, c, sw, sv):
        super().__init__(endog, k_states=a.shape[0], k_posdef=a.shape[0])
        self["design"] = c.T
        self["obs_cov"] = sv
        self["transition"] = a
        self["selection"] = np.eye(a.shape[0])
        self["state_cov"] = sw
        self.ssm.initialize_stationary()


def simulate(a, c, sw, sv):
    x = np.zeros(a.shape[0])
    ys = np.zeros((T, c.shape[1]))
    for t in range(T):
        x = a @ x + rng.multivariate_normal(np.zeros(a.shape[0]), sw)
        ys[t] = c.T @ x + rng.multivariate_normal(np.zeros(c.shape[1]), sv)
    return ys


a1, c1, sw1, sv1 = np.array([[0.7]]), np.array([[1.0]]), np.array([[0.5]]), np.array([[0.3]])
y = simulate(a1, c1, sw1, sv1)
missing = y.copy()
missing[69, 0] = np.nan
varying = np.repeat(sv1[:, :, None], T, axis=2)
varying[:, :, 79] *= 2.0
n = 10
a10 = 0.9 * np.eye(n) + 0.05 * np.eye(n, k=1)
c10 = 0.3 * rng.normal(size=(n, 2))
sw10, sv10 = np.eye(n), 0.5 * np.eye(2)
y10 = simulate(a10, c10, sw10, sv10)
bump = np.zeros(T)
bump[79] = 1.0
cols = [y[:, 0], missing[:, 0], bump, y10[:, 0], y10[:, 1]]
names = ["Y", "YM", "BUMP", "Z1", "Z2"]
with open("settled_reference.txt", "w") as f:
    for tag, model, states in (("A", Model(y, a1, c1, sw1, sv1), [0]), ("B", Model(missing, a1, c1, sw1, sv1), [0]),
                               ("C", Model(y, a1, c1, sw1, varying), [0]),
                               ("D", Model(y10, a10, c10, sw10, sv10), [0, n - 1])):
        # statsmodels' own steady-state shortcut (a tolerance) moves B's log likelihood by
        # 1.3e-9; the full recursion is the reference.
        model.ssm.tolerance = 0
        res = model.smooth([])
        f.write("%s %.10f\n" % (tag, res.llf))
        for i in states:
            cols += [res.filtered_state[i], res.filtered_state_cov[i, i], res.smoothed_state[i],
                     res.smoothed_state_cov[i, i]]
            names += ["%sF%d" % (tag, i + 1), "%sP%d" % (tag, i + 1), "%sS%d" % (tag, i + 1), "%sV%d" % (tag, i + 1)]
with open("settled_reference.csv", "w") as f:
    f.write(",".join(names) + "\n")
    for row in zip(*cols):
        f.write(",".join("NA" if np.isnan(v) else "%.17g" % v for v in row) + "\n")
# The loadings of D as settled_recursion.qpf writes them.
with open("settled_reference.txt", "a") as f:
    f.write("CM ||" + "|".join(", ".join("%.17g" % v for v in row) for row in c10) + "||\n")
