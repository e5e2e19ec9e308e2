#!/usr/bin/env bash
# Times a DO loop of 1,000,000 passes of "COMPUTE x = x + SQRT(i)" run as a whole batch
# program, beside the same loop in R. (gretl, the other natural comparison, is not
# installed here, so it is left out.)
# Usage: bench/do_loop_bench.sh [QUOB_PROGRAM]   (default: build/bin/quob)
set -eu
quob=$(realpath "${1:-build/bin/quob}")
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
print(x)
PROGRAM

seconds() { date +%s.%N; }

start=$(seconds)
(cd "$work" && "$quob" -run loop.qpf)
quob_time=$(echo "$(seconds) - $start" | bc)
echo "quob:   ${quob_time} s  ($(tr -s ' ' <"$work/loop.out" | head -n 1))"

start=$(seconds)
r_value=$(Rscript "$work/loop.R")
r_time=$(echo "$(seconds) - $start" | bc)
echo "R:      ${r_time} s  (${r_value})"

echo "ratio quob / R: $(echo "scale=2; $quob_time / $r_time" | bc)"
