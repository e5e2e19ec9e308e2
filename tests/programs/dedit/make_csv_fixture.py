#!/usr/bin/python3
"""The pandas-made CSV fixture of store_csv and the pandas read-back of what PRTDATA wrote.

  make_csv_fixture.py make            writes pandas_monthly.csv (needs pandas)
  make_csv_fixture.py check FILE      reads FILE with pandas read_csv and compares its
                                      doubles with the fixture's, bit for bit
"""
import math
import sys


def fixture_frame():
    import pandas as pd
    dates = pd.period_range('2001-01', periods=30, freq='M').to_timestamp()
    u = [math.sin(k) * 1000 / 7 for k in range(30)]
    v = [1e-7 * (k + 1) ** 3 + 1 / 3 for k in range(30)]
    return pd.DataFrame({'U': u, 'V': v}, index=pd.Index(dates.strftime('%Y-%m-%d'), name='DATE'))


def main():
    import pandas as pd
    if sys.argv[1] == 'make':
        fixture_frame().to_csv('pandas_monthly.csv')
        return 0
    expected = pd.read_csv('pandas_monthly.csv', index_col=0)
    got = pd.read_csv(sys.argv[2])
    for name in ('U', 'V'):
        a, b = list(expected[name]), list(got[name])
        if a != b:
            print('series %s differs: %r against %r' % (name, a[:3], b[:3]))
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
