// Golub-Reinsch SVD: Householder bidiagonalisation, accumulation of the
// transformations and implicit-shift QR on the bidiagonal form.
#include "numerics/svd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/memory/memory_manager.h"

namespace quob::numerics {

namespace {

// Factors a matrix in place through stages that share one set of buffers. Bidiagonalize leaves
// reflection vectors in A, the diagonal in w and the superdiagonal in rv1, the caller's work
// array. AccumulateRight reads its vectors from the rows of A before AccumulateLeft clears them
// and turns A into U, so that order is fixed. Diagonalize then drives rv1 to zero, applying its
// column rotations to U and V, and SortDecreasing orders the result. SingularValueDecompose pads
// wide matrices to square first.
constexpr int kMaxSweeps = 100;

// Non-owning column-major view: with rows = 3, element (1, 2) is p[7]. The call operator is const
// yet returns a writable reference, so views can be passed by value.
struct Full {
  double* p;
  std::int64_t rows;
  double& operator()(std::int64_t i, std::int64_t j) const { return p[i + j * rows]; }
};

// A zero b counts as positive, so the result is never zeroed by the sign, as a factor of 0 would
// do.
double WithSign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// Householder reduction to bidiagonal form; returns anorm.
double Bidiagonalize(Full a, std::int64_t m, std::int64_t n, double* w, double* rv1) {
  double g = 0.0, scale = 0.0, anorm = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t l = i + 1;
    // Superdiagonal entry left by the previous row's reflection; rv1[0] is therefore 0.
    rv1[i] = scale * g;
    g = scale = 0.0;
    double s = 0.0;
    if (i < m) {
      // Dividing by the column's absolute sum keeps the squares from overflowing or underflowing.
      // A zero column needs no reflection and leaves w[i] = 0.
      for (std::int64_t k = i; k < m; ++k) scale += std::fabs(a(k, i));
      if (scale != 0.0) {
        for (std::int64_t k = i; k < m; ++k) {
          a(k, i) /= scale;
          s += a(k, i) * a(k, i);
        }
        double f = a(i, i);
        // g takes the sign opposite to f, so f - g adds magnitudes and loses no digits. For the
        // column (3, 4): scale = 7, f = 3/7, g = -5/7, h = -40/49, and w[i] becomes -5.
        g = -WithSign(std::sqrt(s), f);
        const double h = f * g - s;
        a(i, i) = f - g;
        for (std::int64_t j = l; j < n; ++j) {
          s = 0.0;
          for (std::int64_t k = i; k < m; ++k) s += a(k, i) * a(k, j);
          f = s / h;
          for (std::int64_t k = i; k < m; ++k) a(k, j) += f * a(k, i);
        }
        for (std::int64_t k = i; k < m; ++k) a(k, i) *= scale;
      }
    }
    w[i] = scale * g;
    g = s = scale = 0.0;
    if (i < m && i != n - 1) {
      for (std::int64_t k = l; k < n; ++k) scale += std::fabs(a(i, k));
      if (scale != 0.0) {
        for (std::int64_t k = l; k < n; ++k) {
          a(i, k) /= scale;
          s += a(i, k) * a(i, k);
        }
        const double f = a(i, l);
        g = -WithSign(std::sqrt(s), f);
        const double h = f * g - s;
        a(i, l) = f - g;
        // The tail of rv1 is scratch here; later passes of the outer loop overwrite it with the
        // real superdiagonal.
        for (std::int64_t k = l; k < n; ++k) rv1[k] = a(i, k) / h;
        for (std::int64_t j = l; j < m; ++j) {
          s = 0.0;
          for (std::int64_t k = l; k < n; ++k) s += a(j, k) * a(i, k);
          for (std::int64_t k = l; k < n; ++k) a(j, k) += s * rv1[k];
        }
        for (std::int64_t k = l; k < n; ++k) a(i, k) *= scale;
      }
    }
    // The largest |w| + |rv1| over the columns sets the scale against which later stages call an
    // entry negligible.
    anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }
  return anorm;
}

// Accumulates the right-hand transformations into V.
void AccumulateRight(Full a, Full v, std::int64_t n, const double* rv1) {
  double g = 0.0;
  std::int64_t l = n;
  // Runs backwards so that each reflection meets the trailing block already built. On entry to a
  // step, g is rv1[i + 1] and l is i + 1.
  for (std::int64_t i = n - 1; i >= 0; --i) {
    if (i < n - 1) {
      if (g != 0.0) {
        // Dividing twice, rather than by the product a(i, l) * g, avoids a possible underflow of
        // that product.
        for (std::int64_t j = l; j < n; ++j) v(j, i) = (a(i, j) / a(i, l)) / g;
        for (std::int64_t j = l; j < n; ++j) {
          double s = 0.0;
          for (std::int64_t k = l; k < n; ++k) s += a(i, k) * v(k, j);
          for (std::int64_t k = l; k < n; ++k) v(k, j) += s * v(k, i);
        }
      }
      for (std::int64_t j = l; j < n; ++j) v(i, j) = v(j, i) = 0.0;
    }
    v(i, i) = 1.0;
    g = rv1[i];
    l = i;
  }
}

// Accumulates the left-hand transformations into A, which becomes U.
void AccumulateLeft(Full a, std::int64_t m, std::int64_t n, const double* w) {
  for (std::int64_t i = std::min(m, n) - 1; i >= 0; --i) {
    const std::int64_t l = i + 1;
    double g = w[i];
    // Row i right of the diagonal still held a right-hand reflection vector, which AccumulateRight
    // has used by now.
    for (std::int64_t j = l; j < n; ++j) a(i, j) = 0.0;
    if (g != 0.0) {
      g = 1.0 / g;
      for (std::int64_t j = l; j < n; ++j) {
        double s = 0.0;
        for (std::int64_t k = l; k < m; ++k) s += a(k, i) * a(k, j);
        const double f = (s / a(i, i)) * g;
        for (std::int64_t k = i; k < m; ++k) a(k, j) += f * a(k, i);
      }
      // With the column (3, 4) the stored vector is (8, 4) and g is -1/5, giving (-1.6, -0.8);
      // adding 1 on the diagonal gives the unit column (-0.6, -0.8), which times w = -5 restores
      // (3, 4).
      for (std::int64_t j = i; j < m; ++j) a(j, i) *= g;
    } else {
      for (std::int64_t j = i; j < m; ++j) a(j, i) = 0.0;
    }
    a(i, i) += 1.0;
  }
}

// Rotates columns p and q in place; y and z are saved first because both results need both old
// values.
void Rotate(Full x, std::int64_t rows, std::int64_t p, std::int64_t q, double c, double s) {
  for (std::int64_t j = 0; j < rows; ++j) {
    const double y = x(j, p);
    const double z = x(j, q);
    x(j, p) = y * c + z * s;
    x(j, q) = z * c - y * s;
  }
}

// Cancels rv1[l] when w[l - 1] is negligible.
void Cancel(Full a, std::int64_t m, double* w, double* rv1, std::int64_t l, std::int64_t k,
            double anorm) {
  const std::int64_t nm = l - 1;
  // With c = 0 the first pass moves all of rv1[l] into f and stores 0 in its place. Later passes
  // chase the remainder along the block until it is negligible, with U rotated to match; V is not
  // involved.
  double c = 0.0, s = 1.0;
  for (std::int64_t i = l; i <= k; ++i) {
    const double f = s * rv1[i];
    rv1[i] = c * rv1[i];
    if (std::fabs(f) + anorm == anorm) break;
    const double g = w[i];
    double h = std::hypot(f, g);
    w[i] = h;
    h = 1.0 / h;
    c = g * h;
    s = -f * h;
    Rotate(a, m, nm, i, c, s);
  }
}

// One implicit-shift QR sweep on the bidiagonal block l..k.
void QRSweep(Full a, Full v, std::int64_t m, std::int64_t n, double* w, double* rv1,
             std::int64_t l, std::int64_t k) {
  // Needs l < k. The shift comes from the trailing entries of the block, and the divisors h, y and
  // x are entries that the scan in Diagonalize tests for being negligible.
  double x = w[l];
  double y = w[k - 1];
  double z = w[k];
  double g = rv1[k - 1];
  double h = rv1[k];
  double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
  g = std::hypot(f, 1.0);
  f = ((x - z) * (x + z) + h * ((y / (f + WithSign(g, f))) - h)) / x;
  double c = 1.0, s = 1.0;
  // Each step rotates V to remove one off-band entry, then rotates U to remove the one this
  // creates, pushing it down until it leaves the block at k.
  for (std::int64_t j = l; j < k; ++j) {
    const std::int64_t i = j + 1;
    g = rv1[i];
    y = w[i];
    h = s * g;
    g = c * g;
    z = std::hypot(f, h);
    rv1[j] = z;
    c = f / z;
    s = h / z;
    f = x * c + g * s;
    g = g * c - x * s;
    h = y * s;
    y *= c;
    Rotate(v, n, j, i, c, s);
    z = std::hypot(f, h);
    w[j] = z;
    // When z is 0 the previous c and s are kept, which avoids dividing by zero.
    if (z != 0.0) {
      z = 1.0 / z;
      c = f * z;
      s = h * z;
    }
    f = c * g + s * y;
    x = c * y - s * g;
    Rotate(a, m, j, i, c, s);
  }
  rv1[l] = 0.0;
  rv1[k] = f;
  w[k] = x;
}

// Diagonalises the bidiagonal form; returns 0 or 1 + the first k that did not converge.
std::int64_t Diagonalize(Full a, Full v, std::int64_t m, std::int64_t n, double* w, double* rv1,
                         double anorm) {
  std::int64_t failed = 0;
  // Values settle from the last to the first. After a failure the loop still goes on to smaller k,
  // and failed keeps the highest failing index: if k = 4 and k = 2 both fail, the result is 5.
  for (std::int64_t k = n - 1; k >= 0; --k) {
    bool converged = false;
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
      bool cancel = true;
      std::int64_t l = k;
      // Looks upwards for the start of the block ending at k. A negligible rv1[l] splits the
      // matrix there; a negligible w[l - 1] needs Cancel first. Negligible means lost when added
      // to anorm: beside anorm = 1, 1e-17 is and 1e-15 is not. Testing l == 0 first keeps w[l - 1]
      // in range.
      for (; l >= 0; --l) {
        if (l == 0 || std::fabs(rv1[l]) + anorm == anorm) {
          cancel = false;
          break;
        }
        if (std::fabs(w[l - 1]) + anorm == anorm) break;
      }
      if (cancel) Cancel(a, m, w, rv1, l, k, anorm);
      if (l == k) {
        // Negating the value together with its column of V leaves the product U diag(w) V'
        // unchanged.
        if (w[k] < 0.0) {
          w[k] = -w[k];
          for (std::int64_t j = 0; j < n; ++j) v(j, k) = -v(j, k);
        }
        converged = true;
        break;
      }
      QRSweep(a, v, m, n, w, rv1, l, k);
    }
    if (!converged && failed == 0) failed = k + 1;
  }
  return failed;
}

