// The instructions that work on a system of equations: END(SYSTEM), which builds the
// system's equations; ESTIMATE, which estimates them by least squares, by mixed estimation
// or as an error-correction system; SPECIFY and KFSET inside the definition, and KALMAN,
// which updates the estimates entry by entry.
#pragma once

namespace quob::timeseries {

void InstrENDSYS();
void InstrEST();
void InstrSPE();
void InstrKFS();
void InstrKAL();

}  // namespace quob::timeseries
