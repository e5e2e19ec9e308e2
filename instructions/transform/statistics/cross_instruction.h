// CROSS: cross-correlations (or cross-covariances) of two series over leads and lags, with
// Ljung-Box Q statistics over symmetric lag windows.
#pragma once

namespace quob::transform {

//! Handler of CROSS (key CRO).
void InstrCRO();

}  // namespace quob::transform
