#!/usr/bin/python3
"""Writes nist_nlls.qpf and the fixed points it checks against.

For each certified nonlinear dataset, the Gauss-Newton fixed point with forward-difference
derivatives of the residuals (absolute step 1e-6, derivative (r(b + 1e-6 e_i) - r(b)) * 1e6)
is found in numpy by Gauss-Newton from the certified estimates; the program runs NLLS from
both official starts with CVCRIT=1E-10 and prints, per set and start, whether it converged
and whether coefficients, residual sum of squares and standard errors are within 1e-6
relative of that fixed point. With --digits it prints the correct digits of each run's
figures against the certified values (read from the program's output file).
"""
import json, math, re, sys, pathlib, shutil
import numpy as np

SRC = pathlib.Path('/work/shared/data/nist/nonlinear')
HERE = pathlib.Path(__file__).resolve().parent
DIGITS = len(sys.argv) > 2 and sys.argv[1] == '--digits'  # --digits OUT.qpf


def numpy_model(expr):
    e = expr.replace('arctan', 'np.arctan').replace('exp', 'np.exp').replace('cos', 'np.cos').replace('sin', 'np.sin')
    e = re.sub(r'\bpi\b', 'np.pi', e)
    return e


def quob_model(expr):
    e = expr.replace('**', '^').replace('arctan', '%ATAN')
    e = re.sub(r'\bpi\b', '%PI', e)
    return e.upper()


def fixed_point(d, data):
    k = len(d['parameters'])
    cols = d['csv_columns']
    env = {c: data[:, i] for i, c in enumerate(cols)}
    y = np.log(env['y']) if d['response'] == 'log(y)' else env['y']
    f = numpy_model(d['model_expression'])

    def resid(b):
        scope = dict(env, np=np)
        scope.update({'b%d' % (i + 1): b[i] for i in range(k)})
        return y - eval(f, scope)

    def jac(b, r):
        J = np.empty((len(y), k))
        for i in range(k):
            bb = b.copy()
            bb[i] += 1e-6
            J[:, i] = (resid(bb) - r) * 1000000.0
        return J

    b = np.array([float(p['estimate']) for p in d['parameters']])
    for _ in range(200):
        r = resid(b)
        J = jac(b, r)
        step = np.linalg.lstsq(J, r, rcond=None)[0]
        b = b - step
        if np.max(np.abs(step) / np.maximum(np.abs(b), 1e-300)) < 1e-15:
            break
    r = resid(b)
    J = jac(b, r)
    rss = float(r @ r)
    n = len(y)
    se = np.sqrt(rss / (n - k) * np.diag(np.linalg.inv(J.T @ J)))
    return b, rss, se


def main():
    names = sorted(p.name[:-len('.certified.json')] for p in SRC.glob('*.certified.json'))
    lines = ['* NLLS on the certified nonlinear datasets from both official starts with CVCRIT=1E-10:',
             '* per set and start, converged and within 1e-6 relative of the Gauss-Newton fixed point',
             '* with forward-difference derivatives (step 1e-6) found in numpy (make_nist_nlls.py), in',
             '* coefficients, residual sum of squares and standard errors, and within 1e-5 (a run whose',
             '* line search stops short: along the direction to that point the sum of squares rises).']
    for name in names:
        d = json.load(open(SRC / (name + '.certified.json')))
        shutil.copy(SRC / (name + '.csv'), HERE / ('nist_' + name + '.csv'))
        data = np.loadtxt(SRC / (name + '.csv'), delimiter=',', skiprows=1, ndmin=2)
        b, rss, se = fixed_point(d, data)
        k = len(b)
        n = int(d['n_observations'])
        cols = [c.upper() for c in d['csv_columns']]
        pars = ' '.join('B%d' % (i + 1) for i in range(k))
        lines.append('OPEN DATA nist_%s.csv' % name)
        lines.append('DATA(FORMAT=CSV,ORG=COL) 1 %d %s' % (n, ' '.join(cols)))
        dep = 'Y'
        if d['response'] == 'log(y)':
            lines.append('SET LY 1 %d = LOG(Y)' % n)
            dep = 'LY'
        lines.append('COMPUTE ' + ', '.join('B%d = 0.0' % (i + 1) for i in range(k)))
        lines.append('FRML F %s = %s' % (dep, quob_model(d['model_expression'])))
        lines.append('DECLARE VECTOR FB(%d) FS(%d)' % (k, k))
        lines.append('COMPUTE FB = ||%s||' % ','.join(repr(float(v)) for v in b))
        lines.append('COMPUTE FS = ||%s||' % ','.join(repr(float(v)) for v in se))
        if DIGITS:
            lines.append('DECLARE VECTOR CB(%d) CS(%d)' % (k, k))
            lines.append('COMPUTE CB = ||%s||' % ','.join(p['estimate'] for p in d['parameters']))
            lines.append('COMPUTE CS = ||%s||' % ','.join(p['standard_deviation'] for p in d['parameters']))
        for s in (1, 2):
            start = d['start%d' % s]
            lines.append('COMPUTE ' + ', '.join('B%d = %s' % (i + 1, float(v)) for i, v in enumerate(start)))
            lines.append('NONLIN ' + pars)
            lines.append('NLLS(FRML=F, CVCRIT=1E-10, ITERS=500, NOPRINT) %s 1 %d' % (dep, n))
            lines.append('COMPUTE WB = 0.0, WS = 0.0')
            lines.append('DO I = 1, %d' % k)
            lines.append('  COMPUTE WB = %MAX(WB, ABS(%BETA(I)/FB(I) - 1)), WS = %MAX(WS, ABS(%STDERRS(I)/FS(I) - 1))')
            lines.append('END DO I')
            lines.append('COMPUTE CLOSE = WB < 1E-6 .AND. WS < 1E-6 .AND. ABS(%%RSS/%r - 1) < 1E-6' % rss)
            lines.append('COMPUTE NEAR = WB < 1E-5 .AND. WS < 1E-5 .AND. ABS(%%RSS/%r - 1) < 1E-5' % rss)
            lines.append('DISPLAY "%s START%d" %%CONVERGED CLOSE NEAR' % (name, s))
            if DIGITS:
                lines.append('COMPUTE DB = 99.0, DS = 99.0')
                lines.append('DO I = 1, %d' % k)
                lines.append('  COMPUTE DB = %MIN(DB, -LOG(ABS(%BETA(I)/CB(I) - 1) + 1E-16)/LOG(10.0))')
                lines.append('  COMPUTE DS = %MIN(DS, -LOG(ABS(%STDERRS(I)/CS(I) - 1) + 1E-16)/LOG(10.0))')
                lines.append('END DO I')
                lines.append('DISPLAY "DIGITS %s START%d" DB -LOG(ABS(%%RSS/%s - 1) + 1E-16)/LOG(10.0) DS' % (name, s, d['residual_sum_of_squares']))
    target = pathlib.Path(sys.argv[2]) if DIGITS else HERE / 'nist_nlls.qpf'
    target.write_text('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
