// Count, mean and power moments of one series over an estimation sample.
#pragma once
#include <cstdint>

#include "estimation/least_squares/estimation_sample.h"

namespace quob::estimation {

//! out[0] total weight, out[1] mean, out[j] the j-th (centred or raw) moment for j <= k;
//! returns the number of usable entries.
std::int64_t SeriesMoments(const double* values, const ESample& sample, int k, bool centre, double* out);
//! out = (0, sum of weights, sum of squared weights); returns the number of usable entries.
std::int64_t SeriesWeightSums(const double* values, const ESample& sample, double* out);

}  // namespace quob::estimation
