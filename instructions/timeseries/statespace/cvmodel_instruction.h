// CVMODEL: structural models of a covariance matrix.
#pragma once

namespace quob::timeseries {

void InstrCVM();

}  // namespace quob::timeseries
