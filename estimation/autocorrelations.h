// Sample autocorrelations of a series by the Yule-Walker route, with the partial and
// inverse autocorrelations taken from them.
#pragma once
#include <cstdint>

#include "language/sample.h"

namespace quob::estimation {

//! Autocorrelations acf[0..k] of the values over first..last (excluded and missing entries
//! count as zero deviations but keep their place in time; one divisor for every lag). With
//! centre the mean of the usable values is taken off. pacf and iacf (k + 1 each) are
//! optional. With covariance acf holds autocovariances; otherwise acf[0] holds the variance.
//! False (acf = 1, 0, ...; pacf and iacf untouched) when the variance is zero.
bool ComputeAutocorrelations(const double* values, const language::ESample& sample, std::int64_t k, bool centre,
                             double* acf, double* pacf, double* iacf, bool covariance, std::int64_t* used);

//! Partial autocorrelations pacf[0..k] from the correlations acf[0..k] (acf[0] taken as 1).
void PartialAutocorrelations(const double* acf, std::int64_t k, double* pacf);

//! Inverse autocorrelations iacf[0..k] from the correlations acf[0..k] through the
//! Yule-Walker AR(k) fit; with covariance scaled by the variance, else iacf[0] = 1.
void InverseAutocorrelations(const double* acf, std::int64_t k, double* iacf, bool covariance, double variance);

//! Usable-value mean (centre) or 0, and the deviations e(t) over first..last into dev
//! (zero for excluded and missing entries); returns the number of usable entries.
std::int64_t SeriesDeviations(const double* values, const language::ESample& sample, bool centre, double* dev,
                              double* mean);

}  // namespace quob::estimation
