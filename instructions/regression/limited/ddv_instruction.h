// DDV: discrete dependent variables by maximum likelihood: two-outcome, ordered,
// multinomial and conditional logit models and the Poisson count model.
#pragma once

namespace quob::regression {

//! The instruction.
void InstrDDV();
//! Registers the DDV handler with the dispatcher.
void InstallDdvHandler();

}  // namespace quob::regression
