// Multivariate normal, t and GED log densities and the system log likelihoods.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! q = x′S⁻¹x and ln|S| for the packed S (factored in place); false when S is not positive definite.
bool NormalQuadForm(double* s, const double* x, std::int64_t n, double* q, double* log_det);
//! Multivariate normal log density; S (packed) is factored in place. NA when S is not positive definite.
double LogNormalDensity(double* s, const double* x, std::int64_t n);
//! Multivariate t log density: S the covariance for ν >= 0, the scale matrix for ν < 0 (|ν| degrees).
double LogTDensity(double* s, const double* x, std::int64_t n, double nu);
//! Multivariate generalised error log density with shape c.
double LogGEDDensity(double* s, const double* x, std::int64_t n, double c);
//! −n·T·ln√(2π) − (T/2)·(ln|S| + tr(S⁻¹C)); S is inverted in place. NA when S is singular.
double LogDensityCV(double* s, const double* c, std::int64_t n, double t);
//! −n·T·ln√(2π) − (T/2)·(n + ln|S|); S is factored in place. NA when S is not positive definite.
double LogConcDensity(double* s, std::int64_t n, double t);

}  // namespace quob::numerics
