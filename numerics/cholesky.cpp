// Left-looking Cholesky factorisation on the packed lower triangle with the
// rank-deficiency tests, in-place inversion of the factor and the inverse.
#include "numerics/cholesky.h"

#include <cmath>

#include "numerics/packed_kernels.h"
#include "numerics/vector_kernels.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/numeric_tolerance.h"

namespace quob::numerics {

// Factors a symmetric matrix stored as its packed lower triangle, zeroing a column that fails the
// pivot test instead of stopping. Three stages, S to L, L to L^-1 and L^-1 to S^-1, work in place
// on one array, and the mode decides where CholeskyFactor enters and leaves that chain. The rank
// basis and the reordered factor are both built on CholeskyFactor. This variable is state shared
// by all callers: a call with n > 0 resets it, and the factor stage records its first rejected
// column there.
std::int64_t FirstDeficientColumn = 0;

namespace {

// Pivot test of column i: d the stored diagonal, g the reduced pivot.
bool PivotAccepted(std::int64_t i, double d, double g, const double* r, bool strict) {
  const double tol = runtime::NumericTolerance;
  const double ref = r != nullptr ? std::fabs(r[PackedIndex(i, i)]) : 0.0;
  // The comparisons are negated so that a NaN fails them and the pivot is rejected.
  if (!(d > 0.0)) return false;
  if (r != nullptr && !(std::fabs(d) > tol * ref)) return false;
  // Nothing has been subtracted from the first pivot, so the tests of g against d, the strict one
  // included, do not apply.
  if (i == 0) return true;
  if (!(g >= 0.0) || !(std::fabs(g) > tol * std::fabs(100.0 * d))) return false;
  if (r != nullptr && !(std::fabs(g) > tol * ref)) return false;
  return !strict || std::fabs(g) > tol * std::fabs(1e8 * d);
}

// Factors column by column; returns the rank, or -1 at a missing diagonal.
std::int64_t Factor(double* s, std::int64_t n, bool strict, double* log_det, const double* r) {
  std::int64_t rank = n;
  double* row_i = s;
  for (std::int64_t i = 0; i < n; row_i += i + 1, ++i) {
    const double d = row_i[i];
    if (!runtime::IsValidValue(d)) return -1;
    const double g = d - VectorDot(row_i, row_i, i);
    double m = 0.0;
    if (PivotAccepted(i, d, g, r, strict)) {
      if (log_det != nullptr) *log_det += std::log(g);
      row_i[i] = std::sqrt(g);
      m = 1.0 / row_i[i];
    } else {
      if (FirstDeficientColumn == 0) FirstDeficientColumn = i + 1;
      --rank;
      row_i[i] = 0.0;
    }
    double* row_j = row_i + i + 1;
    // A rejected pivot has m = 0, which clears its column, so it adds nothing to later dot
    // products. S = (4; 2, 5) gives L = (2; 1, 2) and log_det = ln 4 + ln 4 = ln 16.
    for (std::int64_t j = i + 1; j < n; row_j += j + 1, ++j)
      row_j[i] = (row_j[i] - VectorDot(row_j, row_i, i)) * m;
  }
  return rank;
}

// L -> L^-1 in place; a zero pivot leaves its row and column zero.
void InvertLower(double* s, std::int64_t n) {
  double* row_i = s;
  for (std::int64_t i = 0; i < n; row_i += i + 1, ++i) {
    const double e = row_i[i] != 0.0 ? 1.0 / row_i[i] : 0.0;
    row_i[i] = e;
    VectorScale(row_i, i, e);
    // Relies on the column below a zero pivot being zero already, as Factor leaves it.
    if (e == 0.0) continue;
    double* row_j = row_i + i + 1;
    for (std::int64_t j = i + 1; j < n; row_j += j + 1, ++j) {
      // Kept because the cell is overwritten below while still needed as the multiplier. L = (2;
      // 1, 2) becomes (0.5; -0.25, 0.5): the first pass stores -0.5, the second halves it.
      const double lji = row_j[i];
      VectorAddScaled(row_j, row_i, i, -lji);
      row_j[i] = -e * lji;
    }
  }
}

// M = L^-1 -> S^-1 = M'M in place, row by row.
void FormInverse(double* s, std::int64_t n) {
  double* row_i = s;
  for (std::int64_t i = 0; i < n; row_i += i + 1, ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      // Ascending i and j make this work in place: the sum reads rows i and below, and the
      // diagonal of row i, needed for each j, is replaced last.
      double sum = 0.0;
      const double* row_k = row_i;
      for (std::int64_t k = i; k < n; row_k += k + 1, ++k) sum += row_k[i] * row_k[j];
      row_i[j] = sum;
    }
}

}  // namespace

std::int64_t CholeskyFactor(double* s, std::int64_t n, int mode, double* log_det,
                            const double* r) {
  if (n <= 0) {
    if (log_det != nullptr) *log_det = runtime::MissingValue();
    return 0;
  }
  FirstDeficientColumn = 0;
  if (mode == kCholeskyInverseFromLower) {
    FormInverse(s, n);
    return n;
  }
  if (mode == kCholeskyInvertLower) {
    InvertLower(s, n);
    return n;
  }
  if (log_det != nullptr) *log_det = 0.0;
  const bool strict = mode == kCholeskyStrictInverse || mode == kCholeskyStrictFactor;
  const std::int64_t rank = Factor(s, n, strict, log_det, r);
  if (rank < 0) return 0;
  if (mode == kCholeskyFactorOnly || mode == kCholeskyStrictFactor) return rank;
  InvertLower(s, n);
  if (mode == kCholeskyInverseFactor) return rank;
  FormInverse(s, n);
  return rank;
}

std::int64_t CholeskyRankBasis(double* s, std::int64_t n, double* p, const double* r,
                               std::int64_t* flags) {
  const std::int64_t rank = CholeskyFactor(s, n, kCholeskyStrictFactor, nullptr, r);
  for (std::int64_t i = 0; i < n; ++i) {
    double& diagonal = s[PackedIndex(i, i)];
    flags[i] = diagonal != 0.0 ? 1 : 0;
    // A unit pivot keeps the deficient row through the inversion as a combination that S maps to
    // zero: S = (1; 1, 1) gives the row (-1, 1).
    if (flags[i] == 0) diagonal = 1.0;
  }
  CholeskyFactor(s, n, kCholeskyInvertLower);
  for (std::int64_t i = 0; i < n * n; ++i) p[i] = 0.0;
  std::int64_t top = 0, bottom = n - 1;
  for (std::int64_t i = 0; i < n; ++i) {
    // Deficient rows fill P from the bottom up, so they end in reverse order: flags 1, 0, 0 go to
    // rows 0, 2, 1.
    const std::int64_t target = flags[i] != 0 ? top++ : bottom--;
    const double* row = s + PackedIndex(i, 0);
    for (std::int64_t j = 0; j <= i; ++j) p[target + j * n] = row[j];
  }
  return rank;
}

void OrderedCholesky(const double* s, std::int64_t n, double* f, const std::int64_t* order,
                     bool scatter) {
  if (n <= 0) return;
  auto* t = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n * (n + 1) / 2)));
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) t[PackedIndex(i, j)] = SymmetricAt(s, order[i] - 1, order[j] - 1);
  CholeskyFactor(t, n, kCholeskyFactorOnly);
  for (std::int64_t i = 0; i < n * n; ++i) f[i] = 0.0;
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      // Scattered, the factor need not be triangular: with order 2, 1 the element t(1, 0) lands in
      // row 0, column 1.
      const std::int64_t row = scatter ? order[i] - 1 : i;
      const std::int64_t col = scatter ? order[j] - 1 : j;
      f[row + col * n] = t[PackedIndex(i, j)];
    }
}

}  // namespace quob::numerics
