// The Ljung-Box portmanteau statistic.
#pragma once
#include <cstdint>

namespace quob::estimation {

//! Q = T (T + 2) sum over lags first..last of r[l]^2 / (T - |l|), r indexed by lag
//! (negative lags allowed). *significance: the chi-squared upper tail with
//! (last - first + 1 - correction) degrees of freedom, 0 when they are not positive.
//! Both missing when last >= T.
double LjungBoxQ(const double* r, std::int64_t first, std::int64_t last, std::int64_t observations,
                 std::int64_t correction, double* significance);

}  // namespace quob::estimation
