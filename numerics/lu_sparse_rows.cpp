// Triangular solves over the nonzero terms of kept LU factors.
#include "numerics/lu_sparse_rows.h"

#include <cmath>

#include "numerics/lu.h"

namespace quob::numerics {

// Splits dense column-major LU factors into row lists of their nonzero terms, then solves with
// those lists by forward and back substitution. The lists can serve repeated LUSolveSparse calls
// as long as a and n are those LUSparseRowsOf read, because the solver goes back to the dense a
// wherever a skipped zero could alter the result. It builds x in work and writes b only at the
// end, so the full LUSolve still finds the right-hand side intact.
void LUSparseRowsOf(const double* a, std::int64_t n, LUSparseRows& rows) {
  rows.lower_start.assign(1, 0);
  rows.upper_start.assign(1, 0);
  rows.lower_column.clear();
  rows.upper_column.clear();
  rows.lower_value.clear();
  rows.upper_value.clear();
  rows.diagonal.resize(static_cast<std::size_t>(n));
  for (std::int64_t j = 0; j < n; ++j) {
    for (std::int64_t k = 0; k < n; ++k) {
      const double f = a[j + k * n];
      // A negative zero equals 0.0 and is dropped as well; a NaN does not and is kept.
      if (k == j || f == 0.0) continue;
      (k < j ? rows.lower_column : rows.upper_column).push_back(k);
      (k < j ? rows.lower_value : rows.upper_value).push_back(f);
    }
    rows.diagonal[static_cast<std::size_t>(j)] = a[j + j * n];
    // Row j's terms run from start[j] up to but not including start[j + 1], so an empty row
    // repeats the previous offset.
    rows.lower_start.push_back(static_cast<std::int64_t>(rows.lower_column.size()));
    rows.upper_start.push_back(static_cast<std::int64_t>(rows.upper_column.size()));
  }
}

namespace {

bool NegativeZero(double v) { return v == 0.0 && std::signbit(v); }

}  // namespace

void LUSolveSparse(const LUSparseRows& rows, const double* a, double* b, std::int64_t n, const std::int64_t* perm,
                   double* work) {
  if (n <= 0) return;
  double* x = work;
  for (std::int64_t i = 0; i < n; ++i) x[i] = b[perm[i]];
  const std::int64_t* ls = rows.lower_start.data();
  const std::int64_t* lc = rows.lower_column.data();
  const double* lv = rows.lower_value.data();
  bool finite = true;
  // As LUSolve: the sums start at the first nonzero right-hand side.
  std::int64_t first = -1;
  for (std::int64_t j = 0; j < n; ++j) {
    double sum = x[j];
    if (first >= 0) {
      std::int64_t p = ls[j];
      while (p < ls[j + 1] && lc[p] < first) ++p;
      for (; p < ls[j + 1]; ++p) sum -= lv[p] * x[lc[p]];
      // −0 minus −0 is +0, so a skipped product of −0 matters only here. x[j] still holds the
      // row's starting value, since it is stored after this check.
      if (NegativeZero(sum)) {
        sum = x[j];
        for (std::int64_t k = first; k < j; ++k) sum -= a[j + k * n] * x[k];
      }
    } else if (sum != 0.0) {
      first = j;
    }
    x[j] = sum;
    finite = finite && std::isfinite(sum);
  }
  const std::int64_t* us = rows.upper_start.data();
  const std::int64_t* uc = rows.upper_column.data();
  const double* uv = rows.upper_value.data();
  for (std::int64_t j = n - 1; j >= 0; --j) {
    double sum = x[j];
    for (std::int64_t p = us[j]; p < us[j + 1]; ++p) sum -= uv[p] * x[uc[p]];
    if (NegativeZero(sum)) {
      sum = x[j];
      for (std::int64_t k = j + 1; k < n; ++k) sum -= a[j + k * n] * x[k];
    }
    const double u = rows.diagonal[static_cast<std::size_t>(j)];
    x[j] = u != 0.0 ? sum / u : 0.0;
    finite = finite && std::isfinite(x[j]);
  }
  // An infinity or a NaN met on the way may take a zero term's product with it.
  if (!finite) {
    LUSolve(a, b, n, perm, work, false);
    return;
  }
  for (std::int64_t i = 0; i < n; ++i) b[i] = x[i];
}

}  // namespace quob::numerics
