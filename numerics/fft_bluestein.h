// The transform of a long prime (or otherwise awkward) length a by Bluestein's chirp-z
// identity jk = (j^2 + k^2 - (k - j)^2) / 2: a product with a chirp, a circular
// convolution done by power-of-two transforms, and a second product with the chirp.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! Replaces every block of a consecutive elements of (re, im), n a multiple of a, by its
//! forward transform sum over s of x(s) e^(-2 pi i s t / a), in natural order: the same
//! result as FFTPassGeneral, in O(a log a) per block instead of a^2.
void FFTPassBluestein(double* re, double* im, std::int64_t a, std::int64_t n);

}  // namespace quob::numerics
