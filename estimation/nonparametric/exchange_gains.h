// What exchanging each basis row of a quantile-regression tableau would gain.
#pragma once
#include <cstdint>

namespace quob::estimation {

//! The running sums of one row's gain: the weights of the ratios above zero (p) and below
//! it (m), and those of the observations on the fit (a, b); all start at +0.
struct GainSums {
  double p = 0.0, m = 0.0, a = 0.0, b = 0.0;
};

//! The gain of a row from its sums.
double GainOf(const GainSums& sums);

//! Adds the terms of observations [from, to) of `count` rows to their sums, each row's in
//! the order of the observations, several rows side by side as ExchangeGains does; the sums
//! of a row taken in pieces, one after the other, are those of the whole row to the last bit.
void AccumulateGains(const double* const* rows, std::int64_t count, const double* residual, std::int64_t from,
                     std::int64_t to, double tau, GainSums* sums);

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
