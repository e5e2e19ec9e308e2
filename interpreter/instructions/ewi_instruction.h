// EWI: every element of an array set from an expression of its subscripts.
#pragma once

namespace quob::interp {

//! The EWI handler: reads "array(I[,J]) = expression" and runs the assignment once per
//! element, I (and J) set to the element's row (and column); they get their values back.
void InstrEWI();

}  // namespace quob::interp
