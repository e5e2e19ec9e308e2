// DSGE: a MODEL of formulas linearised around its steady state and solved into the
// state-space law of motion X(t) = A X(t-1) + Z + F W(t).
#pragma once

namespace quob::timeseries {

//! Handler of the key DSG.
void InstrDSG();

}  // namespace quob::timeseries
