// LDV: normal regression with truncated, censored or interval observations by maximum
// likelihood.
#pragma once

namespace quob::regression {

//! The instruction.
void InstrLDV();
//! Registers the LDV handler with the dispatcher.
void InstallLdvHandler();

}  // namespace quob::regression
