// SCATTER: x-y graphs of series pairs or matrix columns, with overlays, lines, bands and
// a function curve.
#pragma once

namespace quob::graphinstr {

//! SCATTER(options) number column row, with one card per pair unless X and Y give the data.
void InstrSCATTER();

}  // namespace quob::graphinstr
