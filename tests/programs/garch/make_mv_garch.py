#!/usr/bin/python3
# Seeded bivariate (and one trivariate) returns for the multivariate GARCH programs, and
# the log likelihood of each multivariate form at a fixed point, written with full
# matrices: presample H, uu' = S = (1/T) sum (y - ybar)(y - ybar)', asymmetry products
# at their normal expectation, Q-bar = S (COV) or the correlations of S (COR, CDC).
# Writes mv_garch_data.csv and mv_garch_fixed.qpf (one EVA run per case) and prints the cases.
# Run: /usr/bin/python3 make_mv_garch.py
import numpy as np
from scipy import special

rng = np.random.default_rng(38)
T = 400
# A BEKK(1,1) process with a little correlation, and a third weakly related series.
C = np.array([[0.3, 0.0], [0.1, 0.25]])
A = np.array([[0.3, 0.05], [0.02, 0.25]])
B = np.array([[0.9, 0.0], [0.03, 0.92]])
H = np.eye(2)
y = np.zeros((T, 3))
e = np.zeros(2)
for t in range(T):
    H = C @ C.T + A.T @ np.outer(e, e) @ A + B.T @ H @ B
    e = np.linalg.cholesky(H) @ rng.standard_normal(2)
    y[t, :2] = e + np.array([0.05, -0.02])
y[:, 2] = 0.4 * y[:, 0] + 0.8 * rng.standard_normal(T)
np.savetxt("mv_garch_data.csv", y, fmt="%.10f", delimiter=",", header="Y1,Y2,Y3", comments="")
y = np.loadtxt("mv_garch_data.csv", delimiter=",", skiprows=1)


def presample(Y):
    u = Y - Y.mean(axis=0)
    return u.T @ u / len(Y)


def enp(S, n):
    # E[u_i u_k 1(u_i<0, u_k<0)] for u ~ N(0, S)
    out = np.zeros((n, n))
    for i in range(n):
        for k in range(n):
            if i == k:
                out[i, i] = S[i, i] / 2
                continue
            e_ = np.sqrt(S[i, i] * S[k, k])
            r = S[i, k] / e_
            phi2 = 0.25 + np.arcsin(r) / (2 * np.pi)
            out[i, k] = S[i, k] * phi2 + np.sqrt(1 - r * r) * e_ / (2 * np.pi)
    return out


def lognormal(u, H):
    n = len(u)
    s, ld = np.linalg.slogdet(H)
    assert s > 0
    return -0.5 * n * np.log(2 * np.pi) - 0.5 * (ld + u @ np.linalg.solve(H, u))


def sym(v, n):
    M = np.zeros((n, n))
    k = 0
    for i in range(n):
        for j in range(i + 1):
            M[i, j] = M[j, i] = v[k]
            k += 1
    return M


def lower(v, n):
    M = np.zeros((n, n))
    k = 0
    for i in range(n):
        for j in range(i + 1):
            M[i, j] = v[k]
            k += 1
    return M


def vech(M):
    n = len(M)
    return np.array([M[i, j] for i in range(n) for j in range(i + 1)])


def neg(u):
    s = (u < 0).astype(float)
    return np.outer(u * s, u * s)


def multivariate(Y, mu, step, asym=False, density=None):
    S = presample(Y)
    n = Y.shape[1]
    Hl, Ul, Vl = S.copy(), S.copy(), enp(S, n)
    total = 0.0
    state = {}
    for t in range(len(Y)):
        u = Y[t] - mu
        Hd, Hx = step(Hl, Ul, Vl, S, state, t)
        total += (density or lognormal)(u, Hd)
        ue = np.linalg.solve(state["L"], u) if "L" in state else u
        Hl, Ul, Vl = Hx, np.outer(ue, ue), neg(ue)
    return total


Y2 = y[:, :2]
cases = []

# DVE, with and without the asymmetry block.
def dve(c, a, b, d=None):
    C_, A_, B_ = sym(c, 2), sym(a, 2), sym(b, 2)
    D_ = sym(d, 2) if d is not None else np.zeros((2, 2))
    def step(Hl, Ul, Vl, S, st, t):
        H = C_ + A_ * Ul + B_ * Hl + D_ * Vl
        return H, H
    return step

