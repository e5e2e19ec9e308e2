// The observation that enters the basis of a quantile-regression exchange: the weighted
// median of the residual ratios along the leaving row.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::numerics {
class KernelTeam;
}  // namespace quob::numerics

namespace quob::estimation {

//! Room for the ratios of one exchange, kept between exchanges.
struct RatioWorkspace {
  struct Item {
    double ratio;
    double weight;
    std::int64_t index;
  };
  //! The sums of one part of the observations in a bracketed selection.
  struct alignas(64) Part {
    double target = 0.0, total = 0.0, below = 0.0, between = 0.0;
    std::int64_t count = 0;
    bool ordered = true;
  };
  std::vector<Item> items;
  std::vector<std::int64_t> order;
  std::vector<double> ratios;
  std::vector<Part> parts;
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

//! The same observation again. A long row is first bracketed by two pivots drawn from a
//! sample: one pass over the observations, its parts shared out among the team (null: on
//! this thread), sums the weights below the bracket and keeps the ratios inside it, and
//! only those are partitioned; a bracket that misses the median leaves the choice to the
//! selection above, so the choice is still the same.
std::int64_t EnteringObservation(const double* v, const double* residual, std::int64_t n, double tau,
                                 RatioWorkspace& work, numerics::KernelTeam* team);

}  // namespace quob::estimation
