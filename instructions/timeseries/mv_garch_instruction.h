// GARCH with several dependent series: the multivariate conditional-variance models.
#pragma once
#include <vector>

#include "language/equation.h"
#include "language/series.h"

namespace quob::timeseries {

//! Estimates, reports, publishes and stores a multivariate GARCH model of the series
//! (the current instruction's options; the mean from equation when given).
void RunMultivariateGarch(const std::vector<language::SERIES*>& series, language::EQUATION* equation);

}  // namespace quob::timeseries
