// BOOT: random entry maps for resampling.
#pragma once

namespace quob::transform {

//! Handler of BOOT (key BOO).
void InstrBOO();

}  // namespace quob::transform
