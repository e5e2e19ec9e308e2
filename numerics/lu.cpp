// Crout LU with implicit scaling, triangular solves, Gaussian elimination and
// Gauss-Jordan inversion.
#include "numerics/lu.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "runtime/numeric_tolerance.h"

namespace quob::numerics {

namespace {

// Euclidean row norms; returns the largest. Zero rows get scale 0 and status 0.
double RowScales(const double* a, std::int64_t n, double* scale, std::int16_t* status) {
  double largest = 0.0;
  for (std::int64_t k = 0; k < n; ++k) {
    double ss = 0.0;
    for (std::int64_t t = 0; t < n; ++t) ss += a[k + t * n] * a[k + t * n];
    const double rho = std::sqrt(ss);
    // A zero row has no reciprocal norm; scale 0 gives it weight 0 in the pivot search, and the
    // factorisation still runs to its end.
    if (rho == 0.0) {
      scale[k] = 0.0;
      *status = 0;
    } else {
      // A row (3, 4) has norm 5 and scale 0.2, so pivots are compared relative to the size of
      // their rows.
      scale[k] = 1.0 / rho;
    }
    if (rho > largest) largest = rho;
  }
  return largest;
}

// Moves the whole row, so the multipliers already stored left of the diagonal follow their row
// along with the columns still to be worked on.
void SwapRows(double* a, std::int64_t n, std::int64_t p, std::int64_t q) {
  for (std::int64_t t = 0; t < n; ++t) std::swap(a[p + t * n], a[q + t * n]);
}

}  // namespace

// The sums of a column take the rows of the finished columns from a row-major copy of them,
// in memory order, and those below the diagonal four rows at a time (each sum in the order
// of the columns, as before; the weights and the pivot are then sought down the column).
constexpr std::int64_t kRowsTogether = 4;
constexpr std::int64_t kSmallOrder = 8;  // a copy of up to 8 x 8 lies on the stack

// Works column by column, each finished from the columns to its left. On return a holds U on and
// above the diagonal and the multipliers of unit lower L below it; perm[i] is the original row now
// at i, and sign flips with each exchange. A status of 0 does not stop the work.
void LUDecompose(std::int16_t* status, double* a, std::int64_t n, std::int64_t* perm,
                 double* scale, std::int32_t* sign) {
  *status = 1;
  *sign = 1;
  for (std::int64_t k = 0; k < n; ++k) perm[k] = k;
  const double rho_max = RowScales(a, n, scale, status);
  const double tol = runtime::NumericTolerance;
  // Left unset on purpose: column l reads only entries j < l of a row, and the last loop of each
  // earlier column has stored those.
  double small[kSmallOrder * kSmallOrder];
  std::vector<double> large;
  if (n > kSmallOrder) large.resize(static_cast<std::size_t>(n * n));
  double* rows = n > kSmallOrder ? large.data() : small;  // rows[m n + j] = a[m + j n], j finished
  for (std::int64_t l = 0; l < n; ++l) {
    double* col = a + l * n;
    // The part above the diagonal must go downwards, as row m uses the finished col[i] of the rows
    // above it. There is no division because L has a unit diagonal.
    for (std::int64_t m = 0; m < l; ++m) {
      const double* row = rows + m * n;
      double sum = col[m];
      for (std::int64_t i = 0; i < m; ++i) sum -= row[i] * col[i];
      col[m] = sum;
    }
    // From the diagonal down, the sums use only col[0 .. l-1], which no longer change, so rows are
    // independent and can go four at once.
    std::int64_t m = l;
    for (; m + kRowsTogether <= n; m += kRowsTogether) {
      const double* r0 = rows + m * n;
      const double *r1 = r0 + n, *r2 = r1 + n, *r3 = r2 + n;
      double s0 = col[m], s1 = col[m + 1], s2 = col[m + 2], s3 = col[m + 3];
      for (std::int64_t j = 0; j < l; ++j) {
        s0 -= r0[j] * col[j];
        s1 -= r1[j] * col[j];
        s2 -= r2[j] * col[j];
        s3 -= r3[j] * col[j];
      }
      col[m] = s0, col[m + 1] = s1, col[m + 2] = s2, col[m + 3] = s3;
    }
    // Takes the up to three rows left over: with n = 10 and l = 3, rows 3 to 6 go together and 7,
    // 8 and 9 singly.
    for (; m < n; ++m) {
      const double* row = rows + m * n;
      double sum = col[m];
      for (std::int64_t j = 0; j < l; ++j) sum -= row[j] * col[j];
      col[m] = sum;
    }
    double best = 0.0;
    std::int64_t p = l;
    // The scaled size decides: entries 4 and 3 with scales 0.1 and 0.2 weigh 0.4 and 0.6, so the 3
    // wins. Equal weights go to the lower row.
    for (m = l; m < n; ++m) {
      const double weight = std::fabs(col[m]) * scale[m];
      if (weight >= best) {
        best = weight;
        p = m;
      }
    }
    // The test takes the unscaled pivot against the largest row norm, so it does not depend on the
    // units of the matrix. A pivot that fails leaves the rows as they are and sets status 0.
    if (std::fabs(col[p]) > rho_max * tol) {
      if (p != l) {
        SwapRows(a, n, p, l);
        // Only the first l entries of the row-major copy are filled so far; column l is added
        // below, after the exchange.
        std::swap_ranges(rows + p * n, rows + p * n + l, rows + l * n);
        std::swap(perm[p], perm[l]);
        // The scale belongs to the row, so it must move too or later pivot searches would weigh
        // the wrong rows.
        std::swap(scale[p], scale[l]);
        *sign = -*sign;
      }
    } else {
      *status = 0;
    }
    if (l != n - 1) {
      // A pivot of exactly zero gives factor 0, which clears the multipliers instead of filling
      // them with infinities.
      const double f = col[l] != 0.0 ? 1.0 / col[l] : 0.0;
      for (m = l + 1; m < n; ++m) col[m] *= f;
    }
    for (m = 0; m < n; ++m) rows[m * n + l] = col[m];
  }
}

// Takes the same steps as LUDecompose but reads the factors straight from a and skips terms with a
// zero factor. nonzero is scratch of the caller for up to n - 1 row indices, refilled for each
// column.
void LUDecomposeSparse(std::int16_t* status, double* a, std::int64_t n, std::int64_t* perm, double* scale,
                       std::int32_t* sign, std::int64_t* nonzero) {
  *status = 1;
  *sign = 1;
  for (std::int64_t k = 0; k < n; ++k) perm[k] = k;
  const double rho_max = RowScales(a, n, scale, status);
  const double tol = runtime::NumericTolerance;
  for (std::int64_t l = 0; l < n; ++l) {
    double* col = a + l * n;
    // The rows of U's column l that are not zero, in increasing order: the only terms of
    // the column's later sums with a factor other than zero.
    std::int64_t count = 0;
    for (std::int64_t m = 0; m < l; ++m) {
      double sum = col[m];
      // If the list holds rows 0 and 3, the sum of row 5 takes two terms instead of five. The list
      // holds only rows above m, because m is added after its own sum.
      for (std::int64_t k = 0; k < count; ++k) {
        const std::int64_t i = nonzero[k];
        const double f = a[m + i * n];
        if (f != 0.0) sum -= f * col[i];
      }
      col[m] = sum;
      if (sum != 0.0) nonzero[count++] = m;
    }
    double best = 0.0;
    std::int64_t p = l;
    for (std::int64_t m = l; m < n; ++m) {
      double sum = col[m];
      for (std::int64_t k = 0; k < count; ++k) {
        const std::int64_t j = nonzero[k];
        const double f = a[m + j * n];
        if (f != 0.0) sum -= f * col[j];
      }
      col[m] = sum;
      const double weight = std::fabs(sum) * scale[m];
      if (weight >= best) {
        best = weight;
        p = m;
      }
    }
    if (std::fabs(col[p]) > rho_max * tol) {
      if (p != l) {
        // The list stays valid across the exchange: it names rows above the diagonal, while p and
        // l both lie on or below it.
        SwapRows(a, n, p, l);
        std::swap(perm[p], perm[l]);
        std::swap(scale[p], scale[l]);
        *sign = -*sign;
      }
    } else {
      *status = 0;
    }
    if (l != n - 1) {
      const double f = col[l] != 0.0 ? 1.0 / col[l] : 0.0;
      for (std::int64_t m = l + 1; m < n; ++m) col[m] *= f;
    }
  }
}

namespace {

// Solves L U x = work (unit lower L) in place.
void SolveForward(const double* a, double* x, std::int64_t n) {
  // For a right-hand side (0, 0, 5) first becomes 2: the leading unknowns are zero, so their terms
  // can be left out.
  std::int64_t first = -1;  // first non-zero right-hand side; earlier sums are empty
  for (std::int64_t j = 0; j < n; ++j) {
    double sum = x[j];
    if (first >= 0) {
      for (std::int64_t k = first; k < j; ++k) sum -= a[j + k * n] * x[k];
    } else if (sum != 0.0) {
      first = j;
    }
    x[j] = sum;
  }
  for (std::int64_t j = n - 1; j >= 0; --j) {
    double sum = x[j];
    for (std::int64_t k = j + 1; k < n; ++k) sum -= a[j + k * n] * x[k];
    const double u = a[j + j * n];
    // A zero pivot sets its unknown to 0 rather than dividing by it, so singular factors still
    // yield numbers; only the status of the decomposition tells them apart.
    x[j] = u != 0.0 ? sum / u : 0.0;
  }
}

// Solves U'L' z = x in place.
void SolveTransposed(const double* a, double* x, std::int64_t n) {
  // U' is lower triangular and carries the real diagonal, so here the forward pass divides and the
  // backward pass with L' does not. Both read down the columns of a.
  std::int64_t first = -1;
  for (std::int64_t j = 0; j < n; ++j) {
    double sum = x[j];
    if (first >= 0) {
      for (std::int64_t k = first; k < j; ++k) sum -= a[k + j * n] * x[k];
    } else if (sum != 0.0) {
      first = j;
    }
    const double u = a[j + j * n];
    x[j] = u != 0.0 ? sum / u : 0.0;
  }
  for (std::int64_t j = n - 1; j >= 0; --j) {
    double sum = x[j];
    for (std::int64_t k = j + 1; k < n; ++k) sum -= a[k + j * n] * x[k];
    x[j] = sum;
  }
}

}  // namespace

// Overwrites b with the solution; work needs n elements and must not overlap b.
void LUSolve(const double* a, double* b, std::int64_t n, const std::int64_t* perm, double* work,
             bool transposed) {
  if (n <= 0) return;
  if (!transposed) {
    // With perm = {2, 0, 1} the solve starts from (b[2], b[0], b[1]), the row order of the
    // factors.
    for (std::int64_t i = 0; i < n; ++i) work[i] = b[perm[i]];
    SolveForward(a, work, n);
    for (std::int64_t i = 0; i < n; ++i) b[i] = work[i];
    return;
  }
  SolveTransposed(a, b, n);
  // For the transpose the permutation comes last and runs the other way: with perm = {2, 0, 1},
  // b[0] goes to position 2.
  for (std::int64_t i = 0; i < n; ++i) work[perm[i]] = b[i];
  for (std::int64_t i = 0; i < n; ++i) b[i] = work[i];
}

namespace {

// The initialisers and written-out sums below name four right-hand sides, so this number cannot
// change without them.
constexpr int kSolvedTogether = 4;

// SolveForward of kSolvedTogether right-hand sides x[r] with t the transposed factors
// (t[k + j n] = a[j + k n]): each right-hand side takes its terms in the same order and
// skips the same leading ones as SolveForward does.
void SolveForwardTogether(const double* t, double* const* x, std::int64_t n) {
  std::int64_t first[kSolvedTogether] = {-1, -1, -1, -1};
  for (std::int64_t j = 0; j < n; ++j) {
    const double* row = t + j * n;
    double sum[kSolvedTogether];
    std::int64_t shared = 0;  // from here on every right-hand side takes every term
    for (int r = 0; r < kSolvedTogether; ++r) {
      sum[r] = x[r][j];
      // With first = {0, 2, 1, 0}, shared is 2: each side takes its own terms before 2 alone, then
      // all go together. One side still all zero makes shared j, which empties the joint loop.
      shared = first[r] < 0 ? j : std::max(shared, first[r]);
    }
    for (int r = 0; r < kSolvedTogether; ++r)
      if (first[r] >= 0)
        for (std::int64_t k = first[r]; k < shared; ++k) sum[r] -= row[k] * x[r][k];
    for (std::int64_t k = shared; k < j; ++k) {
      sum[0] -= row[k] * x[0][k];
      sum[1] -= row[k] * x[1][k];
      sum[2] -= row[k] * x[2][k];
      sum[3] -= row[k] * x[3][k];
    }
    for (int r = 0; r < kSolvedTogether; ++r) {
      if (first[r] < 0 && sum[r] != 0.0) first[r] = j;
      x[r][j] = sum[r];
    }
  }
  for (std::int64_t j = n - 1; j >= 0; --j) {
    const double* row = t + j * n;
    double sum[kSolvedTogether] = {x[0][j], x[1][j], x[2][j], x[3][j]};
    for (std::int64_t k = j + 1; k < n; ++k) {
      sum[0] -= row[k] * x[0][k];
      sum[1] -= row[k] * x[1][k];
      sum[2] -= row[k] * x[2][k];
      sum[3] -= row[k] * x[3][k];
    }
    const double u = row[j];
    for (int r = 0; r < kSolvedTogether; ++r) x[r][j] = u != 0.0 ? sum[r] / u : 0.0;
  }
}

}  // namespace

void LUSolveColumns(const double* a, double* b, std::int64_t n, std::int64_t columns, const std::int64_t* perm) {
  if (n <= 0 || columns <= 0) return;
  // The transposed copy lets each row of the factors be read in memory order. work holds four
  // solutions; the leftover columns use just its first n elements.
  std::vector<double> t(static_cast<std::size_t>(n * n)), work(static_cast<std::size_t>(kSolvedTogether * n));
  for (std::int64_t k = 0; k < n; ++k)
    for (std::int64_t j = 0; j < n; ++j) t[static_cast<std::size_t>(k + j * n)] = a[j + k * n];
  std::int64_t c = 0;
  for (; c + kSolvedTogether <= columns; c += kSolvedTogether) {
    double* x[kSolvedTogether];
    for (int r = 0; r < kSolvedTogether; ++r) {
      x[r] = work.data() + r * n;
      const double* column = b + (c + r) * n;
      for (std::int64_t i = 0; i < n; ++i) x[r][i] = column[perm[i]];
    }
    SolveForwardTogether(t.data(), x, n);
    for (int r = 0; r < kSolvedTogether; ++r) std::copy(x[r], x[r] + n, b + (c + r) * n);
  }
  // Six columns make one group of four and two single solves, which use a itself rather than the
  // transposed copy.
  for (; c < columns; ++c) LUSolve(a, b + c * n, n, perm, work.data(), false);
}

// Eliminates without exchanging rows, so the caller must bring a system whose pivots stay
// non-zero. a and b are overwritten, x receives the solution.
void GaussSolve(double* a, double* b, double* x, std::int64_t n) {
  if (n <= 0) return;
  for (std::int64_t i = 0; i + 1 < n; ++i) {
    const double inv = 1.0 / a[i + i * n];
    for (std::int64_t k = i + 1; k < n; ++k) {
      // For rows (2, 1) and (4, 5) with b = (3, 9), f is 2: the second row becomes (0, 3) with
      // right-hand side 3, giving x = (1, 1).
      const double f = a[k + i * n] * inv;
      b[k] -= f * b[i];
      for (std::int64_t j = i; j < n; ++j) a[k + j * n] -= f * a[i + j * n];
    }
  }
  x[n - 1] = b[n - 1] / a[(n - 1) + (n - 1) * n];
  for (std::int64_t i = n - 2; i >= 0; --i) {
    double sum = b[i];
    for (std::int64_t j = i + 1; j < n; ++j) sum -= a[i + j * n] * x[j];
    x[i] = sum / a[i + i * n];
  }
}

// Inverts in place with work of 2n elements. Returns 0, or the 1-based step whose pivot was too
// small; a is then left partly transformed and det holds the product up to that pivot.
std::int64_t GaussJordanInvert(double* a, std::int64_t n, std::int64_t* perm, double* work,
                               double* det) {
  double local_det = 1.0;
  double& d = det != nullptr ? *det : local_det;
  d = 1.0;
  for (std::int64_t i = 0; i < n; ++i) perm[i] = i;
  double* column = work;     // the pivot column before scaling
  double* row = work + n;    // the pivot row after scaling
  for (std::int64_t i = 0; i < n; ++i) {
    std::int64_t l = i;
    // Searches row i for the pivot, so columns are exchanged, not rows; perm keeps track for the
    // final reordering.
    for (std::int64_t k = i + 1; k < n; ++k)
      if (std::fabs(a[i + k * n]) > std::fabs(a[i + l * n])) l = k;
    const double pivot = a[i + l * n];
    d *= pivot;
    // Written as a negated >= so that a NaN pivot fails too. The bound is absolute and does not
    // adapt to the scale of a.
    if (!(std::fabs(pivot) >= 1e-11)) return i + 1;
    const double m = 1.0 / pivot;
    for (std::int64_t j = 0; j < n; ++j) {
      column[j] = a[j + l * n];
      a[j + l * n] = a[j + i * n];
    }
    // Must follow the column exchange. row[i] comes from a stale element but is never used: the
    // diagonal is set to m below and the update skips column i.
    for (std::int64_t k = 0; k < n; ++k) row[k] = a[i + k * n] * m;
    for (std::int64_t j = 0; j < n; ++j) a[j + i * n] = -m * column[j];
    for (std::int64_t k = 0; k < n; ++k) a[i + k * n] = row[k];
    a[i + i * n] = m;
    for (std::int64_t k = 0; k < n; ++k) {
      if (k == i) continue;
      for (std::int64_t j = 0; j < n; ++j)
        if (j != i) a[j + k * n] -= column[j] * row[k];
    }
    std::swap(perm[i], perm[l]);
  }
  // The exchanged columns of the input are permuted rows of the inverse. Each swap puts row v in
  // its place and flips the sign of the determinant: perm = {1, 2, 0} takes two swaps, so the sign
  // stays.
  for (std::int64_t j = 0; j < n; ++j)
    while (perm[j] != j) {
      const std::int64_t v = perm[j];
      std::swap(perm[j], perm[v]);
      SwapRows(a, n, j, v);
      d = -d;
    }
  return 0;
}

}  // namespace quob::numerics
