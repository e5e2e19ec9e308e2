// Unitary reduction of a complex matrix to Hessenberg form and complex shifted
// QR with accumulated transformations, giving eigenvalues and eigenvectors.
#include "numerics/eigen_general.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/numeric_tolerance.h"

namespace quob::numerics {

namespace {

// Finds eigenvalues and eigenvectors of a complex matrix in two calls that must run in order on
// the same arrays. HessenbergReduce clears the columns below the subdiagonal with Householder
// reflections and leaves their vectors in the freed places and in the ort arrays. HessenbergQR
// turns these into Z, makes the subdiagonal real, then splits off eigenvalues from the bottom up
// by shifted QR sweeps applied to H and Z alike. Back substitution on the resulting triangle,
// multiplied by Z, gives the vectors. H and the ort arrays are overwritten on the way.
constexpr int kPythagPasses = 8;

// Column-major complex matrix held as two real arrays.
struct ComplexMatrix {
  // The arrays are borrowed, and copies of the struct share them, so passing it by value still
  // changes the caller's matrix.
  double* re;
  double* im;
  std::int64_t n;
  double& R(std::int64_t i, std::int64_t j) const { return re[i + j * n]; }
  double& I(std::int64_t i, std::int64_t j) const { return im[i + j * n]; }
};

// Principal square root of (xr, xi).
void ComplexRoot(double xr, double xi, double* yr, double* yi) {
  // s is the size of the larger part of the root; the other follows from 2·r·i = xi, which avoids
  // cancellation. For 3 + 4i, s = 2, r = 2, i = 1; for -3 + 4i, i = 2 and r = 1.
  double s = std::sqrt(0.5 * (Pythag(xr, xi) + std::fabs(xr)));
  double r = 0.0, i = 0.0;
  // Taken before s changes sign, so the real part of the root is not negative.
  if (xr >= 0.0) r = s;
  if (xi < 0.0) s = -s;
  if (xr <= 0.0) i = s;
  if (xr < 0.0) r = 0.5 * (xi / i);
  if (xr > 0.0) i = 0.5 * (xi / r);
  *yr = r;
  *yi = i;
}

// Householder step m of the reduction (1 <= m <= n - 2).
void ReduceColumn(ComplexMatrix a, std::int64_t m, double* ortr, double* orti) {
  const std::int64_t n = a.n;
  ortr[m] = 0.0;
  orti[m] = 0.0;
  double scale = 0.0;
  for (std::int64_t i = m; i < n; ++i) scale += std::fabs(a.R(i, m - 1)) + std::fabs(a.I(i, m - 1));
  // Nothing to clear; the zeros left in ort tell AccumulateReduction that this step has no
  // reflection.
  if (scale == 0.0) return;
  double h = 0.0;
  for (std::int64_t i = n - 1; i >= m; --i) {
    // Scaling keeps the squares from overflowing or underflowing.
    ortr[i] = a.R(i, m - 1) / scale;
    orti[i] = a.I(i, m - 1) / scale;
    h += ortr[i] * ortr[i] + orti[i] * orti[i];
  }
  double g = std::sqrt(h);
  const double f = Pythag(ortr[m], orti[m]);
  // A zero leading element has no phase to keep. Storing scale here lets the multiplication by -g
  // at the end produce minus the column length.
  if (f == 0.0) {
    ortr[m] = g;
    a.R(m, m - 1) = scale;
  } else {
    // h becomes half the squared length of u. Apart from the scaling, column (3, 4) has h = 25, g
    // = 5, f = 3, giving h = 40 and u = (8, 4), whose squared length is 80.
    h += f * g;
    g /= f;
    ortr[m] *= 1.0 + g;
    orti[m] *= 1.0 + g;
  }
  // Column m - 1 is left out: its subdiagonal is set at the end, and the entries below keep the
  // vector.
  for (std::int64_t j = m; j < n; ++j) {  // (I - u u*/h) A
    double fr = 0.0, fi = 0.0;
    for (std::int64_t i = n - 1; i >= m; --i) {
      fr += ortr[i] * a.R(i, j) + orti[i] * a.I(i, j);
      fi += ortr[i] * a.I(i, j) - orti[i] * a.R(i, j);
    }
    fr /= h;
    fi /= h;
    for (std::int64_t i = m; i < n; ++i) {
      a.R(i, j) += -fr * ortr[i] + fi * orti[i];
      a.I(i, j) += -fr * orti[i] - fi * ortr[i];
    }
  }
  // The same reflection from the right, on every row, makes the step a similarity and so preserves
  // the eigenvalues.
  for (std::int64_t i = 0; i < n; ++i) {  // ... (I - u u*/h)
    double fr = 0.0, fi = 0.0;
    for (std::int64_t j = n - 1; j >= m; --j) {
      fr += ortr[j] * a.R(i, j) - orti[j] * a.I(i, j);
      fi += ortr[j] * a.I(i, j) + orti[j] * a.R(i, j);
    }
    fr /= h;
    fi /= h;
    for (std::int64_t j = m; j < n; ++j) {
      a.R(i, j) += -fr * ortr[j] - fi * orti[j];
      a.I(i, j) += fr * orti[j] - fi * ortr[j];
    }
  }
  // Returns the leading element to the units of the unscaled entries still stored in column m - 1.
  ortr[m] *= scale;
  orti[m] *= scale;
  // The new subdiagonal is -g times the old element: 3 becomes -5 for the column (3, 4).
  a.R(m, m - 1) *= -g;
  a.I(m, m - 1) *= -g;
}

// Z = the accumulated transformations left by HessenbergReduce.
void AccumulateReduction(ComplexMatrix h, ComplexMatrix z, double* ortr, double* orti) {
  const std::int64_t n = h.n;
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < n; ++i) {
      z.R(i, j) = i == j ? 1.0 : 0.0;
      z.I(i, j) = 0.0;
    }
  // Going from the last reflection to the first, Z is still the identity outside rows and columns
  // i and up, so only that corner is updated.
  for (std::int64_t i = n - 2; i >= 1; --i) {
    if (ortr[i] == 0.0 && orti[i] == 0.0) continue;
    if (h.R(i, i - 1) == 0.0 && h.I(i, i - 1) == 0.0) continue;
    // This equals -h of the reduction, which is why the update below adds. For the column (3, 4):
    // -5 · 8 = -40.
    const double norm = h.R(i, i - 1) * ortr[i] + h.I(i, i - 1) * orti[i];
    for (std::int64_t k = i + 1; k < n; ++k) {
      // Rebuilds the vector from column i - 1. The ort entries overwritten belong to later
      // reflections, already applied.
      ortr[k] = h.R(k, i - 1);
      orti[k] = h.I(k, i - 1);
    }
    for (std::int64_t j = i; j < n; ++j) {
      double sr = 0.0, si = 0.0;
      for (std::int64_t k = i; k < n; ++k) {
        sr += ortr[k] * z.R(k, j) + orti[k] * z.I(k, j);
        si += ortr[k] * z.I(k, j) - orti[k] * z.R(k, j);
      }
      sr /= norm;
      si /= norm;
      for (std::int64_t k = i; k < n; ++k) {
        z.R(k, j) += sr * ortr[k] - si * orti[k];
        z.I(k, j) += sr * orti[k] + si * ortr[k];
      }
    }
  }
}

// Makes every subdiagonal element real by a diagonal unitary similarity.
void MakeSubdiagonalReal(ComplexMatrix h, ComplexMatrix z) {
  const std::int64_t n = h.n;
  for (std::int64_t i = 1; i < n; ++i) {
    // In Hessenberg form column i ends at row i + 1.
    const std::int64_t ll = std::min(i + 1, n - 1);
    if (h.I(i, i - 1) == 0.0) continue;
    const double norm = Pythag(h.R(i, i - 1), h.I(i, i - 1));
    const double yr = h.R(i, i - 1) / norm;
    const double yi = h.I(i, i - 1) / norm;
    h.R(i, i - 1) = norm;
    h.I(i, i - 1) = 0.0;
    // Row i is multiplied by the conjugate phase, then column i of H and Z by the phase itself.
    // The column step also turns the next subdiagonal element, so i must increase.
    for (std::int64_t j = i; j < n; ++j) {
      const double si = yr * h.I(i, j) - yi * h.R(i, j);
      h.R(i, j) = yr * h.R(i, j) + yi * h.I(i, j);
      h.I(i, j) = si;
    }
    for (std::int64_t j = 0; j <= ll; ++j) {
      const double si = yr * h.I(j, i) + yi * h.R(j, i);
      h.R(j, i) = yr * h.R(j, i) - yi * h.I(j, i);
      h.I(j, i) = si;
    }
    for (std::int64_t j = 0; j < n; ++j) {
      const double si = yr * z.I(j, i) + yi * z.R(j, i);
      z.R(j, i) = yr * z.R(j, i) - yi * z.I(j, i);
      z.I(j, i) = si;
    }
  }
}

// Start of the active block ending at en: the last negligible subdiagonal.
std::int64_t ActiveBlockStart(ComplexMatrix h, std::int64_t en) {
  const double tol = runtime::NumericTolerance;
  std::int64_t l = en;
  for (; l > 0; --l) {
    const double tst1 = std::fabs(h.R(l - 1, l - 1)) + std::fabs(h.I(l - 1, l - 1)) +
                        std::fabs(h.R(l, l)) + std::fabs(h.I(l, l));
    // Only the real part is tested, because the subdiagonal is kept real. Between two zero
    // diagonal elements, just an exact zero passes.
    if (std::fabs(h.R(l, l - 1)) <= tol * tst1) break;
  }
  return l;
}

// Shift of the iteration: exceptional at counts 10 and 20, otherwise from the trailing 2 x 2.
void Shift(ComplexMatrix h, std::int64_t en, std::int64_t its, double* sr, double* si) {
  const std::int64_t enm1 = en - 1;
  // A shift unrelated to the trailing block breaks a cycle in which the usual one makes no
  // progress.
  if (its == 10 || its == 20) {
    *sr = std::fabs(h.R(en, enm1)) + (en >= 2 ? std::fabs(h.R(enm1, en - 2)) : 0.0);
    *si = 0.0;
    return;
  }
  *sr = h.R(en, en);
  *si = h.I(en, en);
  double xr = h.R(enm1, en) * h.R(en, enm1);
  double xi = h.I(enm1, en) * h.R(en, enm1);
  // With a zero off-diagonal product, the corner element is already an eigenvalue of the 2 x 2
  // block.
  if (xr == 0.0 && xi == 0.0) return;
  const double yr = (h.R(enm1, enm1) - *sr) / 2.0;
  const double yi = (h.I(enm1, enm1) - *si) / 2.0;
  double zzr, zzi;
  ComplexRoot(yr * yr - yi * yi + xr, 2.0 * yr * yi + xi, &zzr, &zzi);
  // Choosing the root that enlarges the divisor avoids cancellation and picks the eigenvalue
  // nearer the corner. For the block (2, 1; 1, 2), yr = 0 and the root is 1, so the shift is 2 - 1
  // = 1.
  if (yr * zzr + yi * zzi < 0.0) {
    zzr = -zzr;
    zzi = -zzi;
  }
  ComplexDivide(xr, xi, yr + zzr, yi + zzi, &xr, &xi);
  *sr -= xr;
  *si -= xi;
}

// One QR sweep on the active block l..en (the shift already subtracted); wr and
// wi hold the rotations of the sweep as scratch.
void QRSweep(ComplexMatrix h, ComplexMatrix z, std::int64_t l, std::int64_t en, double* wr,
             double* wi) {
  const std::int64_t n = h.n;
  for (std::int64_t i = l + 1; i <= en; ++i) {  // reduce to triangle (rows)
    const double sr = h.R(i, i - 1);
    h.R(i, i - 1) = 0.0;
    const double norm = Pythag(Pythag(h.R(i - 1, i - 1), h.I(i - 1, i - 1)), sr);
    const double xr = h.R(i - 1, i - 1) / norm;
    const double xi = h.I(i - 1, i - 1) / norm;
    // The slots l to en - 1 are free for scratch; eigenvalues already found lie above en.
    wr[i - 1] = xr;
    wi[i - 1] = xi;
    h.R(i - 1, i - 1) = norm;
    h.I(i - 1, i - 1) = 0.0;
    // The imaginary slot of the cleared subdiagonal holds the sine until the column pass reads it.
    h.I(i, i - 1) = sr / norm;
    // Rows are updated to the last column, beyond the active block, because back substitution
    // needs the whole triangle.
    for (std::int64_t j = i; j < n; ++j) {
      const double yr = h.R(i - 1, j), yi = h.I(i - 1, j);
      const double zzr = h.R(i, j), zzi = h.I(i, j);
      const double c = h.I(i, i - 1);
      h.R(i - 1, j) = xr * yr + xi * yi + c * zzr;
      h.I(i - 1, j) = xr * yi - xi * yr + c * zzi;
      h.R(i, j) = xr * zzr - xi * zzi - c * yr;
      h.I(i, j) = xr * zzi + xi * zzr - c * yi;
    }
  }
  double si = h.I(en, en);
  double sr = 0.0;
  // Makes the last diagonal element real, so the column pass yields a real subdiagonal; the phase
  // is put back on column en at the end.
  if (si != 0.0) {
    const double norm = Pythag(h.R(en, en), si);
    sr = h.R(en, en) / norm;
    si /= norm;
    h.R(en, en) = norm;
    h.I(en, en) = 0.0;
    for (std::int64_t j = en + 1; j < n; ++j) {
      const double yr = h.R(en, j), yi = h.I(en, j);
      h.R(en, j) = sr * yr + si * yi;
      h.I(en, j) = sr * yi - si * yr;
    }
  }
  for (std::int64_t j = l + 1; j <= en; ++j) {  // inverse operation (columns)
    const double xr = wr[j - 1], xi = wi[j - 1];
    const double c = h.I(j, j - 1);
    for (std::int64_t i = 0; i <= j; ++i) {
      const double yr = h.R(i, j - 1);
      double yi = 0.0;
      const double zzr = h.R(i, j), zzi = h.I(i, j);
      // On row j the imaginary slot holds the sine, not matrix data, so it is neither read as an
      // element nor overwritten.
      if (i != j) {
        yi = h.I(i, j - 1);
        h.I(i, j - 1) = xr * yi + xi * yr + c * zzi;
      }
      h.R(i, j - 1) = xr * yr - xi * yi + c * zzr;
      h.R(i, j) = xr * zzr + xi * zzi - c * yr;
      h.I(i, j) = xr * zzi - xi * zzr - c * yi;
    }
    for (std::int64_t i = 0; i < n; ++i) {
      const double yr = z.R(i, j - 1), yi = z.I(i, j - 1);
      const double zzr = z.R(i, j), zzi = z.I(i, j);
      z.R(i, j - 1) = xr * yr - xi * yi + c * zzr;
      z.I(i, j - 1) = xr * yi + xi * yr + c * zzi;
      z.R(i, j) = xr * zzr + xi * zzi - c * yr;
      z.I(i, j) = xr * zzi - xi * zzr - c * yi;
    }
  }
  // A zero si means no phase was taken out of row en.
  if (si == 0.0) return;
  for (std::int64_t i = 0; i <= en; ++i) {
    const double yr = h.R(i, en), yi = h.I(i, en);
    h.R(i, en) = sr * yr - si * yi;
    h.I(i, en) = sr * yi + si * yr;
  }
  for (std::int64_t i = 0; i < n; ++i) {
    const double yr = z.R(i, en), yi = z.I(i, en);
    z.R(i, en) = sr * yr - si * yi;
    z.I(i, en) = sr * yi + si * yr;
  }
}

// Eigenvectors of the triangular form, then of the original matrix, unit length.
void BackSubstitute(ComplexMatrix h, ComplexMatrix z, const double* wr, const double* wi,
                    double norm) {
  const std::int64_t n = h.n;
  // Solves for the vector with element en equal to 1, upward from row en - 1, storing it over
  // column en. Going down in en leaves the columns still needed intact.
  for (std::int64_t en = n - 1; en >= 1; --en) {
    h.R(en, en) = 1.0;
    h.I(en, en) = 0.0;
    for (std::int64_t i = en - 1; i >= 0; --i) {
      double zzr = 0.0, zzi = 0.0;
      for (std::int64_t j = i + 1; j <= en; ++j) {
        zzr += h.R(i, j) * h.R(j, en) - h.I(i, j) * h.I(j, en);
        zzi += h.R(i, j) * h.I(j, en) + h.I(i, j) * h.R(j, en);
      }
      double yr = wr[en] - h.R(i, i);
      const double yi = wi[en] - h.I(i, i);
      if (yr == 0.0 && yi == 0.0) yr = norm / 2.0;
      ComplexDivide(zzr, zzi, yr, yi, &h.R(i, en), &h.I(i, en));
    }
  }
  // Column j of the product needs columns 0 to j of Z, so working from the right overwrites each
  // one only after its last use. Column 0 is already an eigenvector.
  for (std::int64_t j = n - 1; j >= 1; --j)
    for (std::int64_t i = 0; i < n; ++i) {
      double zzr = 0.0, zzi = 0.0;
      for (std::int64_t k = 0; k <= j; ++k) {
        zzr += z.R(i, k) * h.R(k, j) - z.I(i, k) * h.I(k, j);
        zzi += z.R(i, k) * h.I(k, j) + z.I(i, k) * h.R(k, j);
      }
      z.R(i, j) = zzr;
      z.I(i, j) = zzi;
    }
  for (std::int64_t j = 0; j < n; ++j) {
    double ss = 0.0;
    for (std::int64_t k = 0; k < n; ++k) ss += z.R(k, j) * z.R(k, j) + z.I(k, j) * z.I(k, j);
    const double length = std::sqrt(ss);
    if (length == 0.0) continue;
    for (std::int64_t k = 0; k < n; ++k) {
      z.R(k, j) /= length;
      z.I(k, j) /= length;
    }
  }
}

}  // namespace

