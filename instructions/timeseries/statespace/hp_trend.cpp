// Hodrick-Prescott trend through the Kalman smoother: two states (tau(t), tau(t-1)),
// transition rows (2, -1) and (1, 0), loading (1, 0), concentrated variance.
#include "instructions/timeseries/statespace/hp_trend.h"

#include <vector>

#include "instructions/timeseries/statespace/kalman_model.h"
#include "instructions/transform/filters/hp_trend_hook.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {

// Computes the trend as the first smoothed state of a two-state model and writes it to trend from
// start to end, leaving other entries untouched. Excluded entries enter as missing observations
// but still receive a trend value. An empty range returns at once.
void HodrickPrescottTrend(const double* y, const language::ESample& s, double lambda, double* trend) {
  if (s.end < s.start) return;
  static const double kTransition[] = {2.0, 1.0, -1.0, 0.0};  // column-major
  static const double kLoading[] = {1.0, 0.0};
  static const double kShock[] = {1.0};
  const std::int64_t count = s.end - s.start + 1;
  // Observations with excluded entries made missing, indexed by entry.
  std::vector<double> data(static_cast<std::size_t>(count));
  for (std::int64_t t = s.start; t <= s.end; ++t)
    data[static_cast<std::size_t>(t - s.start)] = s.Included(t) ? y[t] : runtime::MissingValue();
  std::vector<double> states(static_cast<std::size_t>(2 * count));
  double measurement = lambda;
  KalmanModel km;
  km.Init(2, 0, 1, 1);
  km.A = {FixedArray, const_cast<double*>(kTransition)};
  km.C = {FixedArray, const_cast<double*>(kLoading)};
  km.F = {FixedArray, const_cast<double*>(kLoading)};
  km.SW = {FixedArray, const_cast<double*>(kShock)};
  // With the trend shock's variance fixed at 1, lambda is the ratio of the two variances, so a
  // larger value gives a smoother trend.
  km.SV = {FixedArray, &measurement};
  // The base is shifted back by start, so that indexing by entry t lands on data[t - start].
  km.Y = {SeriesValueOrNone, data.data() - s.start};
  EntryBlock block{s.start, 2, states.data()};
  km.states = {EntryBlockDestination, &block};
  km.presample = kPresampleDiffuse;
  km.variance_mode = kVarianceConcentrated;
  km.pass_kind = kPassSmoother;
  km.first_counted = s.start;
  KalmanSmootherPass(km, {s.start, s.end, nullptr});
  // Each entry holds two states, tau(t) first: with start 5, entry 7 is read from states[4].
  for (std::int64_t t = s.start; t <= s.end; ++t) trend[t] = states[static_cast<std::size_t>(2 * (t - s.start))];
}

void InstallHodrickPrescottTrend() { transform::InstalledHpTrend() = &HodrickPrescottTrend; }

}  // namespace quob::timeseries
