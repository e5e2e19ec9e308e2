// The instrument-list, cross-moment and initial-estimate instructions: INSTRUMENTS,
// CMOM, MCOV and INITIAL.
#pragma once

namespace quob::regression {

//! INSTRUMENTS: sets, extends (ADD) or shrinks (DROP) the instrument list; "%NINSTR".
void InstrINS();
//! CMOM: the cross-product matrix of a list of variables into the cross-moment state.
void InstrCMO();
//! MCOV: the long-run covariance of the variables times residuals into the state.
void InstrMCO();
//! INITIAL: preliminary ARMA coefficients of an equation (copied with TRANSFORM).
void InstrINI();
//! Registers the handlers of INSTRUMENTS, CMOM, MCOV and INITIAL with the dispatcher.
void InstallMomentHandlers();

}  // namespace quob::regression
