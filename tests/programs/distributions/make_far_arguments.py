#!/usr/bin/python3
"""Writes far_arguments.qpf and far_arguments.expected: distribution built-ins at large
noncentrality, degrees of freedom and shapes, checked against scipy's values.

Where scipy's beta family loses digits at huge parameters (its ln B(5e7, 5e7) is off by 2.5e-7),
the references are mpmath integrals of the density at 30 digits instead.

Run with /usr/bin/python3 (numpy, scipy, mpmath) from this folder."""
import mpmath as mp
from scipy import stats, special

mp.mp.dps = 30


def beta_lower(a, b, x):
    """I_x(a, b) by integrating the density over the short side of the mode."""
    a, b, x = mp.mpf(a), mp.mpf(b), mp.mpf(x)
    log_beta = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)
    density = lambda t: mp.exp((a - 1) * mp.log(t) + (b - 1) * mp.log1p(-t) - log_beta)
    sd = mp.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
    mode = (a - 1) / (a + b - 2)
    if x <= mode:
        return mp.quad(density, [p for p in (x - 60 * sd, x - 10 * sd, x - 3 * sd, x) if p >= 0] or [0, x])
    upper = [p for p in (x, x + 3 * sd, x + 10 * sd, x + 60 * sd) if p <= 1]
    return 1 - mp.quad(density, upper + ([1] if upper[-1] < 1 else []))


def t_two_tailed(t, nu):
    t, nu = mp.mpf(t), mp.mpf(nu)
    c = mp.loggamma((nu + 1) / 2) - mp.loggamma(nu / 2) - mp.log(nu * mp.pi) / 2
    return 2 * mp.quad(lambda s: mp.exp(c - (nu + 1) / 2 * mp.log1p(s * s / nu)), [t, t + 1, t + 5, t + 40, mp.inf])


def t_quantile(p, nu):
    q = 2 * (1 - p) if p > 0.5 else 2 * p
    root = mp.findroot(lambda t: t_two_tailed(t, nu) - q, stats.norm.isf(q / 2), tol=1e-24)
    return root if p > 0.5 else -root


def f_upper(f, df1, df2):
    return 1 - beta_lower(df1 / 2, df2 / 2, mp.mpf(df1) * f / (mp.mpf(df1) * f + df2))


def f_critical(p, df1, df2):
    return mp.findroot(lambda f: f_upper(f, df1, df2) - p, stats.f.isf(p, df1, df2), tol=1e-24)


def nct_cdf(t, nu, delta):
    """P(T <= t) = E Phi(t sqrt(U/nu) - delta) over U chi-square(nu)."""
    nu = mp.mpf(nu)
    log_density = lambda u: (nu / 2 - 1) * mp.log(u) - u / 2 - nu / 2 * mp.log(2) - mp.loggamma(nu / 2)
    sd = mp.sqrt(2 * nu)
    points = [max(mp.mpf(0), nu + k * sd) for k in (-60, -10, -3, 0, 3, 10, 60)]
    return mp.quad(lambda u: mp.ncdf(t * mp.sqrt(u / nu) - delta) * mp.exp(log_density(u)), points)

