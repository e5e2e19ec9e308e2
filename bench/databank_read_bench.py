# DATA of a Stata release-118 file of 1,000,000 observations of 10 doubles beside pandas
# read_stata, and DATA of a compressed Level 5 MAT-file of a 1,000,000 x 10 double matrix
# beside scipy.io.loadmat, each a whole run (process start included): the best wall time of
# a few runs and the time ratio (ours / theirs).
# Usage: /usr/bin/python3 bench/databank_read_bench.py BUILD_FOLDER [REPEATS]
#        (a release build with the target quob)
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
import pandas as pd
import scipy.io as sio

N = 1000000
K = 10
NAMES = ["x%d" % k for k in range(1, K + 1)]


def run(command, cwd):
    """Wall time in ms of a command."""
    t0 = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, _ = os.wait4(process.pid, 0)
    wall = (time.perf_counter() - t0) * 1000.0
    if status != 0:
        raise RuntimeError("%s failed with status %d" % (command[0], status))
    return wall


def best(command, cwd, repeats):
    return min(run(command, cwd) for _ in range(repeats))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    quob = os.path.join(build, "bin", "quob")
    work = tempfile.mkdtemp()
    try:
        x = np.random.default_rng(20261228).standard_normal((N, K))
        pd.DataFrame(x, columns=NAMES).to_stata(os.path.join(work, "data.dta"), write_index=False, version=118)
        sio.savemat(os.path.join(work, "data.mat"), {"X": x}, do_compression=True)
        del x  # the runs start from a small parent
        upper = " ".join(n.upper() for n in NAMES)
        cases = [
            ("Stata 118", "OPEN DATA data.dta\nDATA(FORMAT=DTA) / %s\n" % upper,
             "import pandas as pd\nd = pd.read_stata('data.dta')\n", "pandas read_stata"),
            ("MAT v5 compressed", "OPEN DATA data.mat\nDATA(FORMAT=MAT) 1 %d %s\n" % (N, upper),
             "import scipy.io as sio\nd = sio.loadmat('data.mat')\n", "scipy loadmat"),
        ]
        for title, program, script, other in cases:
            with open(os.path.join(work, "read.qpf"), "w") as f:
                f.write(program)
            with open(os.path.join(work, "read.py"), "w") as f:
                f.write(script)
            ours = best([quob, "-run", "read.qpf"], work, repeats)
            theirs = best(["/usr/bin/python3", "read.py"], work, repeats)
            print("%-18s quob %8.0f ms   %-18s %8.0f ms   ratio %.2f" % (title, ours, other, theirs, ours / theirs))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
