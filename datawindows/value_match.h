// The one test by which the series lists and the series editor find a value.
#pragma once

namespace quob::datawindows {

//! x matches v when |x - v| <= |v| * 1e-12; a missing x never matches, and v = 0 matches
//! only an exact zero.
bool ValueMatches(double x, double v);

}  // namespace quob::datawindows
