// Preliminary ARMA coefficients from autocovariances: the shifted Yule-Walker system for
// the AR part, then an iterative fit of the MA part to the filtered autocovariances.
#pragma once
#include <cstdint>

#include "estimation/filter_weights.h"

namespace quob::estimation {

//! Writes the coefficients of the AR and MA polynomials (their lags as given, MA in list
//! order) from the autocovariances g[0..count-1] by lag (0 beyond). An MA part that does not
//! give an invertible polynomial is shortened from its last term. Always true.
bool ArmaInitialEstimates(FilterWeights& ar, FilterWeights& ma, const double* g, std::int64_t count,
                          std::int64_t iterations);

}  // namespace quob::estimation
