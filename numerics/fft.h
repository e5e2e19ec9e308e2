// Discrete Fourier transform of any length: mixed radix 5, 4, 3, 2 with a direct pass
// for a small remaining factor (Bluestein's convolution for a large one), and direct
// evaluation of chosen frequencies.
#pragma once
#include <cstdint>

#include "numerics/complex_kernels.h"

namespace quob::numerics {

//! out(k) = sum over j of (re + i im)(j) e^(-2 pi i jk/N), natural order, no
//! 1/N factor; re and im are destroyed.
void FFTMixedRadix(double* re, double* im, Complex* out, std::int64_t n);

//! out(k), k = 0..m-1, = sum over j of conj(x(j)) e^(-2 pi i jk/N) by direct
//! summation (the forward transform for real input).
void DirectFourier(const double* re, const double* im, Complex* out, std::int64_t n,
                   std::int64_t m);

//! One decimation-in-frequency pass of radix 3, 4 or 5 over sub-sequences of
//! length span (span a multiple of the radix).
void FFTPassRadix3(double* re, double* im, std::int64_t span, std::int64_t n);
void FFTPassRadix4(double* re, double* im, std::int64_t span, std::int64_t n);  //!< radix 4
void FFTPassRadix5(double* re, double* im, std::int64_t span, std::int64_t n);  //!< radix 5

//! Direct transform of every block of a elements; table holds 4a doubles.
void FFTPassGeneral(double* re, double* im, double* table, std::int64_t a, std::int64_t n);

}  // namespace quob::numerics
