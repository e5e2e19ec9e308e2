// Fractional differencing through the discrete Fourier transform.
#pragma once
#include "language/sample.h"

namespace quob::estimation {

//! target = (1 - L)^d source over the sample, by the transfer function on a circular
//! extension of at least twice the length padded with fill (also put in place of
//! excluded entries). A missing source value enters the transform as fill and its own
//! target entry becomes missing.
void FractionalDifference(const double* source, double* target, const language::ESample& sample, double d,
                          double fill);

}  // namespace quob::estimation
