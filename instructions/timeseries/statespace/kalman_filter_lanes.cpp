// Filter passes of several models side by side: each entry is taken by every model in turn
// before the next entry, each model's steps those of its own pass.
#include "instructions/timeseries/statespace/kalman_filter_lanes.h"

#include <vector>

namespace quob::timeseries {

void KalmanFilterLanes(KalmanModel* const* models, std::int64_t lanes, const KalmanRange& range,
                       void (*before)(std::int64_t lane, void* data), void* data) {
  thread_local std::vector<KalmanFilterRun> runs;
  if (runs.size() < static_cast<std::size_t>(lanes)) runs.resize(static_cast<std::size_t>(lanes));
  const auto enter = [&](std::int64_t l) {
    if (before != nullptr) before(l, data);
  };
  for (std::int64_t l = 0; l < lanes; ++l) {
    enter(l);
    KalmanFilterBegin(*models[l], range, runs[static_cast<std::size_t>(l)]);
  }
  for (std::int64_t t = range.first; t <= range.last; ++t)
    for (std::int64_t l = 0; l < lanes; ++l) {
      enter(l);
      KalmanFilterEntry(*models[l], range, runs[static_cast<std::size_t>(l)], t);
    }
  for (std::int64_t l = 0; l < lanes; ++l) {
    enter(l);
    KalmanFilterFinish(*models[l]);
  }
}

}  // namespace quob::timeseries
