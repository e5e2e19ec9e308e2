// Discrete, gamma-family, chi-square, F and t distributions and their inverses.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! P(K <= k) = Q(k + 1, mean) of the Poisson distribution.
double PoissonCDF(double mean, double k);
//! P(K = k) of the Poisson distribution.
double PoissonProb(double mean, double k);
//! ln P(K = k) = k·ln mean − mean − ln Γ(k + 1).
double LogPoissonProb(double mean, double k);
//! P(K <= k) of the binomial distribution with n trials and probability p.
double BinomialCDF(double k, double n, double p);
//! P(K = k) of the binomial distribution.
double BinomialProb(double k, double n, double p);
//! C(k + r − 1, k)·p^r·(1 − p)^k.
double NegBinomialProb(double k, double r, double p);
//! ln of NegBinomialProb.
double LogNegBinomialProb(double k, double r, double p);
//! Log density of the gamma distribution with shape s and scale c.
double LogGammaDensity(double x, double shape, double scale);
//! Log density of the inverse gamma distribution with shape s and scale parameter c.
double LogInvGammaDensity(double x, double shape, double scale);
//! Log density of the beta distribution.
double LogBetaDensity(double x, double a, double b);
//! Log density of the Dirichlet distribution at x[0..n).
double LogDirichletDensity(const double* x, const double* alpha, std::int64_t n);
//! P(χ²_df > x) = Q(df/2, x/2).
double ChiSquareSignif(double x, double df);
//! Density of χ²_df.
double ChiSquareDensity(double x, double df);
//! Log density of the scaled inverse chi-square with ν degrees of freedom and scale s².
double LogInvChiSquareDensity(double x, double nu, double s2);
//! Wilson–Hilferty start value of the chi-square inverse.
double ChiSquareApprox(double p, double df);
//! x with ChiSquareSignif(x, df) = p.
double InverseChiSquare(double p, double df);
//! P(F_{df1,df2} > F); a missing df2 gives ChiSquareSignif(F·df1, df1).
double FTestSignif(double f, double df1, double df2);
//! F with FTestSignif(F, df1, df2) = p.
double InverseFTest(double p, double df1, double df2);
//! Two-tailed P(|T| > |t|) of Student's t with df degrees of freedom.
double TTestSignif(double t, double df);
//! Distribution function of Student's t.
double TCDF(double t, double df);
//! Density of Student's t.
double TDensity(double t, double df);
//! t >= 0 with TTestSignif(t, df) = p.
double InverseTTest(double p, double df);
//! Inverse of TCDF.
double InverseTCDF(double p, double df);

}  // namespace quob::numerics
