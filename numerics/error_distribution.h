// The unit-variance generalised error distribution (GED).
#pragma once

namespace quob::numerics {

//! Distribution function of the GED with shape c; the density is the second result.
double GEDCDF(double x, double c, double* density = nullptr);
//! Inverse of GEDCDF; 0 for p = 0.5, NA for p <= 0, p >= 1 or c <= 0.
double InverseGED(double p, double c);

}  // namespace quob::numerics
