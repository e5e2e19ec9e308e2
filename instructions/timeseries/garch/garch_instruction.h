// GARCH: maximum-likelihood estimation of a conditional-variance model of one series.
#pragma once

namespace quob::timeseries {

//! GARCH(options) start end series: estimates, reports, publishes and stores the series.
void InstrGAR();
//! Registers GARCH with the dispatcher.
void InstallGarchHandler();

}  // namespace quob::timeseries
