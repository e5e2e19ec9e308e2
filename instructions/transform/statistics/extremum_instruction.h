// EXTREMUM: the smallest and largest value of a series over a sample.
#pragma once

namespace quob::transform {

//! Handler of EXTREMUM (key EXT).
void InstrEXT();

}  // namespace quob::transform
