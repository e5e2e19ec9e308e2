// The normal distribution function, its tail, inverse and Mills ratio.
#pragma once

namespace quob::numerics {

//! Φ(x); the tail output (when given) receives the one-sided tail beyond |x|.
double NormalCDF(double x, double* tail = nullptr);
//! Φ(x) for |x| > 5 by the asymptotic series; outputs the tail and φ(|x|)/tail.
double NormalTail(double x, double* tail = nullptr, double* ratio = nullptr);
//! Start value of the normal inverse for q >= 0.5 (rational approximation).
double InverseNormalApprox(double q);
//! Φ⁻¹(p); NA for p <= 1e-16 or p >= 1.
double InverseNormal(double p);
//! Two-tailed critical value −Φ⁻¹(p/2); NA for p <= 0 or p >= 1.
double InverseZTest(double p);
//! λ = φ(x)/Φ(x) and λ′ = −(λ + x)·λ; returns λ′ when asked for, else Φ(x).
double MillsRatio(double x, double* lambda = nullptr, double* dlambda = nullptr);

}  // namespace quob::numerics
