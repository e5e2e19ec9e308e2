// Polynomial built-ins: sum, difference, product, truncated power-series
// division, evaluation and roots of polynomials in ascending powers.
#include <algorithm>
#include <cmath>

#include "interpreter/builtins/expression_bodies.h"
#include "interpreter/machine/expression_body_support.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "numerics/polynomial_roots.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp {
namespace {

using bodies::Operands;

// Coefficients of a polynomial argument and their count (degree + 1).
struct Poly {
  // Coefficients from the constant term upwards: {6, -5, 1} stands for 6 - 5x + x².
  const double* c;
  std::int64_t count;
  // Reads as zero past the last coefficient, which lets polynomials of different lengths be
  // combined without padding. A negative index is not caught.
  double At(std::int64_t i) const { return i < count ? c[i] : 0.0; }
};

Poly FirstPoly(const EvalSlot& s) {
  const OperandView v = xb::ArrayArgument(s);
  return {xb::VectorCopy(v), xb::VectorLength(v)};
}

// Unlike the first argument, this one is narrowed to one column and its count is the number of
// rows, so a 3 by 2 array gives three coefficients and a 1 by 3 row gives one.
Poly SecondPoly(const EvalSlot& s) {
  OperandView v = xb::ArrayArgument(s);
  v.cols = v.rows > 0 ? 1 : 0;
  return {xb::VectorCopy(v), v.rows};
}

// Puts a new vector in the slot and hands back its storage through data. The slot is the first
// operand's, so callers take their operands before calling this.
void SetVector(EvalSlot* s, std::int64_t n, double** data) {
  xb::SetArraySlot(s, xb::NewRealArray(language::kShapeVector, n, 1, data));
}

// The roots of p, largest modulus first; count 0 for a polynomial of degree 0 or less. Zero
// leading coefficients lower the degree; a missing coefficient is error 4180 and a root search
// that does not converge error 1518, both with the built-in's name.
struct Roots {
  numerics::Complex* z = nullptr;
  std::int64_t count = 0;
};
constexpr int kMissingCoefficient = 4180;
constexpr int kNoConvergence = 1518;

// Checks the coefficients, drops leading zeros, scales a copy and then searches, so the caller's
// coefficients are not changed.
Roots RootsOf(const Poly& p, int key) {
  Roots r;
  for (std::int64_t i = 0; i < p.count; ++i)
    if (!runtime::IsValidValue(p.c[i]) || !std::isfinite(p.c[i])) xb::Fail(kMissingCoefficient, xb::NameOfKey(key));
  // Trailing zeros in the array are leading zeros of the polynomial. For {6, -5, 1, 0} the count
  // falls from 4 to 3, which leaves degree 2 and the roots 3 and 2.
  std::int64_t count = p.count;
  while (count > 0 && p.c[count - 1] == 0.0) --count;
  if (count < 2) return r;
  auto* c = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(count)));
  // Scaled by a power of 2 to a largest coefficient near 1 (the roots stay), so that the
  // search's products of coefficients cannot overflow.
  double largest = 0.0;
  for (std::int64_t i = 0; i < count; ++i) largest = std::max(largest, std::fabs(p.c[i]));
  // The last coefficient kept is not zero, so largest is positive and its exponent is defined.
  // With a largest coefficient of 12 the exponent is 3, the shift is -3 and the 12 becomes 1.5.
  const int shift = -std::ilogb(largest);
  for (std::int64_t i = 0; i < count; ++i) c[i] = std::ldexp(p.c[i], shift);
  numerics::RealPolynomial poly{c, nullptr, count - 1};
  if (numerics::PolynomialRoots(poly, r.z) != 0) xb::Fail(kNoConvergence, xb::NameOfKey(key));
  r.count = count - 1;
  return r;
}

// Key 373 adds and the other key subtracts. The result is as long as the longer operand, even if
// leading terms cancel: {1, 2} minus {0, 0, 3} gives {1, 2, -3}.
void AddOrSubtract(int key) {
  EvalSlot* s = Operands(2);
  const Poly p = FirstPoly(s[0]), q = SecondPoly(s[1]);
  const std::int64_t n = std::max(p.count, q.count);
  const double sign = key == 373 ? 1.0 : -1.0;
  double* r;
  SetVector(s, n, &r);
  for (std::int64_t i = 0; i < n; ++i) r[i] = p.At(i) + sign * q.At(i);
}

