// GARCH with several dependent series: the multivariate conditional-variance models.
#pragma once
#include <vector>

#include "language/equation.h"
#include "language/model.h"
#include "language/series.h"

namespace quob::timeseries {

//! Estimates, reports, publishes and stores a multivariate GARCH model of the series
//! (the current instruction's options; the mean from equation, shared, or from each member
//! of mean_model, when given).
void RunMultivariateGarch(const std::vector<language::SERIES*>& series, language::EQUATION* equation,
                          language::MODEL* mean_model);

}  // namespace quob::timeseries
