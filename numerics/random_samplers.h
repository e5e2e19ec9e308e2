// Random samplers built on the process-wide uniform generator; each sets DrawLogKernel.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! n standard normal values; DrawLogKernel = Σ −z²/2.
void RandomNormals(double* out, std::int64_t n);
//! n Gamma(a, 1) values; DrawLogKernel = Σ ((a − 1)·ln x − x).
void RandomGammas(double* out, std::int64_t n, double a);
//! n Beta(a, b) values; DrawLogKernel = Σ ((a − 1)·ln x + (b − 1)·ln(1 − x)).
void RandomBetas(double* out, std::int64_t n, double a, double b);
//! One Dirichlet(α) vector of n components; returns ln(Σg)·Σ(α_i − 1).
double RandomDirichlet(double* out, const double* alpha, std::int64_t n);
//! One n-vector of the multivariate t with ν degrees of freedom (normals sharing one scale).
void RandomTs(double* out, std::int64_t n, double nu);
//! One Wishart(ν, I) matrix in packed lower storage; ln|W| into log_det when given.
void RandomWishart(double* out, std::int64_t n, double nu, double* log_det = nullptr);
//! n draws of N(μ, σ²) restricted to [lower, upper]; a missing bound leaves that side open.
void RandomTruncNormals(double* out, std::int64_t n, double mu, double sigma, double lower, double upper);
//! n integers in [lo, hi]: mode 1 with replacement, otherwise n distinct values.
void RandomIntegers(std::int64_t* out, std::int64_t n, std::int64_t lo, std::int64_t hi, int mode);
//! An index 1 … n drawn with probability proportional to w.
std::int64_t RandomBranch(const double* w, std::int64_t n);
//! One draw of the log variance of a stochastic-volatility model (NA after 999 rejections).
double RandomSVKSC(double y, double m, double v);

}  // namespace quob::numerics
