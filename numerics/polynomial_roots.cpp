// Laguerre iterations with damping inside the root bound, and deflation of the
// polynomial by each root found.
#include "numerics/polynomial_roots.h"

#include <cmath>

#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/numeric_tolerance.h"

namespace quob::numerics {

namespace {

// Finds the roots of a real polynomial one at a time in complex arithmetic. PolynomialRoots copies
// the coefficients to a work array, then for each falling degree calls FindPolynomialRoot, inserts
// the root in order and divides it out of the work array. FindPolynomialRoot repeats LaguerreStep,
// halving steps that leave the root bound. Each search depends on the deflation before it, so the
// order of these calls matters.
constexpr int kMaxIterations = 100;
constexpr int kMaxHalvings = 1100;  // t reaches 0 well before this

Complex Add(Complex x, Complex y) { return {x.re + y.re, x.im + y.im}; }
Complex Sub(Complex x, Complex y) { return {x.re - y.re, x.im - y.im}; }
Complex Mul(Complex x, Complex y) { return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re}; }
Complex Scale(Complex x, double t) { return {x.re * t, x.im * t}; }
Complex Div(Complex x, Complex y) {
  Complex r;
  const Complex* yp = &y;
  ComplexReciprocal(&r, yp);
  return Mul(x, r);
}
bool IsZero(Complex x) { return x.re == 0.0 && x.im == 0.0; }
bool IsFinite(Complex x) { return std::isfinite(x.re) && std::isfinite(x.im); }

// Square root of W with a negligible imaginary part treated as real.
Complex LaguerreRoot(Complex w) {
  const double modulus = ComplexAbs(w);
  // The test is on squares, so the imaginary part may reach the square root of the tolerance times
  // the modulus. A negative real W gives a purely imaginary root: -4 becomes 2i.
  if (w.im * w.im <= runtime::NumericTolerance * modulus * modulus) {
    if (w.re >= 0.0) return {std::sqrt(w.re), 0.0};
    return {0.0, std::sqrt(-w.re)};
  }
  Complex s;
  ComplexSqrt(&s, &w);
  return s;
}

// Laguerre step at z: returns false when z is already a root.
bool LaguerreStep(const Complex* a, std::int64_t m, Complex z, Complex* delta) {
  Complex p = a[m], d{0.0, 0.0}, e{0.0, 0.0};
  double bound = ComplexAbs(a[m]);
  const double zabs = ComplexAbs(z);
  for (std::int64_t j = m - 1; j >= 0; --j) {
    // Horner's scheme for p, p' and p''/2 together. The order e, d, p matters, as each line needs
    // the previous round's value of the next one. For x^2 - 3x + 2 at z = 0 it ends with p = 2, d
    // = -3, e = 1.
    e = Add(Mul(z, e), d);
    d = Add(Mul(z, d), p);
    p = Add(Mul(z, p), a[j]);
    bound = bound * zabs + ComplexAbs(p);
  }
  // bound gauges the rounding error of the evaluation, so a smaller p counts as zero. This exit
  // also keeps a zero p out of the divisions below.
  if (ComplexAbs(p) <= runtime::NumericTolerance * bound) return false;
  const double dm = static_cast<double>(m);
  const Complex g = Div(d, p);
  const Complex g2 = Mul(g, g);
  const Complex h = Sub(g2, Scale(Div(e, p), 2.0));  // e holds p''/2
  const Complex s = LaguerreRoot(Scale(Sub(Scale(h, dm), g2), dm - 1.0));
  const Complex plus = Add(g, s), minus = Sub(g, s);
  // The larger denominator avoids cancellation and gives the shorter step. In the example above g
  // = -1.5 and s = 0.5, so minus = -2 is chosen, delta = -1 and the next point is the root 1.
  const Complex denominator = ComplexAbs(minus) > ComplexAbs(plus) ? minus : plus;
  *delta = IsZero(denominator) ? Complex{1.0 / dm, 0.0} : Div({dm, 0.0}, denominator);
  return true;
}

// Inserts z among the found roots, kept in decreasing order of modulus.
void InsertRoot(Complex* roots, std::int64_t found, Complex z) {
  const double modulus = ComplexAbs(z);
  // Roots of equal modulus keep the order in which they were found, since the scan stops only at a
  // strictly smaller one.
  std::int64_t at = 0;
  while (at < found && !(ComplexAbs(roots[at]) < modulus)) ++at;
  for (std::int64_t k = found; k > at; --k) roots[k] = roots[k - 1];
  roots[at] = z;
}

// Divides work (degree b) by (x - z) in place; the remainder is dropped.
void Deflate(Complex* work, std::int64_t b, Complex z) {
  // Synthetic division: s carries the next quotient coefficient. Dividing x^2 - 3x + 2 by x - 1
  // leaves -2, 1 in work[0..1]. The leading coefficient carries over unchanged, so it stays
  // nonzero for the next search.
  Complex s = work[b];
  for (std::int64_t j = b - 1; j >= 0; --j) {
    const Complex old = work[j];
    work[j] = s;
    s = Add(old, Mul(z, s));
  }
}

}  // namespace

