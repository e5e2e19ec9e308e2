# Reference outputs of the Nile local level at Durbin-Koopman's variances from
# statsmodels' exact diffuse filter and smoother. Run with /usr/bin/python3 here.
import numpy as np
import statsmodels.api as sm

y = sm.datasets.nile.load_pandas().data["volume"].to_numpy(dtype=float)
mod = sm.tsa.UnobservedComponents(y, "llevel")
mod.ssm.initialize_diffuse()
mod.loglikelihood_burn = 0
res = mod.smooth([15099.0, 1469.1])
# The diffuse observation counts no likelihood constant here.
print("llf %.10f" % (res.llf + 0.5 * np.log(2 * np.pi)))
eta = np.append(np.nan, res.smoothed_state_disturbance[0][:-1])  # eta(t) is w(t+1)
cols = [res.filtered_state[0], res.filtered_state_cov[0, 0], res.smoothed_state[0],
        res.smoothed_state_cov[0, 0], res.smoothed_measurement_disturbance[0], eta,
        res.filter_results.kalman_gain[0, 0]]
with open("nile_reference.csv", "w") as f:
    f.write("FX,FV,SX,SV,SE,SW,GAIN\n")
    for row in zip(*cols):
        f.write(",".join("NA" if np.isnan(v) else "%.17g" % v for v in row) + "\n")
