// The fitted BOXJENK model written as equations: the whole model for DEFINE (and for
// FORECAST), and its mean part for MEA.
#pragma once
#include <cstdint>
#include <vector>

#include "instructions/timeseries/arima/boxjenk_run.h"
#include "language/equation.h"

namespace quob::timeseries {

struct BoxJenkEquations {
  const BoxJenkRun& run;
  language::SERIES* dependent;
  const double* coefficients;  //!< the reported vector (regression items first in GLS mode)
  std::int64_t count;
  double mean;                 //!< the subtracted sample mean (DEMEAN)
  bool demean;
  bool inputs_differenced;
  const std::vector<const language::SERIES*>& input_series;
  double variance;
};

//! Builds the model's equation into target (a temporary one when null); with a target,
//! its residuals (entry-indexed over the sample) and variance are set.
void DefineBoxJenkEquation(const BoxJenkEquations& e, language::EQUATION* target, const double* residuals);
//! The intercept and the input numerator terms, as plain terms, into target.
void DefineBoxJenkMean(const BoxJenkEquations& e, language::EQUATION* target);

}  // namespace quob::timeseries
