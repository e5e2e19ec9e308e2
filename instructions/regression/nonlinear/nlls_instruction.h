// NLLS: nonlinear least squares (or GMM over the instrument list) of a formula's free
// parameters.
#pragma once

namespace quob::regression {

//! NLLS(FRML=f) depvar start end resids coeffs: estimates, reports and publishes.
void InstrNLL();
//! Registers NLLS with the dispatcher.
void InstallNllsHandler();

}  // namespace quob::regression
