# Writes pregress_layouts.csv (5 individuals x 6 periods, individual by individual, seeded)
# and pregress_layouts.qpf: PREGRESS's first differences on BLOCK and GROUP layouts (each
# individual's first entry leaves the sample; nothing is differenced across individuals)
# and two-way fixed effects with GROUP and BY against least squares with dummies.
#   /usr/bin/python3 make_pregress_layouts.py
import numpy as np

rng = np.random.default_rng(4462)
N, T = 5, 6
ind = np.repeat(np.arange(1, N + 1), T)
per = np.tile(np.arange(1, T + 1), N)
x1 = rng.normal(size=N * T).round(4)
x2 = rng.normal(size=N * T).round(4)
y = (1.5 * x1 - 0.7 * x2 + ind * 0.9 + per * 0.3 + rng.normal(size=N * T)).round(4)
np.savetxt("pregress_layouts.csv", np.column_stack([ind, per, y, x1, x2]), delimiter=",",
           header="ID,PER,Y,X1,X2", comments="", fmt=["%d", "%d", "%.4f", "%.4f", "%.4f"])

def ls(X, v):
    b, *_ = np.linalg.lstsq(X, v, rcond=None)
    return b

# Differences within each individual only.
d = [(y[i] - y[i - 1], x1[i] - x1[i - 1], x2[i] - x2[i - 1]) for i in range(N * T) if per[i] > 1]
d = np.array(d)
bfd = ls(d[:, 1:], d[:, 0])
# Two-way dummies.
D = np.column_stack([x1, x2] + [(ind == i).astype(float) for i in range(1, N + 1)] +
                    [(per == t).astype(float) for t in range(2, T + 1)])
btw = ls(D, y)[:2]

def check(label, what, values, tol):
    out = ["compute ok = 1"]
    for w, v in zip(what, values):
        out.append(f"compute ok = ok * %if(abs({w} - {v!r}) <= {tol} * abs({v!r}), 1, 0)")
    return out + [f'display "{label}" ok']

lines = ["* PREGRESS's first differences on BLOCK and GROUP layouts leave each individual's first",
         "* entry out, and two-way fixed effects with GROUP and BY equal least squares with",
         "* dummies (make_pregress_layouts.py writes this file and its data).",
         "allocate 30", "open data pregress_layouts.csv",
         "data(format=csv,org=col) / id per y x1 x2"]
for opts in ["met=fd,block=6", "met=fd,group=id", "meth=fd,group=id,by=per"]:
    lines += [f"pregress(noprint,{opts}) y", "# constant x1 x2"]
    lines += check(f"FD {opts}", ["%beta(2)", "%beta(3)"], bfd, 1e-9)
    lines += [f'display "observations" %nobs']
lines += ["pregress(noprint,group=id,by=per,effects=both) y", "# constant x1 x2"]
lines += check("two-way GROUP BY", ["%beta(2)", "%beta(3)"], btw, 1e-9)
lines += ["pregress(noprint,block=6,effects=both) y", "# x1 x2 constant"]
lines += check("two-way BLOCK", ["%beta(1)", "%beta(2)"], btw, 1e-9)
lines += ['display "degrees of freedom: 30 less 2 slopes less 10 effects" %ndf']
open("pregress_layouts.qpf", "w").write("\n".join(lines) + "\n")
