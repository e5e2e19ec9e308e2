// AR1: linear regression with first-order autoregressive errors.
#pragma once

namespace quob::regression {

//! AR1 depvar start end resids coeffs, with the regressor card: estimates, reports, publishes.
void InstrAR1();
//! Registers AR1 with the dispatcher.
void InstallAR1Handler();

}  // namespace quob::regression
