// The prior on a VAR's coefficients set by SPECIFY: its summary at END(SYSTEM) and the
// mixed estimation of each equation with the prior as dummy observations.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/row_source.h"
#include "estimation/least_squares/estimation_sample.h"

namespace quob::interp {
struct SystemDefinition;
}
namespace quob::language {
class MATRIX;
}

namespace quob::timeseries {

//! Prints the "Summary of Prior" report and sets %PRIOR (SYM, GEN and CIR priors with
//! printing on).
void PrintPriorSummary(interp::SystemDefinition& s);

//! What the equations of a mixed estimation share: X'X (packed a x a) and the dummy
//! observations P ((a+1) x n, column-major), scaled.
struct MixedPrior {
  std::int64_t a = 0, n = 0;
  std::vector<double> xx;
  std::vector<double> p;
  double P(std::int64_t k, std::int64_t j) const { return p[static_cast<std::size_t>(k + j * (a + 1))]; }
};

//! X'X of the common regressors (into cmo, a x a, when given), the dummy observations
//! (into dum, (a+1) x n, when given) scaled by the univariate autoregressions' standard
//! errors. ys holds each equation's dependent values, entry-indexed.
MixedPrior MixedPriorSetup(const interp::SystemDefinition& s, const estimation::RowSource& rows,
                           const estimation::ESample& e, const std::vector<std::vector<double>>& ys,
                           language::MATRIX* cmo, language::MATRIX* dum);

//! Equation j: V = X'X + diag(P(., j)^2) inverted into covariance (packed), b = V^-1 r with
//! r = X'y_j plus the own first lag's prior; returns the rank of V.
std::int64_t MixedEquation(const MixedPrior& prior, const interp::SystemDefinition& s, std::int64_t j,
                           const double* xy, double* b, std::vector<double>& covariance);

}  // namespace quob::timeseries