double Pythag(double a, double b) {
  // An infinite or NaN side gives infinity or NaN at once: the iteration would never settle.
  if (!std::isfinite(a) || !std::isfinite(b)) return std::fabs(a) + std::fabs(b);
  double p = std::max(std::fabs(a), std::fabs(b));
  double q = std::min(std::fabs(a), std::fabs(b));
  // Also covers two zeros, where q / p would be 0/0.
  if (q == 0.0) return p;
  // The iteration converges cubically: three passes reach double precision.
  for (int pass = 0; pass < kPythagPasses; ++pass) {
    // Each pass keeps p² + q² constant while q shrinks towards 0. From p = 4, q = 3 the first pass
    // gives p ≈ 4.9863, q ≈ 0.3699.
    const double r = (q / p) * (q / p);
    const double t = r + 4.0;
    // r no longer changes 4 in double precision, so further passes could not alter p.
    if (t == 4.0) break;
    const double s = r / t;
    q *= s;
    p += p * (2.0 * s);  // 2p would overflow near the largest double
  }
  return p;
}

void ComplexDivide(double ar, double ai, double br, double bi, double* cr, double* ci) {
  // Dividing all parts by s first keeps the squares of the divisor in range. For (1 + 2i) / (3 +
  // 4i), s = 7 and the result is 0.44 + 0.08i.
  const double s = std::fabs(br) + std::fabs(bi);
  if (s == 0.0) return;
  const double a = ar / s, b = ai / s, c = br / s, d = bi / s;
  const double m = 1.0 / (c * c + d * d);
  *cr = (a * c + b * d) * m;
  *ci = (b * c - a * d) * m;
}

