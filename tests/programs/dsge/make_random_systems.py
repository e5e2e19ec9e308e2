#!/usr/bin/python3
# Writes the random linear rational-expectations systems of the DSGE program tests and
# their solutions by the published QZ method, built here on scipy's ordqz:
#   random_systems.qpf / .expected  - a stable and two saddle-path systems, solved
#   not_unique.qpf                  - fewer unstable roots than expectational errors
#   no_stable_solution.qpf          - more unstable roots than expectational errors
#   forward_block.qpf / .expected   - the forward block (ETZ) of two saddle-path systems
# Run: /usr/bin/python3 make_random_systems.py
import numpy as np
from scipy.linalg import ordqz, pinv

rng = np.random.default_rng(39)


def system(n, k, m, stable_roots):
    """G0 y = G1 y(-1) + C + Psi e + Pi eta with the given roots of det(G1 - l G0)."""
    g0 = rng.normal(size=(n, n)) + n * np.eye(n)
    v = rng.normal(size=(n, n)) + 2 * np.eye(n)
    roots = np.concatenate([rng.uniform(0.1, 0.9, stable_roots), rng.uniform(1.3, 2.5, n - stable_roots)])
    rng.shuffle(roots)
    g1 = g0 @ v @ np.diag(roots) @ np.linalg.inv(v)
    return g0, g1, rng.normal(size=(n, 1)), rng.normal(size=(n, k)), rng.normal(size=(n, m)), roots


def solve(g0, g1, c, psi, pi):
    """A, F, Z by the generalised Schur method; None when there is no unique stable solution."""
    n = g0.shape[0]
    s, t, _, _, q, z = ordqz(g1, g0, sort="iuc", output="real")
    ns = int(np.sum(np.abs(np.linalg.eigvals(np.linalg.solve(g0, g1))) < 1))
    if ns == n:
        if pi.size and np.max(np.abs(q.T @ pi)) >= 1e-12:
            return None
        return np.linalg.solve(g0, g1), np.linalg.solve(g0, psi), np.linalg.solve(g0, c)
    qt = q.T
    q1, q2 = qt[:ns], qt[ns:]
    t11, t12, t22 = t[:ns, :ns], t[:ns, ns:], t[ns:, ns:]
    s11, s12, s22 = s[:ns, :ns], s[:ns, ns:], s[ns:, ns:]
    p, r = q2 @ pi, q1 @ pi
    u, d, vt = np.linalg.svd(p, full_matrices=False)
    keep = d > max(p.shape) * 2.0 ** -52 * (d[0] if d.size else 0)
    u, d, vt = u[:, keep], d[keep], vt[keep]
    if np.max(np.abs(r - r @ vt.T @ vt), initial=0) >= 1e-12:
        return None
    if np.max(np.abs(q2 @ psi - u @ (u.T @ (q2 @ psi))), initial=0) >= 1e-12:
        return None
    phi = r @ pinv(p)
    t11i = np.linalg.inv(t11)
    x = np.zeros((n, n))
    x[:ns, :ns] = t11i
    x[:ns, ns:] = t11i @ (phi @ t22 - t12)
    x[ns:, ns:] = np.eye(n - ns)
    zx = z @ x
    a = z[:, :ns] @ t11i @ np.hstack([s11, s12 - phi @ s22]) @ z.T
    qtop = q1 - phi @ q2
    f = zx[:, :ns] @ qtop @ psi
    zc = zx @ np.concatenate([qtop @ c, np.linalg.solve(t22 - s22, q2 @ c)])
    return a, f, zc


def literal(m):
    return "||" + "|".join(",".join("%.17g" % v for v in row) for row in np.atleast_2d(m)) + "||"


def components(g0, g1, c, psi, pi):
    lines = ["declare vect[rect] com(5)"]
    for i, m in enumerate([g0, g1, pi, psi, c], 1):
        lines.append("compute com(%d) = %s" % (i, literal(m) if m.size else "%zeros(0,0)"))
    return lines


def case(title, n, k, m, stable):
    g0, g1, c, psi, pi, roots = system(n, k, m, stable)
    a, f, zc = solve(g0, g1, c, psi, pi)
    out = ["* " + title] + components(g0, g1, c, psi, pi)
    out.append("dsge(analysis=input,components=com,a=a,f=f,z=z,roots=roo)")
    for name, ref in (("a", a), ("f", f), ("z", zc)):
        out.append("compute ok = %%maxvalue(%%abs(%s - %s)) < 1e-9" % (name, literal(ref if name != "z" else zc.reshape(-1, 1))))
        out.append("display \"%s\" ok" % name.upper())
    out.append("compute ok = %%maxvalue(%%abs(%%sort(roo) - %s)) < 1e-9" % literal(np.sort(roots).reshape(-1, 1)))
    out.append("display \"ROOTS\" ok")
    return out


program = ["* Random systems solved as the published QZ method solves them (made by make_random_systems.py)."]
program += case("Every root stable, no expectational errors", 4, 2, 0, 4)
program += case("Saddle path: two unstable roots, two expectational errors", 5, 2, 2, 3)
program += case("Saddle path: one unstable root, one expectational error, more shocks", 6, 3, 1, 5)
open("random_systems.qpf", "w").write("\n".join(program) + "\n")
open("random_systems.expected", "w").write("".join("%s       1.00000\n" % w for w in ["A", "F", "Z", "ROOTS"] * 3))

for name, title, m, stable in (("not_unique", "One unstable root for two expectational errors: not unique", 2, 4),
                               ("no_stable_solution", "Three unstable roots for two expectational errors: no stable solution", 2, 2)):
    g0, g1, c, psi, pi, _ = system(5, 2, m, stable)
    assert solve(g0, g1, c, psi, pi) is None
    lines = ["* " + title + " (made by make_random_systems.py)"] + components(g0, g1, c, psi, pi)
    lines.append("dsge(ana=inp,com=com,a=a)")
    open(name + ".qpf", "w").write("\n".join(lines) + "\n")
    open(name + ".status", "w").write("1\n")
    open(name + ".expected", "w").write("## The linear rational-expectations system has no unique stable solution\n")


