// Least squares by Householder QR of the column-scaled design in extended precision: the
// second pass for designs whose cross products fail the Cholesky pivot test.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/row_source.h"

namespace quob::estimation {

//! What the QR solve produced.
struct HouseholderFit {
  std::int64_t rank = 0;
  std::vector<long double> b;        //!< n coefficients, 0 for a dropped column
  std::vector<long double> inverse;  //!< packed n: (X'X)^-1 over the kept columns, zero rows and columns elsewhere
  std::vector<std::int64_t> dropped; //!< the columns left out (0-based)
};

//! Rows weighted by sqrt(w/s); column j is dropped when |R_jj| / ||x_j|| is at most
//! 100 times the numeric tolerance (the Cholesky test's tolerance on the same ratio).
HouseholderFit HouseholderLeastSquares(const RowSource& source, std::int64_t n, const ESample& sample, const double* y);

}  // namespace quob::estimation
