// A lag polynomial applied over a range whose ends lack some of the terms.
#pragma once
#include <cstdint>

#include "language/equation_builder.h"
#include "language/sample.h"

namespace quob::transform {

//! How the missing terms at the ends are treated.
enum EndTreatment : int { kEndZeros = 1, kEndRepeat = 2, kEndRescale = 3, kEndMseReweight = 4 };

//! target(t) for the entries of the sample from the terms whose source entry lies inside
//! the sample's range (and the individual) and is not missing: their sum as weighted
//! (zeros), or with weights moved to the nearest available lags (repeat), rescaled to the
//! full sum (rescale), or refitted under a penalty of tuning (MSE reweight). Excluded entries
//! and entries without any available term are missing. Arrays are indexed by entry.
void ApplyFilterWithEnds(const double* source, double* target, const language::ESample& sample,
                         const language::LagPolynomial& filter, int treatment, double tuning,
                         std::int64_t panel_periods);

}  // namespace quob::transform
