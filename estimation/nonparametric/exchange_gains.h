// What exchanging each basis row of a quantile-regression tableau would gain.
#pragma once
#include <cstdint>

namespace quob::estimation {

//! gains[b] for the k basis rows of the tableau t (rows of `width`, the first n columns
//! the observations), with the residuals `residual`: one row at a time, element by element.
void ExchangeGainsByRow(const double* t, std::int64_t width, std::int64_t k, const double* residual,
                        std::int64_t n, double tau, double* gains);

//! The same gains, to the last bit, with several rows summed side by side (eight at a
//! time where the processor has AVX2, else four): each row's sums still add their terms
//! in the order of the observations.
void ExchangeGains(const double* t, std::int64_t width, std::int64_t k, const double* residual, std::int64_t n,
                   double tau, double* gains);

}  // namespace quob::estimation