# (expression, reference, relative tolerance)
CASES = [
    # Poisson mixture far beyond its first weight e^(-lambda/2)
    ("%CHISQRNC(1003.0,3,1000.0)", stats.ncx2.cdf(1003, 3, 1000), 1e-8),
    ("%CHISQRNC(1400.0,3,1400.0)", stats.ncx2.cdf(1400, 3, 1400), 1e-8),
    ("%CHISQRNC(4700.0,3,5000.0)", stats.ncx2.cdf(4700, 3, 5000), 1e-7),
    ("%CHISQRNC(5000.0,3,5000.0)", stats.ncx2.cdf(5000, 3, 5000), 1e-8),
    ("%CHISQRNC(5300.0,8,5000.0)", stats.ncx2.cdf(5300, 8, 5000), 1e-8),
    ("%CHISQRNC(850.0,1,800.0)", stats.ncx2.cdf(850, 1, 800), 1e-8),
    ("%CHISQRNC(150.0,4,120.0)", stats.ncx2.cdf(150, 4, 120), 1e-8),
    ("%CHISQRNCDENSITY(1003.0,3,1000.0)", stats.ncx2.pdf(1003, 3, 1000), 1e-8),
    ("%CHISQRNCDENSITY(5000.0,3,5000.0)", stats.ncx2.pdf(5000, 3, 5000), 1e-8),
    ("%INVCHISQRNC(0.5,3,5000.0)", stats.ncx2.ppf(0.5, 3, 5000), 1e-8),
    ("%INVCHISQRNC(0.05,3,1000.0)", stats.ncx2.ppf(0.05, 3, 1000), 1e-8),
    ("%INVCHISQRNC(0.95,7,2500.0)", stats.ncx2.ppf(0.95, 7, 2500), 1e-8),
    # central chi-square, incomplete gamma and beta at large shapes
    ("%CHISQR(50000.0,50000.0)", stats.chi2.sf(50000, 50000), 1e-8),
    ("%CHISQR(999000.0,1000000.0)", stats.chi2.sf(999000, 1e6), 1e-8),
    ("%CHISQR(2002000.0,2000000.0)", stats.chi2.sf(2.002e6, 2e6), 1e-8),
    ("%CHISQR(100010000.0,100000000.0)", stats.chi2.sf(1.0001e8, 1e8), 1e-8),
    ("%INVCHISQR(0.05,100000000.0)", stats.chi2.isf(0.05, 1e8), 1e-10),
    ("%GAMMAINC(25010.0,25000.0)", special.gammainc(25000, 25010), 1e-8),
    ("%GAMMAINC(49990000.0,50000000.0)", special.gammainc(5e7, 4.999e7), 1e-8),
    ("%BETAINC(0.5001,50000.0,50000.0)", beta_lower(5e4, 5e4, 0.5001), 1e-8),
    ("%BETAINC(0.3001,1000000.0,2333333.0)", beta_lower(1e6, 2333333, 0.3001), 1e-7),
    # t and F at large degrees of freedom
    ("%TTEST(1.96,100000000.0)", t_two_tailed(1.96, 1e8), 3e-8),
    ("%TTEST(1.0,500000.0)", t_two_tailed(1.0, 5e5), 1e-8),
    ("%TTEST(2.5,1e12)", 2 * stats.norm.sf(2.5), 1e-9),
    ("%TTEST(3.0,1e300)", 2 * stats.norm.sf(3.0), 1e-9),
    ("%INVTCDF(0.9,1e300)", stats.norm.ppf(0.9), 1e-9),
    ("%INVTCDF(0.975,100000000.0)", t_quantile(0.975, 1e8), 1e-8),
    ("%INVTCDF(0.01,1000000.0)", t_quantile(0.01, 1e6), 1e-9),
    ("%INVFTEST(0.05,100000000.0,100000000.0)", f_critical(0.05, 1e8, 1e8), 1e-9),
    ("%INVFTEST(0.05,3.0,100000000.0)", f_critical(0.05, 3, 1e8), 1e-8),
    ("%INVFTEST(0.01,1000000.0,30.0)", f_critical(0.01, 1e6, 30), 1e-9),
    ("%INVFTEST(0.05,4.0,10.0)", stats.f.isf(0.05, 4, 10), 1e-9),
    ("%FTEST(1.0002,100000000.0,100000000.0)", f_upper(1.0002, 1e8, 1e8), 1e-7),
    ("%TCDFNC(1.0,100000000.0,0.5)", nct_cdf(1.0, 1e8, 0.5), 1e-8),
    ("%TCDFNC(2.0,500000.0,1.5)", nct_cdf(2.0, 5e5, 1.5), 1e-8),
    ("%TCDFNC(0.5,1e12,1.0)", stats.norm.cdf(-0.5), 1e-9),
    # noncentrality beyond the reach of the twin series' first 101 terms
    ("%TCDFNC(12.0,30.0,12.0)", stats.nct.cdf(12, 30, 12), 1e-8),
    ("%TCDFNC(20.0,10.0,20.0)", stats.nct.cdf(20, 10, 20), 1e-8),
    ("%TCDFNC(36.0,1000.0,36.0)", stats.nct.cdf(36, 1000, 36), 1e-8),
    ("%TDENSITYNC(20.0,10.0,20.0)", stats.nct.pdf(20, 10, 20), 1e-7),
    # generalised Pareto quantiles at shapes near 0 and huge ones (the form 1 - k z: scipy's c = -k)
    ("%INVGP(0.5,1e-300,0.0,1.0)", stats.genpareto.ppf(0.5, -1e-300, 0, 1), 1e-12),
    ("%INVGP(0.9,1e-12,1.0,2.0)", stats.genpareto.ppf(0.9, -1e-12, 1, 2), 1e-10),
    ("%INVGP(0.3,1e300,0.0,1.0)", stats.genpareto.ppf(0.3, -1e300, 0, 1), 1e-12),
    # generalised extreme value quantiles likewise (scipy's genextreme has the same 1 - k z form)
    ("%INVGEV(0.5,1e-300,0.0,1.0)", stats.genextreme.ppf(0.5, 1e-300, 0, 1), 1e-12),
    ("%INVGEV(0.9,-1e-12,1.0,2.0)", stats.genextreme.ppf(0.9, -1e-12, 1, 2), 1e-10),
]

HEADER = """* Distribution built-ins where their series, mixtures and inverses must reach far: noncentrality
* up to 5000, degrees of freedom up to 1e8 and beyond, shapes near 0. Each line prints 1 when the
* value lies within its relative tolerance of scipy's (written by make_far_arguments.py).
function near value reference tolerance
  type integer near
  type real value reference tolerance
  compute near = 0
  if (%valid(value) .and. abs(value - reference) <= tolerance * abs(reference))
    compute near = 1
end
"""

with open("far_arguments.qpf", "w") as program, open("far_arguments.expected", "w") as expected:
    program.write(HEADER)
    for expression, reference, tolerance in CASES:
        program.write('display "%s" near(%s, %.17g, %g)\n' % (expression.lower(), expression, float(reference), tolerance))
        expected.write("%s 1\n" % expression.lower())
