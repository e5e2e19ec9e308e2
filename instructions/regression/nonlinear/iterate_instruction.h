// ITERATE: least squares of an equation, by Gauss-Newton when it has moving-average terms.
#pragma once

namespace quob::regression {

//! ITERATE equation start end resids coeffs: estimates, reports, updates the equation.
void InstrITE();
//! Registers ITERATE with the dispatcher.
void InstallIterateHandler();

}  // namespace quob::regression
