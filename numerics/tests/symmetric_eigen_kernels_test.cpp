// The symmetric eigenproblem's kernels (blocked, threaded) against a plain element-by-element
// transcription of the same Householder reduction and implicit QL, kept here: the same
// operations in the same order, so the eigenvalues and vectors agree bit for bit.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "numerics/eigen_symmetric.h"
#include "numerics/tests/numerics_test_support.h"

namespace quob::numerics {
namespace {

using Vec = std::vector<double>;

// Reduction to tridiagonal form, one element at a time (a is the row-major work array).
void PlainTridiagonalize(const Vec& s, std::int64_t n, Vec& z, Vec& d, Vec& e) {
  // Row-major view of z. During the reduction the lower triangle holds the shrinking matrix and
  // column i above the diagonal holds saved reflection data.
  auto a = [&](std::int64_t i, std::int64_t j) -> double& { return z[i * n + j]; };
  // Packed element (i, j) with j <= i sits at i(i + 1)/2 + j, so (2, 1) is s[4].
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j < n; ++j) a(i, j) = j <= i ? s[i * (i + 1) / 2 + j] : 0.0;
  // Rows are reduced from the last upwards. Each reflection vector stays in row i and its h in
  // d[i], where the accumulation below picks them up.
  for (std::int64_t i = n - 1; i >= 1; --i) {
    const std::int64_t l = i - 1;
    double h = 0.0;
    if (i >= 2) {
      double scale = 0.0;
      for (std::int64_t k = 0; k <= l; ++k) scale += std::fabs(a(i, k));
      // A row already zero left of the diagonal needs no reflection. Its h stays 0, which also
      // makes the accumulation skip it.
      if (scale == 0.0) {
        e[i] = a(i, l);
      } else {
        // Dividing by the sum of magnitudes keeps the squares in range; e[i] is multiplied back by
        // scale.
        for (std::int64_t k = 0; k <= l; ++k) {
          a(i, k) /= scale;
          h += a(i, k) * a(i, k);
        }
        double f = a(i, l);
        // g takes the sign opposite to f, so f - g cannot cancel. For a row (3, 4), scale is 7, f
        // = 4/7, h = 25/49 and g = -5/7, giving e[i] = -5.
        double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
        e[i] = scale * g;
        h -= f * g;
        a(i, l) = f - g;
        f = 0.0;
        for (std::int64_t j = 0; j <= l; ++j) {
          a(j, i) = a(i, j) / h;
          g = 0.0;
          // Only the lower triangle is current, so the product runs along row j to the diagonal,
          // then down column j.
          for (std::int64_t k = 0; k <= j; ++k) g += a(j, k) * a(i, k);
          for (std::int64_t k = j + 1; k <= l; ++k) g += a(k, j) * a(i, k);
          e[j] = g / h;
          f += e[j] * a(i, j);
        }
        const double hh = f / (h + h);
        for (std::int64_t j = 0; j <= l; ++j) {
          f = a(i, j);
          // Row j uses e[k] for k <= j, which this loop has already corrected, so j must ascend.
          e[j] = g = e[j] - hh * f;
          for (std::int64_t k = 0; k <= j; ++k) a(j, k) -= f * e[k] + g * a(i, k);
        }
      }
    } else {
      e[i] = a(i, l);
    }
    d[i] = h;
  }
  // Row 0 has no reflection, and e[0] served as scratch above, so both are cleared.
  d[0] = 0.0;
  e[0] = 0.0;
  // Builds the transformation in ascending i: the leading i by i block already holds the product
  // so far, row i the vector and column i the same vector over h.
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t l = i - 1;
    if (d[i] != 0.0) {
      for (std::int64_t j = 0; j <= l; ++j) {
        double g = 0.0;
        for (std::int64_t k = 0; k <= l; ++k) g += a(i, k) * a(k, j);
        for (std::int64_t k = 0; k <= l; ++k) a(k, j) -= g * a(k, i);
      }
    }
    // The diagonal is saved before row and column i become those of the identity, ready for the
    // next larger block.
    d[i] = a(i, i);
    a(i, i) = 1.0;
    for (std::int64_t j = 0; j <= l; ++j) a(j, i) = a(i, j) = 0.0;
  }
}

