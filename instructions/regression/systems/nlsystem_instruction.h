// NLSYSTEM: a system of nonlinear formulas by iterated generalised least squares.
#pragma once

namespace quob::regression {

//! NLSYSTEM start end frml1 frml2 ...: estimates, reports and publishes.
void InstrNLS();
//! Registers NLSYSTEM with the dispatcher.
void InstallNlsystemHandler();

}  // namespace quob::regression
