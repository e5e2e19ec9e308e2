#!/usr/bin/python3
"""The desktop's start-up and its interpreter thread, under an X server of 1280 x 800.

Start-up: the time from starting desktop_start_bench (the whole desktop as quob starts it)
to the first wait of its event loop with the frame shown and the start windows open (best
and median of 5; goal 500 ms), beside a batch run of an empty program (`quob -run`, start
to exit, best of 5), the fastest peer.

Yields: a DO loop of 10^7 passes (a yield each) run from the input window on the
interpreter thread with the frame live (best of 3 inside the desktop), beside the same
program's batch run less an empty batch run (best of 3 each); goal: within 5 %.

Usage: desktop_start_bench.py BENCH_BUILD [QUOB_BUILD]
  BENCH_BUILD holds bin/desktop_start_bench (-DQUOB_BENCHMARKS=ON); QUOB_BUILD holds
  bin/quob (default BENCH_BUILD). The script runs itself again inside xvfb-run."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

PASSES = 10_000_000


def inside(bench_build, quob_build):
    bench = os.path.join(bench_build, "bin", "desktop_start_bench")
    quob = os.path.abspath(os.path.join(quob_build, "bin", "quob"))
    work = tempfile.mkdtemp(prefix="desktop_start_bench-")
    settings = os.path.join(work, "quob.conf")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=work, XDG_RUNTIME_DIR=work)

    idle, window = [], None
    for run in range(5):
        with open(settings, "w") as f:
            f.write("NEWWIND=1\n")
        passes = PASSES if run == 0 else 1
        start = time.perf_counter()
        child = subprocess.Popen([bench, quob, settings, str(passes)], stdout=subprocess.PIPE, text=True, env=env)
        for line in child.stdout:
            if line.startswith("idle"):
                idle.append(time.perf_counter() - start)
            elif line.startswith("window") and run == 0:
                window = float(line.split()[1])
        if child.wait() != 0:
            sys.exit(f"desktop_start_bench failed with status {child.returncode}")

    with open(os.path.join(work, "empty.qpf"), "w") as f:
        f.write("* nothing\n")
    with open(os.path.join(work, "yields.qpf"), "w") as f:
        f.write(f"do i=1,{PASSES}\ncompute x=i\nend do\n")

    def batch(name, runs):
        best = 1e300
        for _ in range(runs):
            start = time.perf_counter()
            subprocess.run([quob, "-run", name], cwd=work, check=True, stdout=subprocess.DEVNULL,
                           env=dict(env, QT_QPA_PLATFORM=""))
            best = min(best, time.perf_counter() - start)
        return best

    empty = batch("empty.qpf", 5)
    loop = batch("yields.qpf", 3) - empty

    best_idle = min(idle)
    fastest = min(best_idle, empty)
    print(f"{'start-up':40s} {'ms':>10s} {'ratio':>8s}")
    print(f"{'desktop to an idle frame (best of 5)':40s} {best_idle * 1000:10.1f} {best_idle / fastest:8.2f}"
          f"   median {statistics.median(idle) * 1000:.1f} ms, goal 500 ms")
    print(f"{'batch run of an empty program (best of 5)':40s} {empty * 1000:10.1f} {empty / fastest:8.2f}")
    fastest = min(window, loop)
    print(f"{'10^7 yields':40s} {'s':>10s} {'ratio':>8s}")
    print(f"{'interpreter thread, from the window':40s} {window:10.3f} {window / fastest:8.2f}   goal: within 5 %")
    print(f"{'batch run, less the empty run':40s} {loop:10.3f} {loop / fastest:8.2f}")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    bench_build = os.path.abspath(sys.argv[1])
    quob_build = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else bench_build
    if os.environ.get("DESKTOP_START_BENCH_INSIDE") != "1":
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x800x24", "env", "DESKTOP_START_BENCH_INSIDE=1",
                   "/usr/bin/python3", os.path.abspath(__file__), bench_build, quob_build]
        sys.exit(subprocess.call(command))
    inside(bench_build, quob_build)


if __name__ == "__main__":
    main()