int FindPolynomialRoot(const Complex* a, std::int64_t m, Complex* z) {
  if (m == 1) {
    if (IsZero(a[1])) {
      *z = {0.0, 0.0};
      return 1;
    }
    *z = Div({-a[0].re, -a[0].im}, a[1]);
    return 0;
  }
  if (IsZero(a[0])) {
    *z = {0.0, 0.0};
    return 0;
  }
  // Needs a nonzero leading coefficient. One plus the largest ratio is Cauchy's bound, which
  // exceeds the modulus of every root; for x^2 - 3x + 2 it is 4.
  const double top = ComplexAbs(a[m]);
  double bound = 0.0;
  for (std::int64_t i = 0; i < m; ++i) bound = std::fmax(bound, ComplexAbs(a[i]) / top);
  bound += 1.0;
  Complex x = *z;
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    Complex delta;
    if (!LaguerreStep(a, m, x, &delta)) {
      *z = x;
      return 0;
    }
    if (!IsFinite(delta)) return 1;
    double t = 1.0;
    Complex next = Sub(x, delta);
    // The negated comparison also keeps halving when the modulus is NaN.
    for (int k = 0; k < kMaxHalvings && !(ComplexAbs(next) < bound); ++k) {
      t *= 0.5;
      next = Sub(x, Scale(delta, t));
    }
    // The step no longer changes x in double precision, so the search ends as converged.
    if (next.re == x.re && next.im == x.im) {
      *z = x;
      return 0;
    }
    x = next;
  }
  return 1;
}

std::int64_t PolynomialRoots(RealPolynomial& polynomial, Complex*& roots) {
  const std::int64_t degree = polynomial.degree;
  if (degree <= 0) return 0;
  if (roots == nullptr)
    roots = static_cast<Complex*>(runtime::MemAllocTemp16(static_cast<std::size_t>(degree)));
  if (polynomial.work == nullptr)
    polynomial.work =
        static_cast<Complex*>(runtime::MemAllocTemp16(static_cast<std::size_t>(degree + 1)));
  Complex* work = polynomial.work;
  bool accepted = polynomial.coefficients[degree] != 0.0;
  for (std::int64_t i = 0; i <= degree; ++i) {
    work[i] = {polynomial.coefficients[i], 0.0};
    accepted = accepted && std::isfinite(polynomial.coefficients[i]);
  }
  if (!accepted) {
    for (std::int64_t i = 0; i < degree; ++i) roots[i] = {runtime::MissingValue(), runtime::MissingValue()};
    return -1;
  }
  std::int64_t status = 0;
  for (std::int64_t b = degree; b >= 1; --b) {
    // Every search starts from the same point, set by the original degree and not by b.
    Complex z{1.01 / static_cast<double>(degree), 0.0};
    // Only the first failure is recorded. The loop goes on with whatever z holds, so all degree
    // places in roots are filled.
    if (FindPolynomialRoot(work, b, &z) != 0 && status == 0) status = degree - b + 1;
    // Must precede the insertion and the deflation, so that both use the cleaned real root.
    if (std::fabs(z.im) <= runtime::NumericTolerance * ComplexAbs(z)) z.im = 0.0;
    InsertRoot(roots, degree - b, z);
    Deflate(work, b, z);
  }
  return status;
}

}  // namespace quob::numerics