mu = np.array([0.05, -0.02])
th = [0.02, 0.005, 0.015, 0.08, 0.04, 0.07, 0.85, 0.8, 0.88]
cases.append(("DVE", "MV=DVE", list(mu) + th, multivariate(Y2, mu, dve(th[0:3], th[3:6], th[6:9]))))
thd = th + [0.03, 0.01, 0.02]
cases.append(("DVE ASYM", "MV=DVE,ASYM", list(mu) + thd, multivariate(Y2, mu, dve(th[0:3], th[3:6], th[6:9], thd[9:12]))))

# VECH: vech(H) = c + A vech(uu') + B vech(H).
cv = [0.02, 0.005, 0.015]
Av = np.diag([0.08, 0.04, 0.07]) + 0.005
Bv = np.diag([0.85, 0.8, 0.88]) - 0.002
def vech_step(Hl, Ul, Vl, S, st, t):
    h = np.array(cv) + Av @ vech(Ul) + Bv @ vech(Hl)
    H = sym(h, 2)
    return H, H
cases.append(("VECH", "MV=VECH", list(mu) + cv + list(Av.ravel()) + list(Bv.ravel()), multivariate(Y2, mu, vech_step)))

# BEKK: H = CC' + A'uu'A + B'HB with A, B as labelled (row j, column k).
Lc = [0.15, 0.04, 0.12]
Ab = np.array([[0.3, 0.04], [0.03, 0.26]])
Bb = np.array([[0.93, 0.01], [0.02, 0.94]])
Db = np.array([[0.12, 0.02], [-0.01, 0.1]])
def bekk_step(asym):
    def step(Hl, Ul, Vl, S, st, t):
        L = lower(Lc, 2)
        H = L @ L.T + Ab.T @ Ul @ Ab + Bb.T @ Hl @ Bb
        if asym:
            H = H + Db.T @ Vl @ Db
        return H, H
    return step
cases.append(("BEKK", "MV=BEKK", list(mu) + Lc + list(Ab.ravel()) + list(Bb.ravel()), multivariate(Y2, mu, bekk_step(False))))
cases.append(("BEKK ASYM", "MV=BEKK,ASYM", list(mu) + Lc + list(Ab.ravel()) + list(Bb.ravel()) + list(Db.ravel()),
              multivariate(Y2, mu, bekk_step(True))))
# TBEKK: H = CC' + A uu' A' + B H B', A and B lower triangular as labelled.
At = lower([0.3, 0.04, 0.26], 2)
Bt = lower([0.93, 0.02, 0.94], 2)
def tbekk(Hl, Ul, Vl, S, st, t):
    L = lower(Lc, 2)
    H = L @ L.T + At @ Ul @ At.T + Bt @ Hl @ Bt.T
    return H, H
cases.append(("TBEKK", "MV=TBEKK", list(mu) + Lc + [0.3, 0.04, 0.26] + [0.93, 0.02, 0.94], multivariate(Y2, mu, tbekk)))
def dbekk(Hl, Ul, Vl, S, st, t):
    L = lower(Lc, 2)
    a, b = np.diag([0.3, 0.26]), np.diag([0.93, 0.94])
    H = L @ L.T + a @ Ul @ a + b @ Hl @ b
    return H, H
cases.append(("DBEKK", "MV=DBEKK", list(mu) + Lc + [0.3, 0.26, 0.93, 0.94], multivariate(Y2, mu, dbekk)))
def ewma(Hl, Ul, Vl, S, st, t):
    H = 0.94 * Hl + 0.06 * Ul
    return H, H
cases.append(("EWMA", "MV=EWMA", list(mu) + [0.06], multivariate(Y2, mu, ewma)))


# Univariate variances of the correlation forms.
def variances(kind, c, a, b, d, Hl, Ul, Vl):
    n = len(c)
    hl, ul = np.diag(Hl), np.diag(Ul)
    if kind == "SIM":
        h = c + a * ul + b * hl + (d * np.diag(Vl) if d is not None else 0)
    elif kind == "VARMA":
        h = c + a @ ul + b @ hl
    elif kind == "SPILLOVER":
        h = c + a @ ul + b * hl
    else:
        z = np.sqrt(ul / hl)
        sel = np.diag(Vl) != 0
        if kind == "EXPONENTIAL":
            g = a * z + (np.where(sel, -d * z, d * z) if d is not None else 0)
        else:  # KOUTMOS
            g = a @ (z * np.where(sel, 1 - d, 1 + d))
        h = np.exp(c + b * np.log(hl) + g)
    return h


