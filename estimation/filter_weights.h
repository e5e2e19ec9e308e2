// Weights of the standard moving-average filters as lag polynomials.
#pragma once
#include <cstdint>
#include <vector>

#include "language/equation_builder.h"

namespace quob::language {
class EQUATION;
}

namespace quob::estimation {

//! An owned lag polynomial: coefficients[i] applies at lag lags[i].
struct FilterWeights {
  std::vector<std::int64_t> lags;
  std::vector<double> coefficients;

  language::LagPolynomial View() const {
    return {lags.data(), coefficients.data(), static_cast<std::int64_t>(lags.size())};
  }
};

//! The m-term Henderson average at lags -((m-1)/2) .. m-1-(m-1)/2; no terms for m < 1.
FilterWeights HendersonWeights(std::int64_t m);

//! The convolution of flat averages of m1 and m2 terms (an even one of the two made odd
//! with half weights at its ends), centred, summing to one; m2 below 1 taken as 1.
FilterWeights CenteredMovingAverage(std::int64_t m1, std::int64_t m2);

//! The mean of the current and m - 1 preceding values (m below 1 taken as 1).
FilterWeights LaggingMovingAverage(std::int64_t m);

//! Spencer's 21-term average for width 21, else the 15-term one.
FilterWeights SpencerWeights(std::int64_t m);

//! The filter of an equation's terms (all on one series; CONSTANT terms skipped; error
//! 802 for another series): on the dependent variable the residual filter 1 - sum b L^k.
//! Without an equation two cards are read, lags (TO ranges allowed) and as many weights,
//! with a lag-0 term of weight 1 in front when every lag is at least 1.
FilterWeights FilterFromEquation(const language::EQUATION* equation);

//! Weights w[0..n-1] at lags 0..n-1, or centred (lag 0 w[0], lags +-k w[k]); with
//! unit_sum divided by their sum.
FilterWeights FilterFromWeights(const double* w, std::int64_t n, bool centred, bool unit_sum);

}  // namespace quob::estimation
