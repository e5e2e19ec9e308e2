// A lag polynomial applied to a series.
#pragma once
#include <cstdint>

#include "language/equation_builder.h"
#include "language/sample.h"

namespace quob::estimation {

//! target(t) = sum of coefficient * source(t - lag) for the entries t of the sample
//! (excluded entries and any missing source value give the missing value). With
//! panel_periods > 0 a lag that leaves the entry's individual gives the missing value.
//! Every t - lag must lie inside the source's storage; source and target must differ.
void ApplyLagPolynomial(const double* source, double* target, const language::ESample& sample,
                        const language::LagPolynomial& polynomial, std::int64_t panel_periods);

}  // namespace quob::estimation