def correlation(kind, form, c, a, b, d=None, extra=(), dcc="COV"):
    c = np.array(c)
    def step(Hl, Ul, Vl, S, st, t):
        h = variances(kind, c, a, b, d, Hl, Ul, Vl)
        n = len(h)
        sd = np.sqrt(h)
        if form == "DIAGONAL":
            H = np.diag(h)
            return H, H
        if form == "CC":
            R = np.eye(n)
            k = 0
            for i in range(1, n):
                for j in range(i):
                    R[i, j] = R[j, i] = extra[k]
                    k += 1
            H = np.outer(sd, sd) * R
            return H, H
        if form == "CHO":
            L = np.eye(n)
            L[1, 0] = extra[0]
            st["L"] = L
            return L @ np.diag(h) @ L.T, np.diag(h)
        # DCC / ADCC
        if t == 0:
            st["Qbar"] = S.copy() if dcc == "COV" else S / np.sqrt(np.outer(np.diag(S), np.diag(S)))
            st["Q"] = st["Qbar"].copy()
            st["Nbar"] = enp(st["Qbar"], n)
            st["Hprev"] = S.copy()
        al, be = extra[0], extra[1]
        g = extra[2] if len(extra) > 2 else 0.0
        Qp, Hp = st["Q"], st["Hprev"]
        if dcc == "COV":
            w = np.ones(n)
        elif dcc == "COR":
            w = np.diag(Hp)
        else:
            w = np.diag(Hp) / np.diag(Qp)
        sc = 1 / np.sqrt(np.outer(w, w))
        Q = (1 - al - be) * st["Qbar"] + be * Qp + al * Ul * sc + g * (Vl * sc - st["Nbar"])
        st["Q"] = Q
        qd = np.sqrt(np.diag(Q))
        H = np.outer(sd, sd) * Q / np.outer(qd, qd)
        st["Hprev"] = H
        return H, H
    return step


cs, as_, bs = [0.01, 0.012], np.array([0.08, 0.07]), np.array([0.88, 0.86])
base = list(mu) + cs + list(as_) + list(bs)
cases.append(("DIAGONAL", "MV=DIAGONAL", base, multivariate(Y2, mu, correlation("SIM", "DIAGONAL", cs, as_, bs))))
cases.append(("CC", "MV=CC", base + [0.3], multivariate(Y2, mu, correlation("SIM", "CC", cs, as_, bs, extra=[0.3]))))
cases.append(("DCC", "MV=DCC", base + [0.05, 0.9], multivariate(Y2, mu, correlation("SIM", "DCC", cs, as_, bs, extra=[0.05, 0.9]))))
cases.append(("DCC COR", "MV=DCC,DCC=COR", base + [0.05, 0.9],
              multivariate(Y2, mu, correlation("SIM", "DCC", cs, as_, bs, extra=[0.05, 0.9], dcc="COR"))))
cases.append(("DCC CDC", "MV=DCC,DCC=CDC", base + [0.05, 0.9],
              multivariate(Y2, mu, correlation("SIM", "DCC", cs, as_, bs, extra=[0.05, 0.9], dcc="CDC"))))
cases.append(("ADCC", "MV=ADCC", base + [0.04, 0.9, 0.03],
              multivariate(Y2, mu, correlation("SIM", "DCC", cs, as_, bs, extra=[0.04, 0.9, 0.03]))))
cases.append(("CHO", "MV=CHO", base + [0.2], multivariate(Y2, mu, correlation("SIM", "CHO", cs, as_, bs, extra=[0.2]))))
av = np.array([[0.08, 0.01], [0.02, 0.07]])
bv = np.array([[0.88, 0.01], [0.005, 0.86]])
cases.append(("VARMA", "MV=DCC,VARIANCES=VARMA", list(mu) + cs + list(av.ravel()) + list(bv.ravel()) + [0.05, 0.9],
              multivariate(Y2, mu, correlation("VARMA", "DCC", cs, av, bv, extra=[0.05, 0.9]))))
