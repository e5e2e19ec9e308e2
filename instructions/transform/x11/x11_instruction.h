// X11: seasonal adjustment of a monthly or quarterly series.
#pragma once

namespace quob::transform {

//! Handler of X11 (key X11).
void InstrX11();

}  // namespace quob::transform
