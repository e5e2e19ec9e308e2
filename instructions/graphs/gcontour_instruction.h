// GCONTOUR: contour lines of a function given on a rectangular grid.
#pragma once

namespace quob::graphinstr {

//! The GCONTOUR handler.
void InstrGCO();

}  // namespace quob::graphinstr
