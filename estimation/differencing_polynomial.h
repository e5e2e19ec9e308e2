// The lag polynomial of ordinary and seasonal differencing.
#pragma once
#include <cstdint>

#include "estimation/filter_weights.h"

namespace quob::estimation {

//! The (d + 1)(sd + 1) product terms of (1 - L)^d (1 - L^span)^sd, ordinary power outer,
//! seasonal inner; terms of equal lag are kept apart.
FilterWeights DifferencingPolynomial(std::int64_t d, std::int64_t sd, std::int64_t span);

}  // namespace quob::estimation
