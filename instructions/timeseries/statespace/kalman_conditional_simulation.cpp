/*
 * Draws states, and disturbances where asked for, conditional on the data. The first smoother pass
 * puts the smoothed values into the caller's destinations, a simulated sample is then smoothed the
 * same way, and simulated minus smoothed is added to the first result. The model's sources and
 * destinations are redirected to local buffers on the way and put back at the end.
 */
#include <vector>

#include "instructions/timeseries/statespace/kalman_model.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {

namespace {
// A per-entry buffer of `per` elements over the range, missing until written.
struct Buffer {
  // The block points into this vector, so it must be declared first and neither resized nor copied
  // away from its block.
  std::vector<double> values;
  EntryBlock block;
  Buffer(const KalmanRange& range, std::int64_t per)
      : values(static_cast<std::size_t>((range.last - range.first + 1) * per), runtime::MissingValue()),
        block{range.first, per, values.data()} {}
  KalmanDestination Destination() { return {EntryBlockDestination, &block}; }
  const double* At(std::int64_t t) const { return values.data() + (t - block.first) * block.elements; }
};

void AddDifference(double* out, const double* plus, const double* hat, std::int64_t count) {
  if (out == nullptr) return;
  // An element missing on either side keeps its smoothed value and gets no draw.
  for (std::int64_t i = 0; i < count; ++i)
    if (runtime::IsValidValue(out[i]) && runtime::IsValidValue(plus[i]) && runtime::IsValidValue(hat[i]))
      out[i] += plus[i] - hat[i];
}
}  // namespace

void KalmanConditionalSimulate(KalmanModel& km, const KalmanRange& range) {
  const KalmanDestination states = km.states, what = km.WHAT, vhat = km.VHAT, yhat = km.YHAT;
  const KalmanSource y = km.Y;
  KalmanSmootherPass(km, range);
  // Kept from the pass over the real data, since the passes below overwrite both.
  const double function_value = km.function_value;
  const int failure = km.failure;
  const std::int64_t kk = km.F.IsSet() ? km.k : km.n;

  Buffer xplus(range, km.n), yplus(range, km.p), wplus(range, kk), vplus(range, km.p);
  km.states = xplus.Destination();
  km.YHAT = yplus.Destination();
  km.WHAT = what.IsSet() ? wplus.Destination() : KalmanDestination{};
  km.VHAT = vhat.IsSet() ? vplus.Destination() : KalmanDestination{};
  km.pass_kind = kPassConditional;
  km.Simulate(range);

  Buffer xhat(range, km.n), what2(range, kk), vhat2(range, km.p);
  km.Y = {EntryBlockAddress, &yplus.block};
  // Cleared so that the second smoother pass does not write its predictions over the simulated
  // observations it is reading.
  km.YHAT = {};
  km.states = xhat.Destination();
  km.WHAT = what.IsSet() ? what2.Destination() : KalmanDestination{};
  km.VHAT = vhat.IsSet() ? vhat2.Destination() : KalmanDestination{};
  KalmanSmootherPass(km, range);

  for (std::int64_t t = range.first; t <= range.last; ++t) {
    AddDifference(states.At(t), xplus.At(t), xhat.At(t), km.n);
    if (what.IsSet()) AddDifference(what.At(t), wplus.At(t), what2.At(t), kk);
    if (vhat.IsSet()) AddDifference(vhat.At(t), vplus.At(t), vhat2.At(t), km.p);
  }
  km.states = states;
  km.WHAT = what;
  km.VHAT = vhat;
  km.YHAT = yhat;
  km.Y = y;
  km.function_value = function_value;
  km.failure = failure;
  km.pass_kind = kPassConditional;
}

}  // namespace quob::timeseries
