#!/usr/bin/python3
# The problems of dsge_qz_bench in numpy and scipy: the QZ solve of a 200-state saddle-path
# system (ordqz plus the solve in numpy), QZ of a 300 x 300 pair (ordqz) and numpy eigh
# of a symmetric matrix of order 1,000. Best of 5, in milliseconds.
# With --write FOLDER it first writes the problems there (raw float64, column by column), for
# dsge_qz_bench to solve the same matrices: QUOB_BENCH_PROBLEMS=FOLDER dsge_qz_bench.
import os
import sys
import time

import numpy as np
from scipy.linalg import ordqz, pinv, qr

rng = np.random.default_rng(39)


def best(f, runs=5):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return 1000 * min(times)


n, k, m = 200, 10, 20
u = np.triu(rng.normal(size=(n, n)) * 0.1, 1)
u[np.diag_indices(n)] = np.concatenate([rng.uniform(0.1, 0.9, n - m), rng.uniform(1.3, 2.5, m)])
q, _ = qr(rng.normal(size=(n, n)))
g0, g1 = np.eye(n), q @ u @ q.T
psi, pi, c = rng.normal(size=(n, k)), rng.normal(size=(n, m)), rng.normal(size=(n, 1))


def solve():
    s, t, alpha, beta, qq, z = ordqz(g1, g0, sort="iuc", output="real")
    ns = int(np.sum(np.abs(alpha / beta) < 1))
    qt = qq.T
    q1, q2 = qt[:ns], qt[ns:]
    t11, t12, t22 = t[:ns, :ns], t[:ns, ns:], t[ns:, ns:]
    s11, s12, s22 = s[:ns, :ns], s[:ns, ns:], s[ns:, ns:]
    phi = (q1 @ pi) @ pinv(q2 @ pi)
    t11i = np.linalg.inv(t11)
    x = np.zeros((n, n))
    x[:ns, :ns] = t11i
    x[:ns, ns:] = t11i @ (phi @ t22 - t12)
    x[ns:, ns:] = np.eye(n - ns)
    zx = z @ x
    a = z[:, :ns] @ t11i @ np.hstack([s11, s12 - phi @ s22]) @ z.T
    qtop = q1 - phi @ q2
    f = zx[:, :ns] @ qtop @ psi
    zc = zx @ np.vstack([qtop @ c, np.linalg.solve(t22 - s22, q2 @ c)])
    return a, f, zc


a3, b3 = rng.normal(size=(300, 300)), rng.normal(size=(300, 300))
x = rng.normal(size=(1000, 1000))
s = x + x.T
if len(sys.argv) > 2 and sys.argv[1] == "--write":
    folder = sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    for name, array in (("dsge_g1", g1), ("dsge_psi", psi), ("dsge_pi", pi), ("dsge_c", c), ("qz_a", a3),
                        ("qz_b", b3), ("eigen_s", s)):
        np.asfortranarray(array, dtype="<f8").T.tofile(os.path.join(folder, name + ".bin"))
print("BM_SolveLinearModelQZ %.1f ms" % best(solve))
print("BM_QZ300 %.1f ms" % best(lambda: ordqz(a3, b3, sort="iuc", output="real")))
print("BM_SymmetricEigen1000 %.1f ms" % best(lambda: np.linalg.eigh(s)))
