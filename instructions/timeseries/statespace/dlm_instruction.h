// DLM: filtering, smoothing, simulation and control of a state-space model whose system
// matrices are formulas of the entry, with maximum-likelihood estimation of their
// free parameters.
#pragma once

namespace quob::timeseries {

//! The DLM handler (reads the parameter and option blocks of the current instruction).
void InstrDLM();

}  // namespace quob::timeseries
