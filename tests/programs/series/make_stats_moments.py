# Writes stats_moments.csv (a fixed gamma sample), stats_moments.qpf and the expected flags:
# STATS on the whole sample and under SMPL exclusions, every moment, test and fractile
# compared with numpy/scipy (adjusted skewness and excess kurtosis, linear-interpolation
# fractiles). Run from this folder with /usr/bin/python3.
import numpy as np
from scipy import stats

rng = np.random.default_rng(20251219)
x = np.round(rng.gamma(2.0, 1.5, size=41) - 1.0, 6)
n = len(x)
with open("stats_moments.csv", "w") as out:
    out.write("x\n")
    for v in x:
        out.write("%.6f\n" % v)


def reference(v):
    k = len(v)
    mean, var = v.mean(), v.var(ddof=1)
    t = np.sqrt(k) * mean / np.sqrt(var)
    g1, g2 = stats.skew(v, bias=False), stats.kurtosis(v, bias=False)
    jb = k * (g1 ** 2 / 6 + g2 ** 2 / 24)
    values = [("%MEAN", mean, 10), ("%VARIANCE", var, 10), ("%CDSTAT", t, 10),
              ("%SIGNIF", 2 * stats.t.sf(abs(t), k - 1), 10), ("%SKEWNESS", g1, 10),
              ("%KURTOSIS", g2, 10), ("%JBSTAT", jb, 10), ("%JBSIGNIF", stats.chi2.sf(jb, 2), 10)]
    for name, p in [("%MINIMUM", 0), ("%MAXIMUM", 100), ("%FRACT05", 5), ("%FRACT25", 25),
                    ("%MEDIAN", 50), ("%FRACT75", 75), ("%FRACT95", 95)]:
        values.append((name, np.percentile(v, p), 13))
    return k, values


def checks(label, v):
    k, values = reference(v)
    lines = ['DISPLAY "%s" %%NOBS' % label]
    for name, value, digits in values:
        lines.append("COMPUTE e = ABS(%s - (%.17g))/ABS(%.17g)" % (name, value, value))
        lines.append('DISPLAY "%s" %%IF(e<=1.0e-%d,1,0)' % (name, digits))
    return k, values, lines


program = ["* STATS against numpy and scipy: the moments and tests to 10 digits, fractiles to 13;",
           "* then the same under a SMPL that excludes entries 7 and 30 by a formula.",
           "OPEN DATA stats_moments.csv",
           "DATA(FORMAT=CSV,ORG=COL) 1 %d x" % n,
           "STATS(FRACTILES) x"]
expected_head = []
k, values, lines = checks("all", x)
program += lines
program += ["SMPL(SER=T<>7.AND.T<>30) 1 %d" % n, "STATS(FRACTILES,NOPRINT) x"]
subset = np.delete(x, [6, 29])
k2, values2, lines2 = checks("smpl", subset)
program += lines2
open("stats_moments.qpf", "w").write("\n".join(program) + "\n")
print("expected flags: all %d, smpl %d" % (k, k2))
