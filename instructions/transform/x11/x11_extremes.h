// Extreme values of the X11 adjustment: graduated weights of the irregular, replacement
// of extreme SI ratios and the repair of trend values of zero or below.
#pragma once
#include <cstdint>
#include <vector>

#include "instructions/transform/x11/x11_filters.h"
#include "instructions/transform/x11/x11_run.h"

namespace quob::transform::x11 {

//! weights over [a, b] from the irregular by five-year spans in two passes (all 1 when
//! the run's graduate flag is off).
void IrregularWeights(const Run& run, const std::vector<double>& irregular, std::vector<double>& weights,
                      std::int64_t a, std::int64_t b);

//! Replaces extreme SI ratios over [a, b] (in run.si) with the preliminary filter's
//! weights; run.replacement receives the replaced values (missing elsewhere).
void ReplaceExtremeRatios(Run& run, SeasonalChoice choice, std::int64_t a, std::int64_t b);

//! The modified value of a trading-day adjusted value x with its irregular, weight,
//! seasonal factor and trend: the irregular keeps only its weighted share.
double ModifiedValue(int mode, double x, double irregular, double weight, double seasonal, double trend);

//! Trend values of zero or below over [a, b] become the mean of the nearest positive ones.
void RepairTrend(std::vector<double>& trend, std::int64_t a, std::int64_t b);

}  // namespace quob::transform::x11
