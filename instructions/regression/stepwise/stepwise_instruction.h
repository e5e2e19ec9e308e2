// STWISE: stepwise selection of regressors and the regression on the chosen set.
#pragma once

namespace quob::regression {

//! The STWISE instruction.
void InstrSTW();

}  // namespace quob::regression
