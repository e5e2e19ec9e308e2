// The system set-up instructions the dispatcher carries out itself: MODIFY, SYSTEM,
// VARIABLES, LAGS, DET, TVARYING and ECT, which fill the system definition record.
#pragma once

namespace quob::interp {

void InstrMODIFY();
void InstrSYSTEM();
void InstrVARIABLES();
void InstrLAGS();
void InstrDET();
void InstrTVARYING();
void InstrECT();

}  // namespace quob::interp
