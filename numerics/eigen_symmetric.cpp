// Householder reduction of a packed symmetric matrix and implicit QL with shifts.
#include "numerics/eigen_symmetric.h"

#include <cmath>
#include <algorithm>
#include <utility>
#include <vector>

#include "runtime/numeric_tolerance.h"

namespace quob::numerics {

namespace {

// Row-major view of the n x n work array that the reduction runs on.
struct RowMajor {
  double* p;
  std::int64_t n;
  double& operator()(std::int64_t i, std::int64_t j) const { return p[i * n + j]; }
};

// Householder step for row i >= 2 (l = i - 1); returns h.
double HouseholderRow(RowMajor a, std::int64_t i, double* e) {
  const std::int64_t l = i - 1;
  double scale = 0.0;
  for (std::int64_t k = 0; k <= l; ++k) scale += std::fabs(a(i, k));
  if (scale == 0.0) {
    e[i] = a(i, l);
    return 0.0;
  }
  double h = 0.0;
  for (std::int64_t k = 0; k <= l; ++k) {
    a(i, k) /= scale;
    h += a(i, k) * a(i, k);
  }
  double f = a(i, l);
  double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
  e[i] = scale * g;
  h -= f * g;
  a(i, l) = f - g;
  // e_j = (sum over k <= j of a(j, k) a(i, k) + sum over k > j of a(k, j) a(i, k)) / h. The
  // second sums are taken for every j at once, walking the rows in storage order; each still
  // adds its terms for k = j + 1, j + 2, ... in turn after the first sum.
  for (std::int64_t j = 0; j <= l; ++j) {
    a(j, i) = a(i, j) / h;
    g = 0.0;
    for (std::int64_t k = 0; k <= j; ++k) g += a(j, k) * a(i, k);
    e[j] = g;
  }
  for (std::int64_t k = 1; k <= l; ++k) {
    const double aik = a(i, k);
    const double* row = &a(k, 0);
    for (std::int64_t j = 0; j < k; ++j) e[j] += row[j] * aik;
  }
  f = 0.0;
  for (std::int64_t j = 0; j <= l; ++j) {
    e[j] /= h;
    f += e[j] * a(i, j);
  }
  const double hh = f / (h + h);
  for (std::int64_t j = 0; j <= l; ++j) {
    f = a(i, j);
    e[j] = g = e[j] - hh * f;
    for (std::int64_t k = 0; k <= j; ++k) a(j, k) -= f * e[k] + g * a(i, k);
  }
  return h;
}

// Forms the orthogonal transformation from the stored Householder vectors. Step i takes
// g_j = sum over k of a(i, k) a(k, j) for every column j first (row i and column i are not
// changed by the step), walking the rows in storage order; each sum still adds its terms
// for k = 0, 1, ... in turn, so the results are those of one column at a time.
void AccumulateTransformation(RowMajor a, std::int64_t n, double* d) {
  std::vector<double> g(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t l = i - 1;
    if (d[i] != 0.0) {
      std::fill(g.begin(), g.begin() + i, 0.0);
      for (std::int64_t k = 0; k <= l; ++k) {
        const double aik = a(i, k);
        const double* row = &a(k, 0);
        for (std::int64_t j = 0; j <= l; ++j) g[static_cast<std::size_t>(j)] += aik * row[j];
      }
      for (std::int64_t k = 0; k <= l; ++k) {
        const double aki = a(k, i);
        double* row = &a(k, 0);
        for (std::int64_t j = 0; j <= l; ++j) row[j] -= g[static_cast<std::size_t>(j)] * aki;
      }
    }
    d[i] = a(i, i);
    a(i, i) = 1.0;
    for (std::int64_t j = 0; j <= l; ++j) a(j, i) = a(i, j) = 0.0;
  }
}

void TransposeInPlace(double* z, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = i + 1; j < n; ++j) std::swap(z[i * n + j], z[j * n + i]);
}

// Smallest m >= l whose subdiagonal element is negligible (or m = n - 1).
std::int64_t SplitPoint(const double* d, const double* e, std::int64_t l, std::int64_t n) {
  const double tol = runtime::NumericTolerance;
  std::int64_t m = l;
  for (; m < n - 1; ++m)
    if (std::fabs(e[m]) <= tol * (std::fabs(d[m]) + std::fabs(d[m + 1]))) break;
  return m;
}

// One implicit QL sweep on the block l..m, rotating the columns of Z.
void QLSweep(std::int64_t n, double* z, double* d, double* e, std::int64_t l, std::int64_t m) {
  double g = (d[l + 1] - d[l]) * (0.5 / e[l]);
  double r = std::sqrt(g * g + 1.0);
  g = d[m] - d[l] + e[l] / (g + (g > 0.0 ? r : -r));
  double s = 1.0, c = 1.0, p = 0.0;
  for (std::int64_t i = m - 1; i >= l; --i) {
    const double f = s * e[i];
    const double b = c * e[i];
    if (f == 0.0 && g == 0.0) {
      // The rotation underflowed: deflate here and let the caller search again.
      e[i + 1] = 0.0;
      d[i + 1] -= p;
      e[m] = 0.0;
      return;
    }
    if (std::fabs(f) >= std::fabs(g)) {
      c = g / f;
      r = std::sqrt(c * c + 1.0);
      e[i + 1] = f * r;
      s = 1.0 / r;
      c *= s;
    } else {
      s = f / g;
      r = std::sqrt(s * s + 1.0);
      e[i + 1] = g * r;
      c = 1.0 / r;
      s *= c;
    }
    g = d[i + 1] - p;
    r = (d[i] - g) * s + 2.0 * c * b;
    p = s * r;
    d[i + 1] = g + p;
    g = c * r - b;
    // Two distinct columns of Z: the rotation vectorises element by element.
    double* __restrict zi = z + i * n;
    double* __restrict zi1 = z + (i + 1) * n;
    for (std::int64_t k = 0; k < n; ++k) {
      const double t = zi1[k];
      zi1[k] = s * zi[k] + c * t;
      zi[k] = c * zi[k] - s * t;
    }
  }
  d[l] -= p;
  e[l] = g;
  e[m] = 0.0;
}

void SortDecreasing(std::int64_t n, double* z, double* d) {
  for (std::int64_t j = 0; j + 1 < n; ++j) {
    std::int64_t k = j;
    for (std::int64_t i = j + 1; i < n; ++i)
      if (d[i] > d[k]) k = i;
    if (k == j) continue;
    std::swap(d[j], d[k]);
    for (std::int64_t r = 0; r < n; ++r) std::swap(z[r + j * n], z[r + k * n]);
  }
}

}  // namespace

