// The Hodrick-Prescott trend as the smoothed first state of a local linear trend model.
#pragma once
#include "language/sample.h"

namespace quob::timeseries {

//! y(t) = tau(t) + e(t), tau(t) = 2 tau(t-1) - tau(t-2) + u(t), var e / var u = lambda:
//! the fixed-interval smoothed tau over the sample (diffuse presample) into trend; both
//! arrays indexed by entry.
void HodrickPrescottTrend(const double* y, const language::ESample& sample, double lambda, double* trend);

//! Installs it as FILTER's trend function.
void InstallHodrickPrescottTrend();

}  // namespace quob::timeseries