cases.append(("SPILLOVER", "MV=CC,VARIANCES=SPILLOVER", list(mu) + cs + list(av.ravel()) + list(bs) + [0.3],
              multivariate(Y2, mu, correlation("SPILLOVER", "CC", cs, av, bs, extra=[0.3]))))
ce, ae, be_, de = [-0.1, -0.12], np.array([0.15, 0.12]), np.array([0.95, 0.94]), np.array([0.05, 0.04])
cases.append(("EXPONENTIAL", "MV=DCC,VARIANCES=EXPONENTIAL,ASYM", list(mu) + ce + list(ae) + list(be_) + list(de) + [0.05, 0.9],
              multivariate(Y2, mu, correlation("EXPONENTIAL", "DCC", ce, ae, be_, de, extra=[0.05, 0.9]))))
ak = np.array([[0.15, 0.02], [0.03, 0.12]])
cases.append(("KOUTMOS", "MV=CC,VARIANCES=KOUTMOS", list(mu) + ce + list(ak.ravel()) + list(be_) + [0.2, 0.15] + [0.3],
              multivariate(Y2, mu, correlation("KOUTMOS", "CC", ce, ak, be_, np.array([0.2, 0.15]), extra=[0.3]))))
# Three series with constant correlations R(2,1), R(3,1), R(3,2).
mu3 = np.array([0.05, -0.02, 0.02])
c3, a3, b3 = [0.01, 0.012, 0.2], np.array([0.08, 0.07, 0.05]), np.array([0.88, 0.86, 0.6])
r3 = [0.3, 0.4, 0.1]
cases.append(("CC3", "MV=CC", list(mu3) + c3 + list(a3) + list(b3) + r3,
              multivariate(y, mu3, correlation("SIM", "CC", c3, a3, b3, extra=r3))))

for name, options, theta, value in cases:
    print('%-12s|%s|%s|%.10f' % (name, options, ",".join("%.6g" % v for v in theta), value))


# Two lags: the stores reach back two entries, every presample entry S (and E[V]).
def multivariate2(Y, mu, step):
    S = presample(Y)
    n = Y.shape[1]
    Hs, Us, Vs = [S.copy(), S.copy()], [S.copy(), S.copy()], [enp(S, n), enp(S, n)]
    total = 0.0
    for t in range(len(Y)):
        u = Y[t] - mu
        H = step(Hs, Us, Vs)
        total += lognormal(u, H)
        Hs, Us, Vs = [H, Hs[0]], [np.outer(u, u), Us[0]], [neg(u), Vs[0]]
    return total


c2, a2, b2 = [0.02, 0.005, 0.015], [[0.05, 0.02, 0.04], [0.03, 0.01, 0.03]], [[0.5, 0.4, 0.5], [0.3, 0.3, 0.35]]
def dve2(Hs, Us, Vs):
    return sym(c2, 2) + sum(sym(a2[j], 2) * Us[j] + sym(b2[j], 2) * Hs[j] for j in range(2))
lag_cases = [("DVE P2 Q2", "MV=DVE,P=2,Q=2", list(mu) + c2 + a2[0] + a2[1] + b2[0] + b2[1], multivariate2(Y2, mu, dve2))]
A2 = [np.array([[0.25, 0.03], [0.02, 0.2]]), np.array([[0.1, 0.0], [0.01, 0.12]])]
def bekk2(Hs, Us, Vs):
    L = lower(Lc, 2)
    return L @ L.T + sum(A2[j].T @ Us[j] @ A2[j] for j in range(2)) + Bb.T @ Hs[0] @ Bb
lag_cases.append(("BEKK Q2", "MV=BEKK,Q=2,P=1", list(mu) + Lc + list(A2[0].ravel()) + list(A2[1].ravel()) + list(Bb.ravel()),
                  multivariate2(Y2, mu, bekk2)))
ae2 = [np.array([0.1, 0.08]), np.array([0.05, 0.06])]
def cc_exp2(Hs, Us, Vs):
    # Exponential variances with two ARCH lags read |z| = sqrt(U_ii / H_ii) at each lag.
    h = np.exp(np.array(ce) + be_ * np.log(np.diag(Hs[0]))
               + sum(ae2[j] * np.sqrt(np.diag(Us[j]) / np.diag(Hs[j])) for j in range(2)))
    sd = np.sqrt(h)
    return np.outer(sd, sd) * np.array([[1, 0.3], [0.3, 1]])
