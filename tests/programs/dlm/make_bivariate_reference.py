# Two observables, three states (a random walk and two AR states), an exact diffuse
# presample on every state and one component missing at entries 3 and 7: statsmodels'
# exact diffuse filter and smoother. Run with /usr/bin/python3 here.
import numpy as np
from statsmodels.tsa.statespace.mlemodel import MLEModel

rng = np.random.default_rng(37)
A = np.array([[1.0, 0.0, 0.0], [0.0, 0.6, 0.2], [0.0, -0.3, 0.5]])
C = np.array([[1.0, 0.5], [0.4, 1.0], [0.0, 0.7]])  # n x p, y = C'x
SW = np.diag([0.5, 1.0, 0.8])
SV = np.array([[0.3, 0.1], [0.1, 0.4]])
T = 12
x = np.zeros(3)
ys = np.zeros((T, 2))
for t in range(T):
    x = A @ x + rng.multivariate_normal(np.zeros(3), SW)
    ys[t] = C.T @ x + rng.multivariate_normal(np.zeros(2), SV)
ys[2, 1] = np.nan
ys[6, 0] = np.nan


class Biv(MLEModel):
    def __init__(self, endog):
        super().__init__(endog, k_states=3, k_posdef=3)
        self["design"] = C.T
        self["obs_cov"] = SV
        self["transition"] = A
        self["selection"] = np.eye(3)
        self["state_cov"] = SW
        self.ssm.initialize_diffuse()
        self.loglikelihood_burn = 0


res = Biv(ys).smooth([])
# The three diffuse components count no likelihood constant here.
print("llf %.10f" % (res.llf + 3 * 0.5 * np.log(2 * np.pi)))
# statsmodels' gain includes the transition: A K(t), n x p, column by column.
gain = res.filter_results.kalman_gain
cols = [ys[:, 0], ys[:, 1]] + [res.filtered_state[i] for i in range(3)] + \
       [res.smoothed_state[i] for i in range(3)] + [res.smoothed_state_cov[i, i] for i in range(3)] + \
       [gain[i, j] for j in range(2) for i in range(3)]
with open("bivariate_reference.csv", "w") as f:
    f.write("Y1,Y2,F1,F2,F3,S1,S2,S3,V1,V2,V3,G11,G21,G31,G12,G22,G32\n")
    for row in zip(*cols):
        f.write(",".join("NA" if np.isnan(v) else "%.17g" % v for v in row) + "\n")
