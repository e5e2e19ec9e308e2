// FMATRIX: a filter or differencing polynomial written into the rows of a matrix.
#pragma once

namespace quob::transform {

//! Handler of FMATRIX (key FMA).
void InstrFMA();

}  // namespace quob::transform
