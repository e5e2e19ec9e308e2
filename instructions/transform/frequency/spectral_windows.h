// WIN smooths a complex series with a spectral window ("%EDF", "%EBW"), TAPER multiplies
// the ends of a series by a taper ("%KAPPA", "%SCALETAP"), CMA builds a seasonal mask.
#pragma once
#include <cstdint>

namespace quob::transform {

//! Window shapes, in the order of the TYP choice.
enum class WindowShape { kFlat = 1, kTent = 2, kQuadratic = 3, kTriangle = 4 };

//! Weight of ordinate i (|i| <= m) of a window of half-width m: flat 1; tent and
//! triangle 1 - |i|/m; quadratic 1 - (i/m)^2; 1 at the centre when m = 0.
double WindowWeight(WindowShape shape, std::int64_t i, std::int64_t m);

void InstrWIN();  //!< WIN
void InstrTAP();  //!< TAPER
void InstrCMA();  //!< CMA

}  // namespace quob::transform
