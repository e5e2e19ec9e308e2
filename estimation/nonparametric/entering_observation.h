// The observation that enters the basis of a quantile-regression exchange: the weighted
// median of the residual ratios along the leaving row.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::estimation {

//! Room for the ratios of one exchange, kept between exchanges.
struct RatioWorkspace {
  struct Item {
    double ratio;
    double weight;
    std::int64_t index;
  };
  std::vector<Item> items;
  std::vector<std::int64_t> order;
  std::vector<double> ratios;
};

//! Orders the ratios residual[j] / v[j] (0 where v[j] is 0) increasingly, ties by j, and
//! walks that order until the weights of |v| passed reach the median weight; returns the
//! observation reached there, or the last in that order when none is.
std::int64_t EnteringObservationBySort(const double* v, const double* residual, std::int64_t n, double tau,
                                       RatioWorkspace& work);

//! The same observation found by partitioning around pivots, without ordering all the
//! ratios; falls back to EnteringObservationBySort when the weights passed come within
//! the rounding of the walk of the median weight, so the choice is always the same.
std::int64_t EnteringObservation(const double* v, const double* residual, std::int64_t n, double tau,
                                 RatioWorkspace& work);

}  // namespace quob::estimation
