// Installation of the handlers of the time-series model instructions.
#pragma once

namespace quob::timeseries {

//! Registers every handler of this folder with the dispatcher.
void InstallTimeSeriesHandlers();

}  // namespace quob::timeseries
