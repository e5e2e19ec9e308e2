// SWEEP: multivariate least squares of a set of targets on common regressors, within
// groups of observations or over the whole sample, with the group results combined.
#pragma once

namespace quob::regression {

//! The SWEEP instruction.
void InstrSWE();

}  // namespace quob::regression
