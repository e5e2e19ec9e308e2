// Autocorrelations implied by an AR fit by Burg's method.
#pragma once
#include <cstdint>

#include "language/sample.h"

namespace quob::estimation {

//! The arguments of ComputeAutocorrelations: pacf[j] are the Burg reflection coefficients
//! and acf[j] the autocorrelations of the fitted AR(k). Warning 1407 and false when the
//! series is (numerically) constant; false when the fit is exact.
bool BurgAutocorrelations(const double* values, const language::ESample& sample, std::int64_t k, bool centre,
                          double* acf, double* pacf, double* iacf, bool covariance, std::int64_t* used);

}  // namespace quob::estimation