void Multiply(int) {
  EvalSlot* s = Operands(2);
  const Poly p = FirstPoly(s[0]), q = SecondPoly(s[1]);
  // Degrees add, so 3 and 2 coefficients give 4. An empty operand gives an empty product, where
  // the plain formula would yield a wrong length.
  const std::int64_t n = p.count > 0 && q.count > 0 ? p.count + q.count - 1 : 0;
  double* r;
  SetVector(s, n, &r);
  std::fill(r, r + n, 0.0);
  for (std::int64_t i = 0; i < p.count; ++i)
    for (std::int64_t j = 0; j < q.count; ++j) r[i + j] += p.c[i] * q.c[j];
}

void Divide(int) {
  EvalSlot* s = Operands(3);
  const Poly p = FirstPoly(s[0]), q = SecondPoly(s[1]);
  const std::int64_t e = s[2].integer > 0 ? s[2].integer : (q.count - 1) - (p.count - 1);
  const std::int64_t n = e >= 0 ? e + 1 : 0;
  double* r;
  SetVector(s, n, &r);
  const std::int64_t dq = q.count - 1;
  // Each quotient coefficient follows from the earlier ones, so the order must be ascending: r[i]
  // is p[i] less the products q[h] * r[i - h], divided by q[0]. Dividing {1} by {1, -0.5} gives 1,
  // 0.5, 0.25 and so on.
  for (std::int64_t i = 0; i < n; ++i) {
    double sum = p.At(i);
    for (std::int64_t h = 1; h <= std::min(i, dq); ++h) sum -= q.c[h] * r[i - h];
    r[i] = sum / q.At(0);
  }
}

// Horner's scheme from the highest power down: for {1, 2, 3} at x = 2 the value runs 3, 8, 17. An
// empty polynomial evaluates to 0.
void Value(int) {
  EvalSlot* s = Operands(2);
  const Poly p = FirstPoly(s[0]);
  const double x = s[1].real;
  double v = p.count > 0 ? p.c[p.count - 1] : 0.0;
  for (std::int64_t i = p.count - 2; i >= 0; --i) v = v * x + p.c[i];
  bodies::SetReal(s, v);
}

void ComplexRoots(int key) {
  EvalSlot* s = CurrentSlot();
  const Roots r = RootsOf(FirstPoly(*s), key);
  language::MATRIX* m = language::MATRIX::Create(0);
  m->SetType(language::kShapeVector, language::kTypeComplex);
  auto* out = static_cast<numerics::Complex*>(language::MATRIX::Dimension(m, r.count, 1));
  std::copy(r.z, r.z + r.count, out);
  xb::SetArraySlot(s, m);
}

void RealRoots(int key) {
  EvalSlot* s = CurrentSlot();
  const Roots r = RootsOf(FirstPoly(*s), key);
  std::int64_t n = 0;
  // The roots are counted before they are stored, because the result is allocated at its exact
  // length. A root is real only if its imaginary part is exactly 0, and the second loop must use
  // the same test.
  for (std::int64_t i = 0; i < r.count; ++i) n += r.z[i].im == 0.0 ? 1 : 0;
  double* out;
  SetVector(s, n, &out);
  for (std::int64_t i = 0; i < r.count; ++i)
    if (r.z[i].im == 0.0) *out++ = r.z[i].re;
}

// Answers the modulus of the smallest root, not the root itself; a polynomial without roots gives
// a missing value.
void SmallestRoot(int key) {
  EvalSlot* s = CurrentSlot();
  const Roots r = RootsOf(FirstPoly(*s), key);
  if (r.count == 0) {
    bodies::SetMissing(s);
    return;
  }
  // RootsOf orders the roots by falling modulus, so the last one is the smallest: 2 for 6 - 5x +
  // x².
  const numerics::Complex z = r.z[r.count - 1];
  bodies::SetReal(s, z.im == 0.0 ? std::fabs(z.re) : std::hypot(z.re, z.im));
}

constexpr bodies::BodyRow kRows[] = {
    {373, AddOrSubtract}, {374, AddOrSubtract}, {375, Multiply},  {376, Divide},
    {377, Value},         {378, ComplexRoots},  {379, RealRoots}, {380, SmallestRoot},
};

}  // namespace

void InstallPolynomialBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp
