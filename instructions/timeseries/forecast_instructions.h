// The forecasting instructions: FORECAST, STEPS, SIMULATE, UFORECAST, THEIL, IMPULSE and ERRORS.
#pragma once

namespace quob::timeseries {

void InstrFOR();
void InstrSTE();
void InstrSIM();
void InstrUFO();
void InstrTHE();
void InstrIMP();
void InstrERR();

//! Registers the handlers with the dispatcher.
void InstallForecastHandlers();

}  // namespace quob::timeseries
