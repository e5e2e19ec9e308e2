#!/usr/bin/python3
"""The series list of a native file of 70,000 series x 700 values (series_list_bench) and,
when gretl is installed, gretl's `store` of the same amount of data to .gdtb in the same
run; prints each step's time and the Save As ratio to the faster of the two.
Usage: bench/series_list_bench.py BUILD_FOLDER [SERIES] [VALUES]"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

build = sys.argv[1] if len(sys.argv) > 1 else 'build-bench'
series = int(sys.argv[2]) if len(sys.argv) > 2 else 70000
values = int(sys.argv[3]) if len(sys.argv) > 3 else 700
ours = subprocess.run([os.path.join(build, 'bin', 'series_list_bench'), '3', str(series), str(values)],
                      check=True, capture_output=True, text=True).stdout
print(ours, end='')
times = dict((k, float(v)) for k, v in re.findall(r'(\w+) ([\d.]+)', ours))
if shutil.which('gretlcli') is None:
    print('gretl not installed: no peer for Save As')
    sys.exit(0)
with tempfile.TemporaryDirectory() as folder:
    script = os.path.join(folder, 'store.inp')
    target = os.path.join(folder, 'all.gdtb')
    with open(script, 'w') as f:
        f.write('nulldata %d\nmatrix M = mnormal(%d, %d)\nlist L = mat2list(M, "S")\n' % (values, values, series))
        f.write('scalar best = 1e300\nloop 3 --quiet\n  set stopwatch\n  store "%s" L\n' % target)
        f.write('  best = xmin(best, $stopwatch * 1000)\nendloop\nprintf "gretl_store_ms %.1f\\n", best\n')
    run = subprocess.run(['gretlcli', '-b', script], capture_output=True, text=True)
    out = run.stdout
    if run.returncode != 0:
        sys.exit('gretl failed:\n' + out[-2000:] + run.stderr[-2000:])
    gretl = float(re.search(r'gretl_store_ms ([\d.]+)', out).group(1))
print('gretl_store_ms %.1f' % gretl)
fastest = min(gretl, times['save_as_ms'])
print('save_as ratio to the fastest: quob %.2f, gretl %.2f' % (times['save_as_ms'] / fastest, gretl / fastest))