void SymmetricTridiagonalize(const double* s, std::int64_t n, double* z, double* d, double* e) {
  if (n <= 0) return;
  RowMajor a{z, n};
  const double* row = s;
  for (std::int64_t i = 0; i < n; ++i, row += i) {
    for (std::int64_t j = 0; j <= i; ++j) a(i, j) = row[j];
    for (std::int64_t j = i + 1; j < n; ++j) a(i, j) = 0.0;
  }
  for (std::int64_t i = n - 1; i >= 1; --i) {
    d[i] = i >= 2 ? HouseholderRow(a, i, e) : 0.0;
    if (i == 1) e[1] = a(1, 0);
  }
  d[0] = 0.0;
  e[0] = 0.0;
  AccumulateTransformation(a, n, d);
}

std::int64_t TridiagonalQL(std::int64_t n, double* z, double* d, double* e) {
  if (n <= 0) return 0;
  // A NaN or infinite entry can never converge: the first eigenvalue fails.
  for (std::int64_t i = 0; i < n; ++i)
    if (!std::isfinite(d[i]) || !std::isfinite(e[i])) return 1;
  for (std::int64_t i = 1; i < n; ++i) e[i - 1] = e[i];
  e[n - 1] = 0.0;
  TransposeInPlace(z, n);
  for (std::int64_t l = 0; l < n; ++l) {
    std::int64_t iterations = 0;
    for (;;) {
      const std::int64_t m = SplitPoint(d, e, l, n);
      if (m == l) break;
      if (++iterations == 30 * n) return l + 1;
      QLSweep(n, z, d, e, l, m);
    }
  }
  SortDecreasing(n, z, d);
  return 0;
}

}  // namespace quob::numerics
