// Preliminary ARMA coefficients from autocovariances: the shifted Yule-Walker system for
// the AR part, then an iterative fit of the MA part to the filtered autocovariances.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::regression {

//! AR coefficients (one per AR lag) and MA coefficients (one per MA lag, in list order)
//! from the autocovariances g(0..) by lag, which must reach the largest AR lag plus the
//! largest MA lag. An MA part that does not give an invertible polynomial is shortened
//! from its last term. Always true.
bool ArmaInitialEstimates(const std::vector<std::int64_t>& ar_lags, std::vector<double>& ar,
                          const std::vector<std::int64_t>& ma_lags, std::vector<double>& ma,
                          const std::vector<double>& g, std::int64_t iterations);

//! True when every root of 1 + sum c_k z^lag_k (c negated with negate) has modulus 0.99 or more.
bool PolynomialRootCheck(const std::vector<std::int64_t>& lags, const std::vector<double>& coefficients, bool negate);

}  // namespace quob::regression
