#!/usr/bin/python3
# Writes eigen_qz.qpf / .expected: EIGEN against numpy eigh, scipy eigh(A, B) and numpy eig,
# and QZ with BLOCK=BELOW against scipy ordqz(A, B, sort="iuc").
# Run: /usr/bin/python3 make_eigen_qz.py
import numpy as np
from scipy.linalg import eigh, ordqz

rng = np.random.default_rng(108)
out = ["* EIGEN and QZ against numpy and scipy (made by make_eigen_qz.py)."]
checks = []


def literal(m):
    return "||" + "|".join(",".join("%.17g" % v for v in row) for row in np.atleast_2d(m)) + "||"


def symmetric_literal(m):
    n = m.shape[0]
    return "||" + "|".join(",".join("%.17g" % m[i, j] for j in range(i + 1)) for i in range(n)) + "||"


def check(label, expression):
    out.append("compute ok = " + expression)
    out.append('display "%s" ok' % label)
    checks.append(label)


n = 5
x = rng.normal(size=(n, n))
a = x + x.T
w, v = np.linalg.eigh(a)
w, v = w[::-1], v[:, ::-1]
out.append("declare symm s(%d,%d)" % (n, n))
out.append("compute s = " + symmetric_literal(a))
out.append("eigen s lam vec")
check("Symmetric values", "%%maxvalue(%%abs(lam - %s)) < 1e-10" % literal(w.reshape(-1, 1)))
check("Symmetric vectors", "%%maxvalue(%%abs(%%abs(vec) - %s)) < 1e-10" % literal(np.abs(v)))

y = rng.normal(size=(n, n))
b = y @ y.T + n * np.eye(n)
w, v = eigh(a, b)
w, v = w[::-1], v[:, ::-1]
out.append("declare symm bb(%d,%d)" % (n, n))
out.append("compute bb = " + symmetric_literal(b))
out.append("eigen(general=bb) s lam vec")
check("General symmetric values", "%%maxvalue(%%abs(lam - %s)) < 1e-10" % literal(w.reshape(-1, 1)))
check("General symmetric vectors", "%%maxvalue(%%abs(%%abs(vec) - %s)) < 1e-10" % literal(np.abs(v)))

g = rng.normal(size=(n, n))
w = np.linalg.eigvals(g)
order = list(range(n))
key = np.abs(w) ** 2
for i in range(n):  # the selection sort: a later root moves forward only on a greater key
    best = i
    for j in range(i + 1, n):
        if key[order[j]] > key[order[best]]:
            best = j
    order[i], order[best] = order[best], order[i]
w = w[order]
out.append("declare rect g(%d,%d)" % (n, n))
out.append("compute g = " + literal(g))
out.append("declare vect[complex] cv")
out.append("declare rect[complex] ce")
out.append("eigen(cvalues=cv,cvectors=ce) g")
out.append("compute err = 0.0, unit = 0.0")
out.append("do j = 1, %d" % n)
out.append("  compute length = 0.0")
out.append("  do i = 1, %d" % n)
out.append("    compute rowsum = %cmplx(0.0, 0.0)")
out.append("    do k = 1, %d" % n)
out.append("      compute rowsum = rowsum + g(i,k)*ce(k,j)")
out.append("    end do")
out.append("    compute err = %max(err, %cabs(rowsum - cv(j)*ce(i,j))), length = length + %cabs(ce(i,j))^2")
out.append("  end do")
out.append("  compute unit = %max(unit, abs(length - 1))")
out.append("end do")
# A conjugate pair has one key, so its two members may come in either order.
out.append("compute valueerr = 0.0")
for i, z in enumerate(w, 1):
    out.append("compute valueerr = %%max(valueerr, %%min(%%cabs(cv(%d) - %%cmplx(%.17g, %.17g)), %%cabs(cv(%d) - %%cmplx(%.17g, %.17g))))"
               % (i, z.real, z.imag, i, z.real, -z.imag))
check("General values", "valueerr < 1e-10")
check("General vectors", "err < 1e-10 .and. unit < 1e-10")

qa = rng.normal(size=(n, n))
qb = rng.normal(size=(n, n))
s, t, alpha, beta, q, z = ordqz(qa, qb, sort="iuc", output="real")
inside = int(np.sum(np.abs(alpha / beta) < 1))
out.append("declare rect qa(%d,%d) qb(%d,%d) qq zz ss tt" % (n, n, n, n))
out.append("compute qa = " + literal(qa))
out.append("compute qb = " + literal(qb))
out.append("declare int size")
out.append("qz(block=below,q=qq,z=zz,lambda=ss,omega=tt,size=size,cvalues=cv) qa qb")
check("QZ size", "size == %d" % inside)
check("QZ S and T", "%%maxvalue(%%abs(%%abs(ss) - %s)) < 1e-10 .and. %%maxvalue(%%abs(%%abs(tt) - %s)) < 1e-10"
      % (literal(np.abs(s)), literal(np.abs(t))))
check("QZ factors", "%maxvalue(%abs(qq*ss*tr(zz) - qa)) < 1e-10 .and. %maxvalue(%abs(qq*tt*tr(zz) - qb)) < 1e-10")
out.append("compute valueerr = 0.0")
for i, z in enumerate(alpha / beta, 1):
    out.append("compute valueerr = %%max(valueerr, %%cabs(cv(%d) - %%cmplx(%.17g, %.17g)))" % (i, z.real, z.imag))
check("QZ values", "valueerr < 1e-10")

open("eigen_qz.qpf", "w").write("\n".join(out) + "\n")
open("eigen_qz.expected", "w").write("".join("%s       1.00000\n" % c for c in checks))
