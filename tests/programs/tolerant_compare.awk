# Compares an output file with its expectation: the text around the numbers must be the
# same, whole numbers (no point, no exponent: counts, labels) must be the same, and every
# other number must agree with its counterpart within the relative tolerance tol plus one
# unit of its last printed digit (two roundings of values within tol of each other can
# differ by that unit).
# Usage: awk -v tol=1e-9 -f tolerant_compare.awk EXPECTED ACTUAL
function split_line(line, nums, n, layout, pos, token) {
  n = 0
  layout = ""
  while (match(line, /-?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?/)) {
    token = substr(line, RSTART, RLENGTH)
    layout = layout substr(line, 1, RSTART - 1) "#"
    nums[++n] = token
    line = substr(line, RSTART + RLENGTH)
  }
  nums[0] = n
  return layout line
}
function unit(token, dot, mantissa, exponent) {
  exponent = 0
  if (match(token, /[eE]/)) {
    exponent = substr(token, RSTART + 1) + 0
    token = substr(token, 1, RSTART - 1)
  }
  dot = index(token, ".")
  mantissa = dot > 0 ? length(token) - dot : 0
  return 10 ^ (exponent - mantissa)
}
function fail(message) {
  printf "line %d: %s\n  expected: %s\n  actual:   %s\n", FNR, message, want[FNR], $0
  bad = 1
}
function abs(x) { return x < 0 ? -x : x }
NR == FNR { want[FNR] = $0; lines = FNR; next }
{
  seen = FNR
  if (!(FNR in want)) { fail("more lines than expected"); next }
  a_layout = split_line(want[FNR], a)
  b_layout = split_line($0, b)
  if (a_layout != b_layout) { fail("text differs"); next }
  for (i = 1; i <= a[0]; ++i) {
    if (a[i] !~ /[.eE]/ || b[i] !~ /[.eE]/) {
      if (a[i] != b[i]) { fail("number " i " differs"); break }
      continue
    }
    x = a[i] + 0; y = b[i] + 0
    scale = abs(x) > abs(y) ? abs(x) : abs(y)
    u = unit(a[i]) > unit(b[i]) ? unit(a[i]) : unit(b[i])
    if (abs(x - y) > tol * scale + u * 1.000001) { fail("number " i " differs beyond the tolerance"); break }
  }
}
END {
  if (seen < lines) { printf "the output ends after line %d of %d\n", seen, lines; bad = 1 }
  exit bad
}