lag_cases.append(("CC EXP Q2", "MV=CC,VARIANCES=EXPONENTIAL,P=1,Q=2", list(mu) + ce + list(ae2[0]) + list(ae2[1]) + list(be_) + [0.3],
                  multivariate2(Y2, mu, cc_exp2)))
for name, options, theta, value in lag_cases:
    print('%-12s|%s|%s|%.10f' % (name, options, ",".join("%.6g" % v for v in theta), value))

# Variance regressors (Y3 on the XREGRESSORS card), integrated variances and the t density.
x3 = y[:, 2]
cx = [0.01, -0.002, 0.004]
def dve_x(Hl, Ul, Vl, S, st, t):
    H = sym(th[0:3], 2) + sym(th[3:6], 2) * Ul + sym(th[6:9], 2) * Hl + sym(cx, 2) * x3[t]
    return H, H
more_cases = [("DVE XREG", "MV=DVE,XREG", list(mu) + th + cx, multivariate(Y2, mu, dve_x))]
Lx = [0.05, 0.02, 0.03]
def bekk_x(sep):
    def step(Hl, Ul, Vl, S, st, t):
        L, Lr = lower(Lc, 2), lower(Lx, 2)
        if sep:
            K = L @ L.T + x3[t] ** 2 * Lr @ Lr.T
        else:
            F = L + x3[t] * Lr
            K = F @ F.T
        H = K + Ab.T @ Ul @ Ab + Bb.T @ Hl @ Bb
        return H, H
    return step
more_cases.append(("BEKK XBE COM", "MV=BEKK,XREG", list(mu) + Lc + list(Ab.ravel()) + list(Bb.ravel()) + Lx,
                   multivariate(Y2, mu, bekk_x(False))))
more_cases.append(("BEKK XBE SEP", "MV=BEKK,XREG,XBE=SEP", list(mu) + Lc + list(Ab.ravel()) + list(Bb.ravel()) + Lx,
                   multivariate(Y2, mu, bekk_x(True))))
cxd = [0.003, 0.002]
def dcc_x(Hl, Ul, Vl, S, st, t):
    return correlation("SIM", "DCC", np.array(cs) + np.array(cxd) * x3[t], as_, bs, extra=[0.05, 0.9])(Hl, Ul, Vl, S, st, t)
more_cases.append(("DCC XREG", "MV=DCC,XREG", base + cxd + [0.05, 0.9], multivariate(Y2, mu, dcc_x)))
# I=DRIFT: each element's A is 1 - B whatever it was given; NODRIFT also drops C.
thi = th[0:6] + [0.9, 0.9, 0.9]
more_cases.append(("DVE I=DRIFT", "MV=DVE,I=DRIFT", list(mu) + thi, multivariate(Y2, mu, dve(thi[0:3], [0.1] * 3, thi[6:9]))))
ad = 1 - bs
more_cases.append(("DCC I=NODRIFT", "MV=DCC,I=NODRIFT", base + [0.05, 0.9],
                   multivariate(Y2, mu, correlation("SIM", "DCC", [0.0, 0.0], ad, bs, extra=[0.05, 0.9]))))
def student(nu):
    def f(u, H):
        n = len(u)
        s_, ld = np.linalg.slogdet(H)
        q = u @ np.linalg.solve(H, u)
        return (special.gammaln((n + nu) / 2) - special.gammaln(nu / 2) - n / 2 * np.log((nu - 2) * np.pi)
                - 0.5 * ld - (n + nu) / 2 * np.log1p(q / (nu - 2)))
    return f
more_cases.append(("DCC T", "MV=DCC,DIST=T", base + [0.05, 0.9, 7.0],
                   multivariate(Y2, mu, correlation("SIM", "DCC", cs, as_, bs, extra=[0.05, 0.9]), density=student(7.0))))
more_cases.append(("BEKK T SHAPE", "MV=BEKK,DIST=T,SHAPE=9", list(mu) + Lc + list(Ab.ravel()) + list(Bb.ravel()),
                   multivariate(Y2, mu, bekk_step(False), density=student(9.0))))
for name, options, theta, value in more_cases:
    print('%-12s|%s|%s|%.10f' % (name, options, ",".join("%.6g" % v for v in theta), value))

