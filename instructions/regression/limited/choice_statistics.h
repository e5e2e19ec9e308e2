// Fit statistics of the discrete-choice models: the likelihood-ratio test against the
// model of category shares, and the fit measures of the Poisson count model.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/estimation_report.h"
#include "instructions/regression/limited/limited_dep_frame.h"

namespace quob::regression {

//! One row per distinct outcome value: the value, its category code and its weighted count.
struct OutcomeValue {
  double value = 0;
  std::int64_t code = 0;
  double count = 0;
};
using OutcomeValueTable = std::vector<OutcomeValue>;

//! The log-likelihood lines, the base model's lines when there are categories, and
//! "%RSQUARED", "%CDSTAT", "%SIGNIF" and "%NDFTEST".
void ChoiceStatistics(estimation::REGOUT& report, estimation::RegressionResults& r, const OutcomeValueTable& table,
                      std::int64_t categories, bool no_constant);
//! The count model's fit lines; the results' log likelihood becomes the full one (with log y!).
void PoissonStatistics(estimation::REGOUT& report, estimation::RegressionResults& r, LimitedDepModel& m);

}  // namespace quob::regression
