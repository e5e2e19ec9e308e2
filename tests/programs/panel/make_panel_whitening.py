# Writes panel_whitening.qpf: PANEL's KR whitening of each individual's vector by U^-1
# (KR = U U', U upper triangular) on a seeded panel of 3 individuals x 4 periods, balanced
# and with entry 6 left out (its period then contributes nothing to the earlier ones),
# and the IDENTRIES lists of the same layout.
#   /usr/bin/python3 make_panel_whitening.py
import numpy as np

rng = np.random.default_rng(4465)
N, T = 3, 4
x = rng.normal(size=N * T).round(3)
a = rng.normal(size=(T, T)).round(2)
kr = a @ a.T + T * np.eye(T)
rev = np.eye(T)[::-1]
u = rev @ np.linalg.cholesky(rev @ kr @ rev) @ rev
assert np.allclose(u @ u.T, kr) and np.allclose(np.tril(u, -1), 0)

def whiten(xs, present):
    y = np.zeros(T)
    for p in range(T - 1, -1, -1):
        if present[p]:
            y[p] = (xs[p] - u[p, p + 1:] @ y[p + 1:]) / u[p, p]
    return y

balanced = np.concatenate([whiten(x[i * T:(i + 1) * T], [True] * T) for i in range(N)])
keep = np.ones(N * T, bool)
keep[5] = False
partial = np.concatenate([whiten(x[i * T:(i + 1) * T], keep[i * T:(i + 1) * T]) for i in range(N)])

rows = "|".join(",".join(repr(float(kr[r, c])) for c in range(r + 1)) for r in range(T))
lines = ["* PANEL's KR whitening against numpy (make_panel_whitening.py writes this file): each",
         "* individual's vector becomes U^-1 x with KR = U U', U upper triangular; with entry 6",
         "* left out its period adds nothing to the earlier ones and it stays missing. IDENTRIES",
         "* lists each individual's entries.",
         "calendar(panel=4)", "allocate 3//4", "dec symm kr(4,4)", f"compute kr = ||{rows}||",
         "set x = 0.0"]
lines += [f"set x {i + 1} {i + 1} = {v!r}" for i, v in enumerate(x)]
lines += ["panel(kr=kr) x / y", "panel(kr=kr,smpl=t<>6) x / z", "compute ok = 1"]
for i in range(N * T):
    lines.append(f"compute ok = ok * %if(abs(y({i + 1}) - {balanced[i]!r}) <= 1e-12 * (1 + abs({balanced[i]!r})), 1, 0)")
lines.append('display "balanced" ok')
lines.append("compute ok = 1")
for i in range(N * T):
    if keep[i]:
        lines.append(f"compute ok = ok * %if(abs(z({i + 1}) - {partial[i]!r}) <= 1e-12 * (1 + abs({partial[i]!r})), 1, 0)")
lines += ['display "entry 6 left out" ok %valid(z(6))',
          "dec vector[vector[integer]] ide", "panel(identries=ide,smpl=t<>6)",
          "display %ngroup %rows(ide(1)) %rows(ide(2)) %rows(ide(3))", "display ide(2)"]
open("panel_whitening.qpf", "w").write("\n".join(lines) + "\n")