# The program that checks them.
lines = ["* Each multivariate form at a fixed point (METHOD=EVA from INITIAL) on seeded returns:",
         "* %LOGL against make_mv_garch.py, a full-matrix numpy version of each recursion with the",
         "* presample S = (1/T) sum uu' about the sample means, to 1e-10 (relative).",
         "OPEN DATA mv_garch_data.csv",
         "DATA(FORMAT=CSV,ORG=COL) / Y1 Y2 Y3"]
for name, options, theta, value in cases + lag_cases + more_cases:
    lines.append("COMPUTE TH = ||%s||" % ", ".join("%.6g" % v for v in theta))
    lines.append("GARCH(%s, METHOD=EVA, INITIAL=TH) / %s" % (options, "Y1 Y2 Y3" if name == "CC3" else "Y1 Y2"))
    if "XREG" in options:
        lines.append("# Y3")
    lines.append("COMPUTE CLOSE = ABS(%%LOGL - (%.10f)) < 1E-10*ABS(%.10f)" % (value, value))
    lines.append('DISPLAY "%s" CLOSE %%NREG' % name)
open("mv_garch_fixed.qpf", "w").write("\n".join(lines) + "\n")

# A MODEL mean: Y1 on a constant, Y3{1} and Y2{1}, Y2 on a constant and Y1{1}, over entries
# 2..400; S from the least-squares residuals of each equation; DCC variances at a fixed point.
Ym = y[1:, :2]
X1 = np.column_stack([np.ones(T - 1), y[:-1, 2], y[:-1, 1]])
X2 = np.column_stack([np.ones(T - 1), y[:-1, 0]])
e1 = Ym[:, 0] - X1 @ np.linalg.lstsq(X1, Ym[:, 0], rcond=None)[0]
e2 = Ym[:, 1] - X2 @ np.linalg.lstsq(X2, Ym[:, 1], rcond=None)[0]
E = np.column_stack([e1, e2])
Sm = E.T @ E / (T - 1)
b1, b2 = np.array([0.04, 0.1, -0.05]), np.array([-0.02, 0.03])
U = np.column_stack([Ym[:, 0] - X1 @ b1, Ym[:, 1] - X2 @ b2])
step = correlation("SIM", "DCC", cs, as_, bs, extra=[0.05, 0.9])
Hl, Ul, Vl, st, total = Sm.copy(), Sm.copy(), enp(Sm, 2), {}, 0.0
for t in range(T - 1):
    Hd, Hx = step(Hl, Ul, Vl, Sm, st, t)
    total += lognormal(U[t], Hd)
    Hl, Ul, Vl = Hx, np.outer(U[t], U[t]), neg(U[t])
print("MODEL %.10f" % total)

# %MVGAVGE{1} on a shared card: the first variable's residual one entry back. Starting
# means by three passes (residuals 0 at first); then DVE at a fixed point with S given.
Uc = np.zeros((T, 2))
for _ in range(3):
    ma = np.r_[0.0, Uc[:-1, 0]]
    X = np.column_stack([np.ones(T), ma])
    keep = [j for j in range(2) if np.any(X[:, j] != 0)]
    B = np.zeros((2, 2))
    for i in range(2):
        B[keep, i] = np.linalg.lstsq(X[:, keep], Y2[:, i], rcond=None)[0]
    Uc = Y2 - X @ B
print("MA START %.12f %.12f %.12f %.12f" % (B[0, 0], B[1, 0], B[0, 1], B[1, 1]))
Sg = np.array([[1.2, 0.3], [0.3, 0.9]])
bm = np.array([[0.05, 0.1], [-0.02, 0.05]])  # per variable: constant, MA
step = dve(th[0:3], th[3:6], th[6:9])
Hl, Ul, Vl, total, uprev = Sg.copy(), Sg.copy(), enp(Sg, 2), 0.0, 0.0
for t in range(T):
    u_t = Y2[t] - bm[:, 0] - bm[:, 1] * uprev
    Hd, Hx = step(Hl, Ul, Vl, Sg, {}, t)
    total += lognormal(u_t, Hd)
    Hl, Ul, Vl, uprev = Hx, np.outer(u_t, u_t), neg(u_t), u_t[0]
print("MA LOGL %.10f" % total)
