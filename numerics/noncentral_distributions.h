// Noncentral chi-square and noncentral t distributions.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! P(χ²_df(λ) <= x); the density (when asked for) is the second result.
double ChiSquareNCCDF(double x, std::int64_t df, double lambda, double* density = nullptr);
//! Density of the noncentral chi-square.
double ChiSquareNCDensity(double x, std::int64_t df, double lambda);
//! x with ChiSquareNCCDF(x, df, λ) = p.
double InverseChiSquareNC(double p, std::int64_t df, double lambda);
//! Distribution function of the noncentral t with noncentrality δ.
double TCDFNC(double t, double df, double delta);
//! Density of the noncentral t.
double TDensityNC(double t, double df, double delta);

}  // namespace quob::numerics
