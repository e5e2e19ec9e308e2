// VCV and RATIO: covariance matrices of lists of series and the likelihood-ratio test
// between two of them.
#pragma once

namespace quob::transform {

//! Handler of VCV.
void InstrVCV();
//! Handler of RATIO (key RAT).
void InstrRATIO();

}  // namespace quob::transform