void HessenbergReduce(std::int64_t n, double* hr, double* hi, double* ort_r, double* ort_i) {
  if (n <= 0) return;
  ComplexMatrix a{hr, hi, n};
  // For n below 3 no step runs, and these zeros mean no reflection.
  for (std::int64_t i = 0; i < n; ++i) ort_r[i] = ort_i[i] = 0.0;
  for (std::int64_t m = 1; m <= n - 2; ++m) ReduceColumn(a, m, ort_r, ort_i);
}

std::int64_t HessenbergQR(std::int64_t n, double* ort_r, double* ort_i, double* hr, double* hi,
                          double* w_r, double* w_i, double* z_r, double* z_i) {
  if (n <= 0) return 0;
  // A NaN or infinite entry can never converge: the first eigenvalue fails.
  for (std::int64_t k = 0; k < n * n; ++k)
    if (!std::isfinite(hr[k]) || !std::isfinite(hi[k])) return n;
  ComplexMatrix h{hr, hi, n};
  ComplexMatrix z{z_r, z_i, n};
  // Must precede MakeSubdiagonalReal, since it needs the subdiagonal exactly as the reduction left
  // it.
  AccumulateReduction(h, z, ort_r, ort_i);
  MakeSubdiagonalReal(h, z);
  // Sum of the shifts subtracted so far, owed to each diagonal element not yet finished.
  double tr = 0.0, ti = 0.0;
  for (std::int64_t en = n - 1; en >= 0;) {
    std::int64_t its = 0;
    for (;;) {
      const std::int64_t l = ActiveBlockStart(h, en);
      if (l == en) break;
      // At most 30n sweeps are spent on one eigenvalue; on failure, those at later positions are
      // already stored.
      if (its == 30 * n) return en + 1;
      double sr, si;
      Shift(h, en, its, &sr, &si);
      for (std::int64_t i = 0; i <= en; ++i) {
        h.R(i, i) -= sr;
        h.I(i, i) -= si;
      }
      tr += sr;
      ti += si;
      ++its;
      QRSweep(h, z, l, en, w_r, w_i);
    }
    // Adding the shifts back gives the eigenvalue and restores the diagonal that back substitution
    // reads.
    h.R(en, en) += tr;
    w_r[en] = h.R(en, en);
    h.I(en, en) += ti;
    w_i[en] = h.I(en, en);
    --en;
  }
  double norm = 0.0;
  for (std::int64_t k = 0; k < n * n; ++k) norm += std::fabs(hr[k]) + std::fabs(hi[k]);
  // In both cases Z already holds unit eigenvectors.
  if (n == 1 || norm == 0.0) return 0;
  BackSubstitute(h, z, w_r, w_i, norm);
  return 0;
}

}  // namespace quob::numerics
