// Complex scalar functions, complex array kernels and the complex inverse.
#include "numerics/complex_kernels.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "runtime/numeric_tolerance.h"

namespace quob::numerics {

namespace {

using runtime::NumericTolerance;

// Supplies complex arithmetic on plain pairs of doubles, from scalar functions up to column-major
// matrix kernels. The scalar functions treat the real axis apart, so real input avoids needless
// rounding, and the general power is built from the logarithm and this product. The inverse runs a
// pivot search, a column interchange and an elimination step for each row, then undoes the
// interchanges. Results go to caller-supplied storage, and the inverse overwrites its input.
Complex Multiply(const Complex& x, const Complex& y) {
  return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}

// Argument of (a, b) after snapping parts below 10000 tolerances of the modulus to 0.
double SnappedArg(double a, double b, double modulus) {
  const double t = modulus * 10000.0 * NumericTolerance;
  // Each part is snapped on its own, and to +0.0, so a negative real with a tiny negative
  // imaginary part gets the angle pi and not -pi.
  const double bs = std::fabs(b) > t ? b : 0.0;
  const double as = std::fabs(a) > t ? a : 0.0;
  return std::atan2(bs, as);
}

}  // namespace

// Written as a product, so b = 0 needs no division; it is then true just for a = 0.
bool NearZero(double a, double b) { return std::fabs(b) * NumericTolerance >= std::fabs(a); }

double ComplexAbs(const Complex& z) {
  if (z.im == 0.0) return std::fabs(z.re);
  return std::sqrt(z.re * z.re + z.im * z.im);
}

double ComplexArg(const Complex& z) {
  if (z.re == 0.0 && z.im == 0.0) return 0.0;
  return SnappedArg(z.re, z.im, ComplexAbs(z));
}

Complex* ComplexExp(Complex* out, const Complex* z) {
  const double e = std::exp(z->re);
  const double b = z->im;
  // Besides being exact, this keeps an overflowing e^re from meeting sin(0) = 0, which would make
  // the imaginary part NaN.
  if (b == 0.0) {
    *out = {e, 0.0};
  } else {
    *out = {e * std::cos(b), e * std::sin(b)};
  }
  return out;
}

Complex* ComplexLog(Complex* out, const Complex* z) {
  // Both parts are read before the output is written, so out may be z.
  const double a = z->re;
  const double b = z->im;
  if (b == 0.0) {
    if (a > 0.0) *out = {std::log(a), 0.0};
    else if (a < 0.0) *out = {std::log(-a), std::numbers::pi};
    else *out = {0.0, 0.0};
    return out;
  }
  const double modulus = ComplexAbs(*z);
  *out = {std::log(modulus), SnappedArg(a, b, modulus)};
  return out;
}

Complex* ComplexSqrt(Complex* out, const Complex* z) {
  const double a = z->re;
  const double b = z->im;
  const double c = a * a + b * b;
  // The general formula divides by d, which goes to 0 as z nears the negative real axis; such
  // values take the branches below. For 3 + 4i, c = 25, d = sqrt((5 + 3) / 2) = 2 and the root is
  // 2 + 1i.
  if (std::fabs(b * b) > NumericTolerance * std::fabs(c)) {
    const double d = std::sqrt((std::sqrt(c) + a) / 2.0);
    *out = {d, b / (2.0 * d)};
  } else if (a >= 0.0) {
    *out = {std::sqrt(a), 0.0};
  } else {
    *out = {0.0, std::sqrt(-a)};
  }
  return out;
}

Complex* ComplexReciprocal(Complex* out, const Complex* z) {
  const double a = z->re;
  const double b = z->im;
  if (b == 0.0) {
    *out = {1.0 / a, 0.0};
    return out;
  }
  // Dividing through by b avoids forming a^2 + b^2. For 3 + 4i, r = 0.75 and c = 1 / 6.25 = 0.16,
  // giving 0.12 - 0.16i.
  const double r = a / b;
  const double c = 1.0 / (a * r + b);
  *out = {r * c, -c};
  return out;
}

Complex* ComplexPower(Complex* out, const Complex* z, const Complex* w) {
  const bool real_operands = z->im == 0.0 && w->im == 0.0;
  // A negative real base with a non-integer real exponent has no real power:
  // it goes through the complex log like every other complex power.
  if (real_operands && (z->re >= 0.0 || w->re == std::trunc(w->re))) {
    double p = std::pow(z->re, w->re);
    // Overflow and a zero base with a negative exponent come out as 0, not infinity; 0^0 stays 1,
    // as pow gives it.
    if (!std::isfinite(p)) p = 0.0;
    *out = {p, 0.0};
    return out;
  }
  // Needed because ComplexLog returns (0, 0) for zero, which would make the power e^0 = 1.
  if (z->re == 0.0 && z->im == 0.0) {
    *out = {0.0, 0.0};
    return out;
  }
  Complex log_z;
  ComplexLog(&log_z, z);
  // With (-8)^(1/3), log z = (ln 8, pi) and u = (ln 2, pi/3), so the result is 1 + 1.732i, not -2.
  const Complex u = Multiply(*w, log_z);
  const double e = std::exp(u.re);
  *out = {e * std::cos(u.im), e * std::sin(u.im)};
  return out;
}

Complex* ComplexCopy(Complex* out, const Complex* z) {
  *out = *z;
  return out;
}

Complex* ComplexConjugate(Complex* out, const Complex* z) {
  *out = {z->re, -z->im};
  return out;
}

void ComplexVectorAdd(const Complex* a, const Complex* b, Complex* c, std::int64_t n) {
  for (std::int64_t k = 0; k < n; ++k) c[k] = {a[k].re + b[k].re, a[k].im + b[k].im};
}

void ComplexVectorSubtract(const Complex* a, const Complex* b, Complex* c, std::int64_t n) {
  for (std::int64_t k = 0; k < n; ++k) c[k] = {a[k].re - b[k].re, a[k].im - b[k].im};
}

void ComplexScaleVector(const Complex* in, Complex* out, std::int64_t n, const Complex& z) {
  // Copied first because z may refer to an element of out, which the loop overwrites.
  const Complex zc = z;
  for (std::int64_t k = 0; k < n; ++k) out[k] = Multiply(zc, in[k]);
}

void ComplexMatrixProduct(const Complex* a, const Complex* b, Complex* c, std::int64_t m,
                          std::int64_t k, std::int64_t n) {
  // c must not overlap a or b, whose elements are read again after the first results are stored.
  for (std::int64_t j = 0; j < n; ++j) {
    for (std::int64_t i = 0; i < m; ++i) {
      double re = 0.0, im = 0.0;
      for (std::int64_t l = 0; l < k; ++l) {
        const Complex& x = a[i + l * m];
        const Complex& y = b[l + j * k];
        re += x.re * y.re - x.im * y.im;
        im += x.re * y.im + x.im * y.re;
      }
      c[i + j * m] = {re, im};
    }
  }
}

void ComplexConjugateTranspose(const Complex* a, Complex* out, std::int64_t m, std::int64_t n) {
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < m; ++i) {
      const Complex& x = a[i + j * m];
      out[j + i * n] = {x.re, -x.im};
    }
}

