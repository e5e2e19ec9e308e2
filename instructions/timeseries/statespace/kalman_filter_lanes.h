// Filter passes of several models over one range, run side by side entry by entry.
#pragma once
#include <cstdint>

#include "instructions/timeseries/statespace/kalman_model.h"

namespace quob::timeseries {

//! KalmanFilterPass of each of `lanes` models over the range, the models taking each entry
//! in turn, so that what the entries share is at hand once for all of them; every model's
//! results are bit for bit those of its own pass. before(l, data), when given, is called
//! before each step of model l (its presample, each entry and its finish), so that sources
//! that read state from outside the model can be set to model l's.
void KalmanFilterLanes(KalmanModel* const* models, std::int64_t lanes, const KalmanRange& range,
                       void (*before)(std::int64_t lane, void* data), void* data);

}  // namespace quob::timeseries
