// Least squares through cross products and a Cholesky inverse of X'X, with the cross
// products accumulated, factored and inverted in extended precision (long double).
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/row_source.h"

namespace quob::estimation {

//! Packed S (n(n+1)/2) = sum of (w/s) row row' and xy = sum of (w/s) y[t'] row, in long
//! double; returns the number of usable rows.
std::int64_t AccumulateCrossProductsExtended(long double* s, long double* xy, const RowSource& source, std::int64_t n,
                                             const ESample& sample, const double* y);
//! S -> S^-1 in place with the rank decisions of the double Cholesky (deficient pivots
//! leave zero rows and columns); returns the rank, 0 for a missing diagonal element.
std::int64_t CholeskyInverseExtended(long double* s, std::int64_t n);

//! S -> its Cholesky factor L in place with the pivot test of CholeskyInverseExtended;
//! returns the rank (deficient pivots leave zero columns).
std::int64_t CholeskyFactorExtended(long double* s, std::int64_t n);
//! x = (L L')^-1 rhs by substitution; a zero pivot gives a zero component.
void CholeskySolveExtended(const long double* l, std::int64_t n, const long double* rhs, long double* x);
//! L (from CholeskyFactorExtended) -> (L L')^-1 in place.
void CholeskyInverseFromFactor(long double* l, std::int64_t n);

//! What one least-squares solve produced.
struct ExtendedFit {
  std::int64_t rank = 0;
  std::int64_t rows = 0;
  double rss = 0.0;  //!< weighted sum of squared residuals
  std::vector<long double> inverse;  //!< packed (X'X)^-1 before rounding to double
  std::vector<long double> coefficients;  //!< b before rounding to double
  std::vector<std::int64_t> dropped; //!< columns left out by the QR pass (0-based)
  bool residuals_written = false;     //!< the residuals were given and filled
};

//! b = (X'X)^-1 X'y with xx_inverse (packed, n) = (X'X)^-1 rounded to double; the RSS is
//! summed from the residuals in extended precision. When a Cholesky pivot fails, the
//! solve is made again by Householder QR of the column-scaled design. Unweighted designs
//! far from collinear take X'X from BLAS block updates summed in extended precision.
//! With residuals (entry-indexed), the pass that sums the RSS also fills them as
//! ComputeResidualsExtended does from the coefficients (residuals_written tells).
ExtendedFit ExtendedLeastSquares(const RowSource& source, std::int64_t n, const ESample& sample, const double* y,
                                 double* b, double* xx_inverse, double* residuals = nullptr);

//! residuals[t] = y[t'] - b.row over the sample (entry-indexed, missing at unusable
//! entries), each fit summed in extended precision.
void ComputeResidualsExtended(double* residuals, const double* y, const RowSource& source, const long double* b,
                              std::int64_t n, const ESample& sample);

}  // namespace quob::estimation
