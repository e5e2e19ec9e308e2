// BOXJENK: ARIMA and transfer-function models by least squares or maximum likelihood.
#pragma once

namespace quob::timeseries {

void InstrBOX();
//! Registers the handler with the dispatcher.
void InstallBoxJenkHandler();

}  // namespace quob::timeseries