namespace {

// Column of largest modulus in row i from column i on (the first of equal moduli).
std::int64_t PivotColumn(const Complex* a, std::int64_t n, std::int64_t i) {
  std::int64_t best = i;
  // Starting below zero lets a zero modulus be chosen; a NaN never is, and if all are NaN, column
  // i is returned.
  double best_modulus = -1.0;
  for (std::int64_t k = i; k < n; ++k) {
    const double modulus = ComplexAbs(a[i + k * n]);
    if (modulus > best_modulus) {
      best_modulus = modulus;
      best = k;
    }
  }
  return best;
}

// One in-place Gauss-Jordan step on pivot (i, i).
void EliminateStep(Complex* a, std::int64_t n, std::int64_t i) {
  Complex m;
  ComplexReciprocal(&m, &a[i + i * n]);
  for (std::int64_t k = 0; k < n; ++k)
    if (k != i) a[i + k * n] = Multiply(a[i + k * n], m);
  a[i + i * n] = m;
  for (std::int64_t j = 0; j < n; ++j) {
    if (j == i) continue;
    // Copied because this cell is replaced at the end by its entry of the inverse, -f m. The pivot
    // row must already be scaled here.
    const Complex f = a[j + i * n];
    if (f.re == 0.0 && f.im == 0.0) continue;
    for (std::int64_t k = 0; k < n; ++k) {
      if (k == i) continue;
      const Complex t = Multiply(f, a[i + k * n]);
      a[j + k * n].re -= t.re;
      a[j + k * n].im -= t.im;
    }
    const Complex t = Multiply(f, m);
    a[j + i * n] = {-t.re, -t.im};
  }
}

}  // namespace

std::int64_t ComplexMatrixInverse(Complex* a, std::int64_t n, std::int64_t* pivots,
                                  Complex* /*work*/) {
  for (std::int64_t i = 0; i < n; ++i) pivots[i] = i;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t l = PivotColumn(a, n, i);
    // Negated so that a NaN pivot fails too. On failure the matrix is left partly reduced.
    if (!(ComplexAbs(a[i + l * n]) >= 1e-11)) return i + 1;
    if (l != i) {
      // Whole columns are swapped, including the rows already processed.
      for (std::int64_t j = 0; j < n; ++j) std::swap(a[j + i * n], a[j + l * n]);
      pivots[i] = l;
    }
    EliminateStep(a, n, i);
  }
  // The inverse of A P is P' A^-1: undo the column interchanges on the rows, last first.
  for (std::int64_t i = n - 1; i >= 0; --i) {
    // For A with rows (0, 2) and (4, 0), the column swap leaves diag(2, 4), inverted to diag(0.5,
    // 0.25); swapping rows 0 and 1 gives (0, 0.25) and (0.5, 0).
    const std::int64_t l = pivots[i];
    if (l == i) continue;
    for (std::int64_t k = 0; k < n; ++k) std::swap(a[i + k * n], a[l + k * n]);
  }
  return 0;
}

std::int64_t FFTSize(std::int64_t n, int mode) {
  if (mode == 12) {
    // Adding just under 1 before floor rounds up but lets an exact power stay, even if log2 errs
    // slightly upward. In mode 12, n = 12 gives k = 2 and 12, while n = 13 gives k = 3 and 24.
    const double k = std::floor(std::log2(static_cast<double>(n) / 3.0) + 0.999999);
    return static_cast<std::int64_t>(3.0 * std::exp2(k));
  }
  const double k = std::floor(std::log2(static_cast<double>(n)) + 0.999999);
  return static_cast<std::int64_t>(std::exp2(k));
}

}  // namespace quob::numerics
