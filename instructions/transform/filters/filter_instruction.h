// FILTER: moving averages, the Hodrick-Prescott trend and least-squares removal of means,
// trends and seasonals.
#pragma once

namespace quob::transform {

//! Handler of FILTER (key FIL).
void InstrFIL();

}  // namespace quob::transform
