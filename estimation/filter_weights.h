// Weights of the standard moving-average filters as lag polynomials.
#pragma once
#include <cstdint>
#include <vector>

#include "language/equation_builder.h"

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

}  // namespace quob::estimation
