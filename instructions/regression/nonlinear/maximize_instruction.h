// MAXIMIZE: maximum of the sum of a formula's contributions over a parameter set.
#pragma once

namespace quob::regression {

//! MAXIMIZE frml start end contributions: estimates, reports and publishes.
void InstrMAX();
//! Registers MAXIMIZE with the dispatcher.
void InstallMaximizeHandler();

}  // namespace quob::regression
