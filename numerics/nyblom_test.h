// Significance level of the Nyblom parameter-stability statistic.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! Upper-tail probability of a Nyblom statistic L with k parameters (saddlepoint approximation).
double NyblomTest(double statistic, std::int64_t k);

}  // namespace quob::numerics
