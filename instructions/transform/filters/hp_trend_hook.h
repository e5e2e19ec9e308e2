// The Hodrick-Prescott trend that FILTER asks of the state-space smoother, reached through
// a function installed at start-up by the time-series models.
#pragma once
#include "language/sample.h"

namespace quob::transform {

//! Writes the smoothed trend of y over the sample into trend (both indexed by entry);
//! excluded and missing entries carry no observation.
using HpTrendFunction = void (*)(const double* y, const language::ESample& sample, double lambda, double* trend);

//! The installed function (null when none is installed).
HpTrendFunction& InstalledHpTrend();

}  // namespace quob::transform
