// Seemingly unrelated regressions across the individuals of a block layout: every block
// of T consecutive entries is one equation, all equations share one coefficient per
// regressor, and the cross-individual covariance is estimated by feasible GLS.
#pragma once
#include <cstdint>
#include <vector>

#include "language/sample.h"

namespace quob::estimation {

struct CrossSurResult {
  std::vector<double> b;         //!< k coefficients
  std::vector<double> inverse;   //!< packed k x k: the coefficient covariance (unscaled)
  std::vector<double> sigma;     //!< packed N x N residual covariance
  std::vector<double> residuals; //!< entry-indexed (missing outside the window)
  std::int64_t equations = 0, rows = 0, rank = 0, passes = 0;
  bool converged = false;
  double change = 0;
};

//! columns: k regressors then the dependent, entry-indexed (null: the constant 1). The
//! sample's mask is narrowed to the balanced window. Errors 1412 (singular residual
//! covariance) and 1413 (singular normal equations) with the failed column.
CrossSurResult CrossIndividualSUR(const std::vector<const double*>& columns, std::int64_t k, std::int64_t block,
                                  language::ESample& sample, std::int64_t iterations, double criterion);

}  // namespace quob::estimation
