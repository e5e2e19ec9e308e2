// The forecasting instructions: FORECAST, STEPS, SIMULATE, UFORECAST and THEIL.
#pragma once

namespace quob::timeseries {

void InstrFOR();
void InstrSTE();
void InstrSIM();
void InstrUFO();
void InstrTHE();

//! Registers the handlers with the dispatcher.
void InstallForecastHandlers();

}  // namespace quob::timeseries
