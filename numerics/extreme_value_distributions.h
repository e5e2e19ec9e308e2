// Generalised Pareto and generalised extreme value distributions (shape k, location μ, scale σ).
#pragma once

namespace quob::numerics {

//! Distribution function of the generalised Pareto distribution.
double GPCDF(double x, double k, double mu, double sigma);
//! Log density of the generalised Pareto distribution.
double LogGPDensity(double x, double k, double mu, double sigma);
//! Inverse of GPCDF; NA for p < 0 or p >= 1.
double InverseGP(double p, double k, double mu, double sigma);
//! Distribution function of the generalised extreme value distribution.
double GEVCDF(double x, double k, double mu, double sigma);
//! Log density of the generalised extreme value distribution.
double LogGEVDensity(double x, double k, double mu, double sigma);
//! Inverse of GEVCDF; NA for p <= 0 or p > 1.
double InverseGEV(double p, double k, double mu, double sigma);

}  // namespace quob::numerics
