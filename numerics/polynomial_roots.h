// Complex roots of a real polynomial by Laguerre's method with deflation.
#pragma once
#include <cstdint>

#include "numerics/complex_kernels.h"

namespace quob::numerics {

//! A real polynomial c_0 + c_1 x + ... + c_degree x^degree and its root-finder work array.
struct RealPolynomial {
  double* coefficients;  //!< degree + 1 doubles, ascending powers
  Complex* work;         //!< degree + 1 complex values, or null: allocated on first use and kept
  std::int64_t degree;
};

//! All roots into roots (allocated from the temporary level when null), largest
//! modulus first. Returns 0; -1 when the polynomial is rejected (leading
//! coefficient 0 or a coefficient not finite; roots are then missing values); or
//! the 1-based number of the first root search that did not converge.
std::int64_t PolynomialRoots(RealPolynomial& polynomial, Complex*& roots);

//! One root of the complex polynomial a (m + 1 coefficients, ascending, m >= 1)
//! from the start z. Returns 0 when z is a root; 1 when the search did not
//! converge (z then keeps its start) or a_1 = 0 for m = 1.
int FindPolynomialRoot(const Complex* a, std::int64_t m, Complex* z);

}  // namespace quob::numerics
