// Safeguarded Newton root finder shared by the inverse distribution functions.
#pragma once

namespace quob::numerics {

//! A function of one point: returns its value and writes its derivative.
using RootFunction = double (*)(double x, double* derivative, const void* user_data);

//! Root of f(x) = target in the bracket [lo, hi] (at most 300 steps); missing when a
//! bound or the target is not finite.
double FindRoot(RootFunction f, double lo, double hi, double target, const void* user_data);

//! From a start value s > 0, widens by factors of 1.1 upwards or 1/1.1 downwards
//! until the target lies between the last two points, then calls FindRoot on them; missing when the start or the
//! target is not finite.
double FindRootFrom(RootFunction f, double start, double target, bool increasing, const void* user_data);

}  // namespace quob::numerics
