// The forecasting instructions: FORECAST, STEPS, SIMULATE, UFORECAST, THEIL, IMPULSE, ERRORS
// and HISTORY.
#pragma once

namespace quob::timeseries {

void InstrFOR();
void InstrSTE();
void InstrSIM();
void InstrUFO();
void InstrTHE();
void InstrIMP();
void InstrERR();
void InstrHIS();

//! Registers the handlers with the dispatcher.
void InstallForecastHandlers();

}  // namespace quob::timeseries
