// Least-squares removal of a mean, a linear trend and seasonal means.
#pragma once
#include <cstdint>

#include "language/sample.h"

namespace quob::transform {

//! target = y less its fit on p position dummies ((t - start) mod p) and, with trend, the
//! position t - start, over the included entries with a value; excluded and missing
//! entries are missing. Arrays are indexed by entry.
void RemoveTrendSeasonal(const double* y, double* target, const language::ESample& sample, std::int64_t period,
                         bool trend);

}  // namespace quob::transform
