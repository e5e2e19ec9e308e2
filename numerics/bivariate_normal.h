// Distribution function of the standard bivariate normal.
#pragma once

namespace quob::numerics {

//! P(X <= a, Y <= b) for standard normals with correlation ρ; NA for |ρ| > 1.
double BivariateNormalCDF(double a, double b, double rho);

}  // namespace quob::numerics
