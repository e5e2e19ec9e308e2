// CORRELATE: autocorrelations, partial and inverse autocorrelations, their standard
// errors and Ljung-Box Q statistics of one series.
#pragma once

namespace quob::transform {

//! Handler of CORRELATE (key COR).
void InstrCOR();

}  // namespace quob::transform
