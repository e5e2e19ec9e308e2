// ENC: series made as fixed linear combinations of lagged regressors, with the record of
// the combination that LINREG's UNRAVEL reads.
#pragma once

namespace quob::transform {

//! Handler of ENC.
void InstrENC();
//! Makes the encoding records readable by the estimation layer.
void InstallEncodingLookup();

}  // namespace quob::transform