// Implicit QL with shifts, each rotation applied to Z (column-major) as it comes.
std::int64_t PlainQL(std::int64_t n, Vec& z, Vec& d, Vec& e) {
  // After the shift e[i] couples d[i] and d[i + 1].
  for (std::int64_t i = 1; i < n; ++i) e[i - 1] = e[i];
  e[n - 1] = 0.0;
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = i + 1; j < n; ++j) std::swap(z[i * n + j], z[j * n + i]);
  auto zc = [&](std::int64_t k, std::int64_t j) -> double& { return z[k + j * n]; };
  const double tol = std::ldexp(1.0, -51);
  for (std::int64_t l = 0; l < n; ++l) {
    std::int64_t iterations = 0;
    for (;;) {
      // Finds the first negligible coupling at or after l. If it is at l itself, d[l] has
      // converged; otherwise the block l..m gets another sweep.
      std::int64_t m = l;
      for (; m < n - 1; ++m)
        if (std::fabs(e[m]) <= tol * (std::fabs(d[m]) + std::fabs(d[m + 1]))) break;
      if (m == l) break;
      // The count restarts for each l. Failure returns the one-based position, leaving 0 for
      // success.
      if (++iterations == 30 * n) return l + 1;
      // e[l] is nonzero here, since it failed the negligibility test. Giving r the sign of g below
      // keeps the divisor at least 1 in size.
      double g = (d[l + 1] - d[l]) * (0.5 / e[l]);
      double r = std::sqrt(g * g + 1.0);
      g = d[m] - d[l] + e[l] / (g + (g > 0.0 ? r : -r));
      double s = 1.0, c = 1.0, p = 0.0;
      bool underflow = false;
      for (std::int64_t i = m - 1; i >= l; --i) {
        double f = s * e[i];
        const double b = c * e[i];
        // With both zero the rotation would be 0/0. The pending shift p is taken off d[i + 1] and
        // the search for m starts again.
        if (f == 0.0 && g == 0.0) {
          e[i + 1] = 0.0;
          d[i + 1] -= p;
          underflow = true;
          break;
        }
        // The smaller value is divided by the larger, so the squared ratio stays at most 1.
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
        for (std::int64_t k = 0; k < n; ++k) {
          f = zc(k, i + 1);
          zc(k, i + 1) = s * zc(k, i) + c * f;
          zc(k, i) = c * zc(k, i) - s * f;
        }
      }
      if (!underflow) {
        d[l] -= p;
        e[l] = g;
      }
      e[m] = 0.0;
    }
  }
  // Selection sort into descending eigenvalues, each column of Z moving with its value.
  for (std::int64_t j = 0; j + 1 < n; ++j) {
    std::int64_t k = j;
    for (std::int64_t i = j + 1; i < n; ++i)
      if (d[i] > d[k]) k = i;
    if (k == j) continue;
    std::swap(d[j], d[k]);
    for (std::int64_t r = 0; r < n; ++r) std::swap(zc(r, j), zc(r, k));
  }
  return 0;
}

struct Case {
  const char* name;
  std::int64_t n;
  int kind;  // 0 random, 1 a zero row and column in the middle, 2 diagonal, 3 repeated eigenvalues
};

Vec PackedMatrix(const Case& c) {
  const Vec x = testing::RandomVector(c.n * c.n, static_cast<unsigned>(39 + c.n));
  Vec s(static_cast<std::size_t>(c.n * (c.n + 1) / 2));
  for (std::int64_t i = 0; i < c.n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      double v = x[i + j * c.n] + x[j + i * c.n];
      if (c.kind == 1 && (i == c.n / 2 || j == c.n / 2)) v = 0.0;
      // A diagonal matrix takes the scale == 0 branch in each row from i = 2 on.
      if (c.kind == 2 && i != j) v = 0.0;
      if (c.kind == 3) v = i == j ? 2.0 : 1.0;  // I + 11': one root n + 1, the others 1
      s[static_cast<std::size_t>(i * (i + 1) / 2 + j)] = v;
    }
  return s;
}

// The reduction is compared before QL starts, so a difference there is not reported as a QL fault.
// Comparison is exact, and a NaN on either side would fail it.
TEST(SymmetricEigenKernels, SameDigitsAsThePlainAlgorithm) {
  const Case cases[] = {{"n = 1", 1, 0},          {"n = 2", 2, 0},           {"n = 3", 3, 0},
                        {"odd 17", 17, 0},        {"zero row 33", 33, 1},    {"diagonal 40", 40, 2},
                        {"repeated 65", 65, 3},   {"odd 129", 129, 0},       {"strips and threads 601", 601, 0},
                        {"zero row 400", 400, 1}, {"repeated 390", 390, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t n = c.n;
    const Vec s = PackedMatrix(c);
    Vec z(n * n), d(n), e(n), pz(n * n), pd(n), pe(n);
    SymmetricTridiagonalize(s.data(), n, z.data(), d.data(), e.data());
    PlainTridiagonalize(s, n, pz, pd, pe);
    ASSERT_EQ(d, pd);
    ASSERT_EQ(e, pe);
    ASSERT_EQ(z, pz);
    const std::int64_t code = TridiagonalQL(n, z.data(), d.data(), e.data());
    ASSERT_EQ(code, PlainQL(n, pz, pd, pe));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(d, pd);
    EXPECT_EQ(z, pz);
  }
}

}  // namespace
}  // namespace quob::numerics
