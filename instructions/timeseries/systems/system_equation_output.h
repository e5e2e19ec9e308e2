// What every estimator of a system reports for each equation: its block of the shared
// report, its residuals and variance, its coefficient series and the lag-exclusion tests;
// and the system-wide coefficient results.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/row_source.h"

namespace quob::interp {
struct SystemDefinition;
}
namespace quob::language {
class EQUATION;
class MATRIX;
class SERIES;
}  // namespace quob::language

namespace quob::timeseries {

//! One equation handed to ShowSystemEquation.
struct SystemEquationInput {
  std::int64_t index = 0;
  language::EQUATION* equation = nullptr;
  const double* covariance = nullptr;   //!< packed, unscaled
  const double* coefficients = nullptr;
  const char* labels = nullptr;
  const estimation::RowSource* rows = nullptr;
  std::int64_t rank = 0;
  std::int64_t ncoef = 0;
  std::int64_t first_residual_series = 0;     //!< 0: none
  std::int64_t first_coefficient_series = 0;  //!< 0: none
  const std::vector<language::SERIES*>* resids = nullptr;  //!< RESIDS elements, or none
  const double* dependent_values = nullptr;  //!< entry-indexed; null: the dependent variable
  const char* method = "";
  bool print = false, tests = false;
};

//! Appends equation i to the report, computes its residuals (entry-indexed, returned) and
//! variance, stores them in the equation and the residual targets, fills the coefficient
//! series and runs the lag-exclusion tests.
std::vector<double> ShowSystemEquation(const interp::SystemDefinition& s, estimation::REGOUT& report,
                                       estimation::RegressionResults& r, const SystemEquationInput& in);

//! The lag-exclusion F (or chi-square) tests of each variable's block of lags.
void ShowLagExclusionTests(const interp::SystemDefinition& s, estimation::REGOUT& report,
                           const estimation::RegressionResults& r, const double* covariance,
                           const double* coefficients, language::SERIES* dependent, double sigma2);

//! "%VARLAGSUMS": I minus the sums of each equation's coefficients on the dependent variables.
void ComputeVarLagSums(const interp::SystemDefinition& s);
//! The coefficients by columns into the RECTANGULAR target (none: nothing).
void StoreSystemCoefficients(const interp::SystemDefinition& s, language::MATRIX* target);

}  // namespace quob::timeseries
