# The expression machine's workloads beside R and gretl in one run: a DO loop of
# 10,000,000 passes (whole batch runs, process start included), SETs over 1,000,000
# entries (three simple ones, a 10-term formula with lags, a recursion, %RAN fills and
# 12 SETs of draws and sums), the 500 x 500 inverse beside numpy, and the machine's
# own benchmark (nanoseconds and allocations per evaluation). Each workload prints its
# times and each tool's ratio to the fastest tool of the row.
# SET times, each taken two ways for every tool:
#   new process: the SETs' first run in a fresh process, new memory included. For quob a
#     batch run less the same run without the SETs; R and gretl time the work's first run
#     inside themselves (best of RUNS processes each).
#   in one process: the SETs run again over the series they made. For quob the run with
#     the SETs written REPEATS + 1 times less the run with them written once, divided by
#     REPEATS; R and gretl time the work inside themselves (best of RUNS in one process).
# A tool that is not installed is named and left out.
# Usage: /usr/bin/python3 bench/machine_bench.py BUILD_FOLDER   (a release build with
#        -DQUOB_BENCHMARKS=ON and the targets quob, expression_machine_bench and
#        matrix_builtins_bench)
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

RUNS = int(os.environ.get("RUNS", "5"))
REPEATS = int(os.environ.get("REPEATS", "4"))
N = 1000000
PASSES = 10000000

DO_LOOP = {
    "quob": ("loop.qpf", "compute x = 0.0\ndo i=1,%d\n  compute x = x + sqrt(i)\nend do\ndisplay x\n" % PASSES),
    "R": ("loop.R", "x <- 0\nfor (i in 1:%d) x <- x + sqrt(i)\nprint(x, digits = 15)\n" % PASSES),
    "gretl": ("loop.inp", "scalar x = 0\nloop i=1..%d --quiet\n  x += sqrt(i)\nendloop\nprintf \"%%.15g\\n\", x\n"
              % PASSES),
}

# Each SET workload: (quob set-up, quob SETs, R set-up, R work, gretl set-up, gretl work).
SERIES5 = ["X", "X2", "X3", "X4", "X5"]
SETS = {
    "three SETs": (
        "",
        "set x1 = t\nset x2 = x1*2.0+1.0\nset x3 = x1+x2*x2-x1/3.0\n",
        "",
        "x1 <- as.numeric(1:n); x2 <- x1*2.0+1.0; x3 <- x1+x2*x2-x1/3.0",
        "",
        "series x1 = index\nseries x2 = x1*2.0+1.0\nseries x3 = x1+x2*x2-x1/3.0",
    ),
    "10-term formula": (
        "".join("set %s = %%ran(1.0)\n" % s for s in SERIES5),
        "set y = X+0.5*X2-X3*X4+X5/2.0+X{1}-X2{1}+0.25*X3{2}+X4*X5-X{2}+1.0\n",
        "".join("%s <- rnorm(n); " % s for s in SERIES5) + "L <- function(v, k) c(rep(NA, k), v[1:(n - k)])",
        "y <- X+0.5*X2-X3*X4+X5/2.0+L(X,1)-L(X2,1)+0.25*L(X3,2)+X4*X5-L(X,2)+1.0",
        "".join("series %s = normal()\n" % s for s in SERIES5),
        "series y = X+0.5*X2-X3*X4+X5/2.0+X(-1)-X2(-1)+0.25*X3(-2)+X4*X5-X(-2)+1.0",
    ),
    "recursive SET": (
        "set x = %ran(1.0)\nset y = 0.0\n",
        "set y 2 * = 0.5*y{1} + x\n",
        "x <- rnorm(n)",
        "y <- stats::filter(x, 0.5, method = \"recursive\")",
        "series x = normal()\nseries y = 0",
        "series y = 0.5*y(-1) + x",
    ),
    "%RAN fill": (
        "",
        "set r = %ran(2.0)\n",
        "",
        "r <- rnorm(n, sd = 2.0)",
        "",
        "series r = normal(0, 2)",
    ),
    "12 SETs, %RAN and a sum of 11": (
        "",
        "".join("set s%d = %%ran(1.0)\n" % k for k in range(1, 12))
        + "set s12 = " + "+".join("s%d" % k for k in range(1, 12)) + "\n",
        "",
        "; ".join("s%d <- rnorm(n)" % k for k in range(1, 12)) + "; s12 <- " + "+".join("s%d" % k for k in range(1, 12)),
        "",
        "\n".join("series s%d = normal()" % k for k in range(1, 12)) + "\nseries s12 = "
        + "+".join("s%d" % k for k in range(1, 12)),
    ),
}


def wall(command, cwd):
    t0 = time.perf_counter()
    out = subprocess.run(command, cwd=cwd, capture_output=True, text=True, check=True).stdout
    return time.perf_counter() - t0, out