// Non-negative singular values in decreasing order, with U and V to match.
void SortDecreasing(Full a, Full v, std::int64_t m, std::int64_t n, double* w) {
  for (std::int64_t i = 0; i < n; ++i) {
    if (w[i] < 0.0 || std::isnan(w[i])) {
      w[i] = -w[i];
      for (std::int64_t r = 0; r < n; ++r) v(r, i) = -v(r, i);
    }
    for (std::int64_t j = i + 1; j < n; ++j) {
      // Equal values are not swapped. For w = (1, 3, 2) the passes give (3, 1, 2), then (3, 2, 1),
      // with the columns of U and V moved along at each swap.
      if (!(w[j] > w[i])) continue;
      std::swap(w[i], w[j]);
      for (std::int64_t r = 0; r < m; ++r) std::swap(a(r, i), a(r, j));
      for (std::int64_t r = 0; r < n; ++r) std::swap(v(r, i), v(r, j));
    }
  }
}

}  // namespace

// On an empty matrix or a non-finite entry it returns before writing anything, so w and v keep
// their old contents.
std::int64_t SVDCore(double* a, std::int64_t m, std::int64_t n, double* w, double* v,
                     double* work) {
  if (m <= 0 || n <= 0) return 0;
  // A NaN or infinite entry can never converge: the first singular value fails.
  for (std::int64_t k = 0; k < m * n; ++k)
    if (!std::isfinite(a[k])) return 1;
  Full fa{a, m}, fv{v, n};
  const double anorm = Bidiagonalize(fa, m, n, w, work);
  AccumulateRight(fa, fv, n, work);
  AccumulateLeft(fa, m, n, w);
  const std::int64_t failed = Diagonalize(fa, fv, m, n, w, work, anorm);
  SortDecreasing(fa, fv, m, n, w);
  return failed;
}

std::int64_t SingularValueDecompose(double* a, std::int64_t m, std::int64_t n, double* w,
                                    double* v, double* work) {
  if (m >= n) return SVDCore(a, m, n, w, v, work);
  if (m <= 0) return 0;
  auto* padded = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n * n)));
  // The source has m rows per column and the padded copy n, so the 1 x 2 matrix {3, 4} becomes {3,
  // 0, 4, 0}. A separate buffer is needed because the two layouts overlap in a.
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < n; ++i) padded[i + j * n] = i < m ? a[i + j * m] : 0.0;
  const std::int64_t failed = SVDCore(padded, n, n, w, v, work);
  // Copied back whatever the result, so a holds n x n values even when failed is not 0.
  for (std::int64_t k = 0; k < n * n; ++k) a[k] = padded[k];
  return failed;
}

}  // namespace quob::numerics
