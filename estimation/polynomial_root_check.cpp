// Root moduli of a lag polynomial by the polynomial root finder.
#include "estimation/polynomial_root_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/polynomial_roots.h"

namespace quob::estimation {

// Builds the dense polynomial 1 + sum c_k z^lag_k from the sparse lag terms, trims zero leading
// coefficients and compares a root's modulus with 0.99.
bool PolynomialRootCheck(const language::LagPolynomial& p, bool negate) {
  std::int64_t degree = 0;
  for (std::int64_t k = 0; k < p.count; ++k) degree = std::max(degree, p.lags[k]);
  if (degree < 1) return true;
  std::vector<double> c(static_cast<std::size_t>(degree + 1), 0.0);
  c[0] = 1.0;
  for (std::int64_t k = 0; k < p.count; ++k)
    if (p.lags[k] >= 1) c[static_cast<std::size_t>(p.lags[k])] += negate ? -p.coefficients[k] : p.coefficients[k];
  while (degree > 0 && c[static_cast<std::size_t>(degree)] == 0.0) --degree;
  // Terms of equal lag can cancel, leaving only the constant 1, which has no roots.
  if (degree == 0) return true;
  std::vector<numerics::Complex> work(static_cast<std::size_t>(degree + 1)), roots(static_cast<std::size_t>(degree));
  numerics::RealPolynomial polynomial{c.data(), work.data(), degree};
  numerics::Complex* out = roots.data();
  // A failed root search counts as a failed check.
  if (numerics::PolynomialRoots(polynomial, out) != 0) return false;
  // Only the last root is tested, so the answer covers all of them only while PolynomialRoots puts
  // the smallest modulus last.
  const numerics::Complex& last = out[degree - 1];
  const double modulus = last.im == 0.0 ? std::fabs(last.re) : std::sqrt(last.re * last.re + last.im * last.im);
  return modulus >= 0.99;
}

}  // namespace quob::estimation
