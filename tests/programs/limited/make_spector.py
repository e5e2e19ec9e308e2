# Writes spector.csv (statsmodels' Spector and Mazzeo data) and prints the reference
# values of spector_binary.qpf: statsmodels Logit and Probit coefficients, standard
# errors and log likelihoods, the pseudo-R^2 1 - (L0/L)^(2 L0/N), and the robust and
# clustered sandwiches formed in numpy from the analytic scores.
import numpy as np
import statsmodels.api as sm
from scipy.stats import norm

d = sm.datasets.spector.load_pandas().data
d["GROUP"] = np.arange(len(d)) // 4
d[["GRADE", "GPA", "TUCE", "PSI", "GROUP"]].to_csv("spector.csv", index=False, float_format="%.2f")
y = d["GRADE"].values
X = np.column_stack([np.ones(len(y)), d[["GPA", "TUCE", "PSI"]].values])
cluster = np.arange(len(y)) // 4
np.set_printoptions(precision=15)
for name, model in (("logit", sm.Logit), ("probit", sm.Probit)):
    f = model(y, X).fit(method="newton", tol=1e-14, disp=0)
    b = f.params
    z = X @ b
    q = 2 * y - 1
    if name == "logit":
        lam = 1 / (1 + np.exp(q * z))
    else:
        lam = norm.pdf(q * z) / norm.cdf(q * z)
    scores = (q * lam)[:, None] * X
    B = np.linalg.inv(-f.model.hessian(b))
    robust = B @ (scores.T @ scores) @ B
    g = np.array([scores[cluster == c].sum(0) for c in np.unique(cluster)])
    clustered = B @ (g.T @ g) @ B
    L, L0, N = f.llf, f.llnull, len(y)
    print(name, "b", b)
    print(name, "se", f.bse)
    print(name, "logl", repr(L), "estrella", repr(1 - (L0 / L) ** (2 * L0 / N)))
    print(name, "robust se", np.sqrt(np.diag(robust)))
    print(name, "cluster se", np.sqrt(np.diag(clustered)))
f = sm.Logit(y, X).fit(method="newton", tol=1e-14, disp=0)
print("logit llr", repr(f.llr), "significance", repr(f.llr_pvalue))