def best_wall(command, cwd):
    return min(wall(command, cwd)[0] for _ in range(RUNS))


def write(folder, name, text):
    with open(os.path.join(folder, name), "w") as fh:
        fh.write(text)
    return name


def r_inside(setup, work, runs):
    return ("n <- %d\nset.seed(1)\n%s\nbest <- Inf\nfor (k in 1:%d) best <- min(best, system.time({%s})[[\"elapsed\"]])\n"
            "cat(best, \"\\n\")\n" % (N, setup, runs, work))


def gretl_inside(setup, work, runs):
    return ("set verbose off\nnulldata %d --preserve\n%s\nscalar best = 1e10\nloop %d --quiet\n  set stopwatch\n"
            "%s\n  scalar e = $stopwatch\n  best = e < best ? e : best\nendloop\nprintf \"%%.6f\\n\", best\n"
            % (N, setup, runs, work))


def r_time(work, setup, body, runs):
    return float(wall(["Rscript", write(work, "set.R", r_inside(setup, body, runs))], work)[1].split()[-1])


def gretl_time(work, setup, body, runs):
    out = wall(["gretlcli", "-b", write(work, "set.inp", gretl_inside(setup, body, runs))], work)[1]
    return float([w for w in out.split() if w.replace(".", "").isdigit()][-1])


def quob_run(quob, work, name, text):
    return best_wall([quob, "-run", write(work, name, "allocate %d\nseed 1\n%s" % (N, text))], work)


def print_row(name, times, unit="s"):
    fastest = min(times.values())
    cells = "  ".join("%s %.3f %s (%.2f)" % (tool, t, unit, t / fastest) for tool, t in times.items())
    print("%-56s %s" % (name, cells))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
    quob = build + "/bin/quob"
    have_r, have_gretl = shutil.which("Rscript") is not None, shutil.which("gretlcli") is not None
    for tool, there in (("R (Rscript)", have_r), ("gretl (gretlcli)", have_gretl)):
        if not there:
            print("not installed, left out: " + tool + " (bash scripts/install-bench-deps.sh)")
    work = tempfile.mkdtemp(prefix="machine_bench_")
    print("best of %d runs; (ratio) = the time / the fastest tool's time in the row" % RUNS)
    try:
        times = {"quob": best_wall([quob, "-run", write(work, *DO_LOOP["quob"])], work)}
        if have_r:
            times["R"] = best_wall(["Rscript", write(work, *DO_LOOP["R"])], work)
        if have_gretl:
            times["gretl"] = best_wall(["gretlcli", "-b", write(work, *DO_LOOP["gretl"])], work)
        print_row("DO loop, %d passes (batch run)" % PASSES, times)

        for name, (q_setup, q_sets, r_setup, r_work, g_setup, g_work) in SETS.items():
            base = quob_run(quob, work, "base.qpf", q_setup)
            once = quob_run(quob, work, "once.qpf", q_setup + q_sets)
            again = quob_run(quob, work, "again.qpf", q_setup + q_sets * (REPEATS + 1))
            fresh = {"quob": max(once - base, 1e-4)}
            warm = {"quob": max((again - once) / REPEATS, 1e-4)}
            if have_r:
                fresh["R"] = min(r_time(work, r_setup, r_work, 1) for _ in range(RUNS))
                warm["R"] = r_time(work, r_setup, r_work, RUNS)
            if have_gretl:
                fresh["gretl"] = min(gretl_time(work, g_setup, g_work, 1) for _ in range(RUNS))
                warm["gretl"] = gretl_time(work, g_setup, g_work, RUNS)
            print_row(name + " over %d, new process" % N, fresh)
            print_row(name + " over %d, in one process" % N, warm)

        out = subprocess.run([build + "/bin/matrix_builtins_bench", "--benchmark_filter=Inverse",
                              "--benchmark_format=json", "--benchmark_repetitions=%d" % RUNS], capture_output=True,
                             text=True, check=True).stdout
        runs = [b["real_time"] for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
        times = {"quob": min(runs)}
        here = os.path.dirname(os.path.abspath(__file__))
        numpy = subprocess.run(["/usr/bin/python3", os.path.join(here, "matrix_builtins_numpy.py")], capture_output=True,
                               text=True, check=True).stdout
        for line in numpy.splitlines():
            if line.startswith("Inverse"):
                times["numpy"] = float(line.split()[1])
        print_row("INV of 500 x 500", times, "ms")

        out = subprocess.run([build + "/bin/expression_machine_bench", "--benchmark_format=json"], capture_output=True,
                             text=True, check=True).stdout
        print("expression machine (real bodies):")
        for b in json.loads(out)["benchmarks"]:
            print("  %-22s %8.1f ns/evaluation  %.2f heap allocations and %.2f temporary requests per evaluation"
                  % (b["name"], b["real_time"], b["heap/eval"], b["temp/eval"]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
