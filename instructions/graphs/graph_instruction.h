// GRAPH: time-series graphs with overlays, two scales, keys, shading and grids.
#pragma once

namespace quob::graphinstr {

//! GRAPH(options) number column row, with one card per series unless SER gives them.
void InstrGRAPH();

}  // namespace quob::graphinstr
