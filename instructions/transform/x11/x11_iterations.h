// The B, C and D iterations of the X11 adjustment and its final D stage.
#pragma once

#include "instructions/transform/x11/x11_regression.h"
#include "instructions/transform/x11/x11_run.h"

namespace quob::transform::x11 {

//! Runs the three iterations on the prepared run record: B1 from A1 and the prior
//! factors, then trend, SI ratios, seasonal factors, extremes and the regression, and
//! the final tables D8 to D16 (seasonal, seasonally adjusted, trend-cycle, combined factors).
void RunIterations(Run& run, Regression& regression);

}  // namespace quob::transform::x11
