// The test that a lag polynomial has its roots outside the unit circle.
#pragma once
#include "language/equation_builder.h"

namespace quob::estimation {

//! True when every root of 1 + sum c_k z^lag_k (c negated with negate) has modulus 0.99 or
//! more; terms of equal lag add, terms of lag below 1 are ignored. True for a polynomial of
//! degree 0.
bool PolynomialRootCheck(const language::LagPolynomial& polynomial, bool negate);

}  // namespace quob::estimation
