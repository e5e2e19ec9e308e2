// FFT and IFT, the finite Fourier transform of a stretch of a complex series and its
// inverse, and TRFUNC, the frequency response of an equation's lag polynomial.
#pragma once

namespace quob::transform {

void InstrFFT();  //!< FFT and IFT
void InstrTRF();  //!< TRFUNC

}  // namespace quob::transform
