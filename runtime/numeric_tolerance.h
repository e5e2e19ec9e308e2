// The program-wide relative tolerance of kernels, built-ins and distributions.
#pragma once

namespace quob::runtime {

//! 1e-12 until the application object is constructed, which sets 2^-51.
extern double NumericTolerance;

}  // namespace quob::runtime
