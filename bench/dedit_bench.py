# Editing a native data file: 10,000 monthly series of 1,000 values stored into a new file
# and saved (DEDIT(NEW), STORE, SAVE), then the file opened, one series extended by a value
# and saved again (DEDIT, UPDATE, SAVE); each a whole batch run. Beside gretl (series made
# in a loop, store as a binary gdtb file; open, change one value, store) and R (a data
# frame of the series, saveRDS; readRDS, change one value, saveRDS), in one run: the best
# wall time of a few runs and the time ratios. The series are made by each tool itself, so
# the first step also holds the making of the series (ours alone is shown as well).
# A tool that is not installed is named and left out.
# Usage: python3 bench/dedit_bench.py BUILD_FOLDER [REPEATS]
import os
import shutil
import subprocess
import sys
import tempfile
import time

N_SERIES = 10000
N_VALUES = 1000


def run(command, cwd):
    t0 = time.perf_counter()
    status = subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    if status != 0:
        raise RuntimeError("%s failed with status %d" % (command[0], status))
    return (time.perf_counter() - t0) * 1000.0


def best(command, cwd, repeats):
    return min(run(command, cwd) for _ in range(repeats))


def write(folder, name, text):
    with open(os.path.join(folder, name), "w") as f:
        f.write(text)


def quob_programs(folder):
    sets = "".join("set s%d = %d + t*0.001\n" % (i, i) for i in range(1, N_SERIES + 1))
    head = "calendar(m) 1930:1\nallocate %d\n" % N_VALUES
    write(folder, "make.qpf", head + sets)
    write(folder, "create.qpf", head + sets + "dedit(new) big.quo\nstore s1 to s%d\nsave\n" % N_SERIES)
    write(folder, "update.qpf", "dedit big.quo\nupdate s5000 2013 5 2013 5\n42.5\nsave\n")


GRETL_CREATE = """nulldata %d --preserve
setobs 12 1930:01
loop i=1..%d --quiet
  series s$i = $i + time*0.001
endloop
store big.gdtb
""" % (N_VALUES, N_SERIES)
GRETL_UPDATE = "open big.gdtb --quiet\nseries s5000[%d] = 42.5\nstore big.gdtb\n" % N_VALUES

R_CREATE = """df <- as.data.frame(outer((1:%d) * 0.001, 1:%d, "+"))
names(df) <- paste0("s", 1:%d)
saveRDS(df, "big.rds")
""" % (N_VALUES, N_SERIES, N_SERIES)
R_UPDATE = 'df <- readRDS("big.rds")\ndf$s5000[%d] <- 42.5\nsaveRDS(df, "big.rds")\n' % N_VALUES


def main():
    build = sys.argv[1]
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    quob = os.path.abspath(os.path.join(build, "bin", "quob"))
    folder = tempfile.mkdtemp(prefix="dedit_bench_")
    try:
        quob_programs(folder)
        times = {}
        make = best([quob, "-run", "make.qpf"], folder, repeats)
        times["quob"] = (best([quob, "-run", "create.qpf"], folder, repeats),
                         best([quob, "-run", "update.qpf"], folder, repeats))
        print("quob: making the series alone %.0f ms; storing and saving them %.0f ms" % (make, times["quob"][0] - make))
        if shutil.which("gretlcli"):
            write(folder, "create.inp", GRETL_CREATE)
            write(folder, "update.inp", GRETL_UPDATE)
            times["gretl"] = (best(["gretlcli", "-b", "create.inp"], folder, repeats),
                              best(["gretlcli", "-b", "update.inp"], folder, repeats))
        else:
            print("gretl: not installed")
        if shutil.which("Rscript"):
            write(folder, "create.R", R_CREATE)
            write(folder, "update.R", R_UPDATE)
            times["R saveRDS"] = (best(["Rscript", "create.R"], folder, repeats),
                                  best(["Rscript", "update.R"], folder, repeats))
        else:
            print("R: not installed")
        ours = times["quob"]
        print("%-10s %12s %12s %10s %10s" % ("tool", "create ms", "update ms", "create x", "update x"))
        for tool, (create, update) in times.items():
            print("%-10s %12.0f %12.0f %10.2f %10.2f" % (tool, create, update, create / ours[0], update / ours[1]))
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
