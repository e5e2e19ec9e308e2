// The robust scale and the critical value used by outlier searches (ARIMA
// outliers, seasonal-adjustment extremes).
#pragma once
#include <cstdint>
#include <vector>

#include "language/sample.h"

namespace quob::estimation {

//! Median of the included values of the entry-indexed array over the sample, times
//! 1.4825796886582654 (the normal-consistent scale). With `absolute`, the median of
//! |x|, and `absolute[t]` receives |x(t)| for every entry of the range. `work` is
//! scratch (allocated when null). Missing when no usable value is included.
double SampleMedian(const double* values, const language::ESample& sample,
                    double* absolute = nullptr, std::vector<double>* work = nullptr);

//! Critical value of the largest outlier statistic among n observations.
double OutlierCriticalValue(std::int64_t n);

}  // namespace quob::estimation
