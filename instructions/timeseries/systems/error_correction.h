// Error-correction systems: the composite regressors of a VAR in levels written in
// error-correction form (lagged differences, plain regressors and the error-correction
// terms at the previous entry), the differenced dependent variables and the results.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/estimation_sample.h"
#include "estimation/least_squares/row_source.h"

namespace quob::interp {
struct SystemDefinition;
}
namespace quob::language {
class EQUATION;
class MODEL;
class SERIES;
}  // namespace quob::language

namespace quob::timeseries {

//! One regressor of the error-correction form.
struct CompositeRegressor {
  int kind = 3;  //!< 1 difference, 2 error-correction term, 3 plain
  const language::SERIES* series = nullptr;  //!< kinds 1 and 3 (null: the constant)
  std::int64_t lag = 0;
  std::vector<double> coefficients;           //!< kind 2
  std::vector<const language::SERIES*> term_series;
  std::vector<std::int64_t> term_lags;
};

//! The value of a composite regressor at entry t (missing when a value is missing).
double ECTermElement(const CompositeRegressor& c, std::int64_t t);

//! The design of an error-correction system over a sample.
struct ErrorCorrectionDesign {
  std::int64_t b = 0, n = 0, r = 0, L = 0;
  std::vector<CompositeRegressor> regressors;
  std::vector<char> labels;                 //!< kLabelSize per regressor
  std::vector<double> beta;                 //!< n x r, column-major
  std::vector<std::vector<double>> values;  //!< per regressor, entry-indexed
  estimation::ColumnRows rows;
};

//! A working system definition of a MODEL's member equations (error 1114 for a member that
//! is not an equation), with its error-correction terms when it carries them.
interp::SystemDefinition SystemOfModel(language::MODEL* model);

//! The rewritten error-correction equations of the working copy (in the system's variables).
std::vector<language::EQUATION*> SubstitutedErrorCorrection(const interp::SystemDefinition& s);

//! Builds the composite regressors, labels and beta from the first equation's regressors
//! and the rewritten error-correction equations, with their values over the sample.
void BuildErrorCorrectionDesign(ErrorCorrectionDesign& d, const interp::SystemDefinition& s,
                                const std::vector<language::EQUATION*>& rewritten, const estimation::ESample& e);

//! First differences of the series over the sample (missing where excluded or missing).
std::vector<double> DifferencedValues(const language::SERIES* y, const estimation::ESample& e);

//! "%VECMPI", "%VECMALPHA" and "%VARLAGSUMS" from the equations' coefficients (n x b,
//! equation j's b coefficients at j * b).
void PublishErrorCorrectionResults(const ErrorCorrectionDesign& d, const std::vector<double>& coefficients);

}  // namespace quob::timeseries
