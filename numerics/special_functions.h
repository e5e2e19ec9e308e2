// Gamma, beta, incomplete gamma and beta, Bessel and logistic functions.
#pragma once

namespace quob::numerics {

//! ln Γ(x) (of |Γ| for x < 0); NA for x = 0 and negative integers.
double LogGamma(double x);
//! Γ(x); NA as LogGamma.
double GammaFunction(double x);
//! Γ(x + 1), rounded to the nearest integer when x is an integer.
double Factorial(double x);
//! C(n, k) for real n, k; NA for k < 0 or n − k a negative integer.
double BinomialCoef(double n, double k);
//! ln C(n, k); NA as BinomialCoef and when C(n, k) would be negative.
double LogBinomialCoef(double n, double k);
//! ψ(x); NA for x <= 0.
double Digamma(double x);
//! ψ′(x); NA for x <= 0.
double Trigamma(double x);
//! ln B(a, b); NA when ln Γ of a, b or a + b is.
double LogBeta(double a, double b);
//! Regularised lower incomplete gamma P(a, x); 0 for x <= 0, NA for a <= 0.
double IncompleteGamma(double a, double x);
//! Regularised upper incomplete gamma Q(a, x) for a > 0, x >= 0.
double IncompleteGammaQ(double a, double x);
//! Series form of P(a, x), used for x < a + 1.
double IncompleteGammaSeries(double a, double x);
//! Continued-fraction form of Q(a, x), used for x >= a + 1.
double IncompleteGammaCF(double a, double x);
//! Regularised incomplete beta I_x(a, b); 0 for x <= 0, 1 for x >= 1.
double IncompleteBeta(double a, double b, double x);
//! The same with 1 − x given by the caller, who can form it without the rounding of x.
double IncompleteBeta(double a, double b, double x, double one_minus_x);
//! Continued fraction of the incomplete beta (last approximant at the limit).
double IncompleteBetaCF(double a, double b, double x);
//! Modified Bessel function of the first kind I_0(x).
double BesselI0(double x);
//! Modified Bessel function of the first kind I_1(x).
double BesselI1(double x);
//! Modified Bessel function of the first kind I_n(x); missing for an order beyond 10^7.
double BesselFunction(long long n, double x);
//! 1 / (b·e^−x + 1); 1 for x > 400 and 0 for x < −400.
double Logistic(double x, double b);
//! ln(1 − 1/(e^x + 1)); 0 for x >= 400, NA for x <= −400.
double LogLogistic(double x);

}  // namespace quob::numerics
