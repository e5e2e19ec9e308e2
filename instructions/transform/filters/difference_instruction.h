// DIFFERENCE: ordinary, seasonal and fractional differences of a series, optionally
// centred or standardised.
#pragma once

namespace quob::transform {

//! Handler of DIFFERENCE (key DIF).
void InstrDIF();

}  // namespace quob::transform
