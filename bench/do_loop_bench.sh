#!/usr/bin/env bash
# Times a DO loop of 1,000,000 passes of "COMPUTE x = x + SQRT(i)" run as a whole batch
# program from a release build, beside the same loop in R (Rscript) and in gretl
# (gretlcli -b), and prints the ratios.
# Usage: bench/do_loop_bench.sh [QUOB_PROGRAM]
#   Without a program, a release build is configured and built in build-release/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ $# -ge 1 ]]; then
  quob=$(realpath "$1")
else
  cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build-release" -j4 --target quob >/dev/null
  quob="$root/build-release/bin/quob"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/loop.qpf" <<'PROGRAM'
compute x = 0.0
do i=1,1000000
  compute x = x + sqrt(i)
end do
display x
PROGRAM

cat >"$work/loop.R" <<'PROGRAM'
x <- 0
for (i in 1:1000000) x <- x + sqrt(i)
print(x, digits = 15)
PROGRAM

cat >"$work/loop.inp" <<'PROGRAM'
scalar x = 0
loop i=1..1000000 --quiet
  x += sqrt(i)
endloop
printf "%.15g\n", x
PROGRAM

seconds() { date +%s.%N; }
elapsed() { echo "$(seconds) - $1" | bc; }
runs=${RUNS:-3}
# Best wall time of $runs runs of the command (in the folder $work); its output is kept
# in $work/last.
best() {
  local best_time="" start t
  for _ in $(seq "$runs"); do
    start=$(seconds)
    (cd "$work" && "$@") >"$work/last" 2>&1
    t=$(elapsed "$start")
    if [[ -z $best_time ]] || (($(echo "$t < $best_time" | bc))); then best_time=$t; fi
  done
  echo "$best_time"
}
echo "best of $runs runs each"

quob_time=$(best "$quob" -run loop.qpf)
echo "quob:   ${quob_time} s  ($(tr -s ' ' <"$work/loop.out" | head -n 1))"

if command -v Rscript >/dev/null; then
  r_time=$(best Rscript loop.R)
  echo "R:      ${r_time} s  ($(cat "$work/last"))"
  echo "ratio quob / R:     $(echo "scale=2; $quob_time / $r_time" | bc)"
else
  echo "R:      Rscript is not installed; left out"
fi

if command -v gretlcli >/dev/null; then
  g_time=$(best gretlcli -b loop.inp)
  echo "gretl:  ${g_time} s  ($(grep -E '^[0-9.e+]+$' "$work/last" | tail -n 1))"
  echo "ratio quob / gretl: $(echo "scale=2; $quob_time / $g_time" | bc)"
else
  echo "gretl:  gretlcli is not installed; left out"
fi
