// The companion filter run for several coefficient vectors side by side in one pass over
// the data, as the forward-difference derivatives of the exact likelihood need them.
#pragma once
#include <cstdint>
#include <vector>

#include "instructions/timeseries/arima/arima_model.h"

namespace quob::timeseries {

//! One coefficient vector's filter: its noise series, variance cells and state, and the
//! entry-indexed array its standardized innovations go to.
struct ArimaLane {
  std::vector<double> z;                          //!< the noise series over start..end
  std::vector<double> cells, next, noise, products;  //!< variances by diagonals
  std::vector<double> ar_row;                     //!< a_0..a_r
  std::vector<std::int64_t> lags;                 //!< the AR lags with a coefficient
  std::vector<double> x, xp, gain, previous, column, last_row;
  double* out = nullptr;
  double f = 1.0, log_f = 0.0, inv_sqrt_f = 1.0, ssr = 0.0, logdet = 0.0;
  std::int64_t count = 0, settled_at = 0;
  bool settled = false;
};

//! Takes the model's state space and noise series as they stand (after ArmaStateSpace
//! and NoiseSeries) into lane, its innovations to go to out[start..end].
void PrepareLane(const ArimaModel& m, ArimaLane& lane, double* out);
//! The companion filter of every lane in one pass over start..end: out gets v/sqrt(f),
//! and the lane its sums, each the same bit for bit as a pass of its own; false when a
//! lane's prediction variance fails.
bool CompanionLanes(const ArimaModel& m, std::vector<ArimaLane>& lanes);

}  // namespace quob::timeseries