def forward_block(g0, g1, psi, pi):
    """The forward part as the published method writes it: y(t) gains
    ywt fmat^(j-1) fwt e(t+j) for a foreseen shock j steps ahead; returns ywt fmat^j fwt for
    j = 0, 1, 2 and the unstable roots."""
    n = g0.shape[0]
    s, t, _, _, q, z = ordqz(g1, g0, sort="iuc", output="real")
    ns = int(np.sum(np.abs(np.linalg.eigvals(np.linalg.solve(g0, g1))) < 1))
    qt = q.T
    q1, q2 = qt[:ns], qt[ns:]
    t11, t12, t22 = t[:ns, :ns], t[:ns, ns:], t[ns:, ns:]
    s22 = s[ns:, ns:]
    phi = (q1 @ pi) @ pinv(q2 @ pi)
    x = np.eye(n)
    x[:ns, :ns] = np.linalg.inv(t11)
    x[:ns, ns:] = x[:ns, :ns] @ (phi @ t22 - t12)
    ywt = (z @ x)[:, ns:]
    fmat = np.linalg.solve(s22, t22)
    fwt = -np.linalg.solve(s22, q2 @ psi)
    return [ywt @ np.linalg.matrix_power(fmat, j) @ fwt for j in range(3)], fmat


def complex_pair_system(n, k, m):
    """As system, the unstable roots a complex pair of modulus 1.6 (a 2 x 2 Schur block)."""
    g0 = rng.normal(size=(n, n)) + n * np.eye(n)
    v = rng.normal(size=(n, n)) + 2 * np.eye(n)
    b = np.diag(np.concatenate([rng.uniform(0.1, 0.9, n - 2), [0.0, 0.0]]))
    b[n - 2:, n - 2:] = 1.6 * np.array([[np.cos(0.7), -np.sin(0.7)], [np.sin(0.7), np.cos(0.7)]])
    g1 = g0 @ v @ b @ np.linalg.inv(v)
    roots = np.concatenate([np.diag(b)[:n - 2], [1.6, 1.6]])
    return g0, g1, rng.normal(size=(n, 1)), rng.normal(size=(n, k)), rng.normal(size=(n, m)), roots


lines = ["* The forward block of saddle-path systems beside the published method's forward part",
         "* (made by make_random_systems.py): the products L M^j N, j = 0 to 2, are free of the",
         "* basis of the unstable block; M has the trace and determinant of the inverse unstable roots."]
for title, n, k, m, stable in (("Two unstable roots, two expectational errors", 5, 2, 2, 3),
                               ("Three unstable roots, three expectational errors, one shock", 6, 1, 3, 3),
                               ("A complex pair of unstable roots", 5, 2, 2, 3)):
    if title.startswith("A complex"):
        g0, g1, c, psi, pi, roots = complex_pair_system(n, k, m)
    else:
        g0, g1, c, psi, pi, roots = system(n, k, m, stable)
    products, fmat = forward_block(g0, g1, psi, pi)
    lines += ["* " + title] + components(g0, g1, c, psi, pi)
    lines.append("declare vect[rect] etz")
    lines.append("dsge(analysis=input,components=com,a=a,etz=etz)")
    lines.append("display \"Sizes\" %rows(etz(1)) %cols(etz(1)) %rows(etz(2)) %cols(etz(3))")
    power = "etz(1)*etz(3)", "etz(1)*etz(2)*etz(3)", "etz(1)*etz(2)*etz(2)*etz(3)"
    for j, (form, ref) in enumerate(zip(power, products)):
        lines.append("compute ok = %%maxvalue(%%abs(%s - %s)) < 1e-9" % (form, literal(ref)))
        lines.append("display \"L M^%d N\" ok" % j)
    inverse = 1.0 / np.linalg.eigvals(np.linalg.solve(g0, g1))
    inverse = inverse[np.abs(inverse) < 1]
    lines.append("compute ok = abs(%%trace(etz(2)) - %.17g) < 1e-9 .and. abs(%%det(etz(2)) - %.17g) < 1e-9"
                 % (np.trace(fmat), np.prod(inverse).real))
    lines.append("display \"M roots\" ok")
    assert abs(np.trace(fmat) - np.sum(inverse).real) < 1e-9
# Closed form: with x = rho x{1} - e1 and y = beta y{-1} + x - e2, a shock foreseen j + 1
# entries ahead moves y by -beta^(j+1)/(1 - beta rho) (e1) and -beta^(j+1) (e2), x not at all.
lines += ["* Closed form: x = rho x{1} + shock, y = beta y{-1} + x",
          "declare series x y",
          "compute rho = 0.9, beta = 0.5",
          "frml fx x = rho*x{1}",
          "frml fy y = beta*y{-1} + x",
          "group simple fx fy",
          "dsge(model=simple,etz=etz) x y",
          "compute mj = %identity(%rows(etz(2)))",
          "do j = 0,2",
          "  compute p = etz(1)*mj*etz(3), mj = mj*etz(2)",
          "  compute ok = %maxvalue(%abs(||p(1,1),p(1,2)||)) < 1e-12 .and. abs(p(2,1) + beta^(j+1)/(1-beta*rho)) < 1e-12 .and. $",
          "    abs(p(2,2) + beta^(j+1)) < 1e-12",
          "  display \"Foreseen\" j+1 ok",
          "end do j"]
open("forward_block.qpf", "w").write("\n".join(lines) + "\n")
