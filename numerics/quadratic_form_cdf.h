// Distribution function of a quadratic form in standard normal variables by
// numerical inversion of its characteristic function (Imhof's method).
#pragma once
#include <cstdint>

namespace quob::numerics {

//! P(z'Sz <= x), S packed symmetric n, z standard normal; missing when the
//! eigenvalues of S do not converge.
double QuadFormCDF(const double* s, std::int64_t n, double x);
//! P(sum of lambda(j) z(j)^2 <= x).
double QuadFormCDFEigen(const double* lambda, std::int64_t n, double x);
//! 0.5 - (1/pi) times the integral of the integrand over [0, upper] (Simpson panels);
//! missing when x, upper or an eigenvalue is not finite.
double ImhofIntegral(double x, double upper, const double* lambda, std::int64_t n);
//! sin(theta(u)) / (u rho(u)); its limit at u = 0.
double ImhofIntegrand(double u, const double* lambda, std::int64_t n, double x);

}  // namespace quob::numerics
