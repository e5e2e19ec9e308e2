// DENSITY: kernel density estimates and histograms of a series' values on a grid.
#pragma once

namespace quob::transform {

//! Handler of DENSITY (key DEN).
void InstrDEN();

}  // namespace quob::transform
