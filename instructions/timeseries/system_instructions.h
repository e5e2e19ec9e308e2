// The instructions that work on a system of equations: END(SYSTEM), which builds the
// system's equations, and ESTIMATE, which estimates them by least squares.
#pragma once

namespace quob::timeseries {

void InstrENDSYS();
void InstrEST();

}  // namespace quob::timeseries
