// Complex arithmetic of the expression machine and the complex-series
// instructions: scalar functions, array kernels, the complex inverse, the
// near-zero test and the choice of a Fourier-transform length.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! A complex number: real part, imaginary part (16 bytes).
struct Complex {
  double re;
  double im;
};

//! Element function applied to every entry of a complex series: (output, input).
using ComplexElementFunction = Complex* (*)(Complex* out, const Complex* z);

//! True when |a| <= NumericTolerance * |b|.
bool NearZero(double a, double b);
//! |z|; |re| when the imaginary part is 0.
double ComplexAbs(const Complex& z);
//! Argument of z, with parts below 10000 tolerances of |z| taken as 0.
double ComplexArg(const Complex& z);
//! e^z.
Complex* ComplexExp(Complex* out, const Complex* z);
//! Principal log z; log of a negative real is (log|a|, pi); log 0 is (0, 0).
Complex* ComplexLog(Complex* out, const Complex* z);
//! Principal square root of z.
Complex* ComplexSqrt(Complex* out, const Complex* z);
//! 1/z.
Complex* ComplexReciprocal(Complex* out, const Complex* z);
//! z^w through the principal log; 0^w is 0.
Complex* ComplexPower(Complex* out, const Complex* z, const Complex* w);
//! out = z.
Complex* ComplexCopy(Complex* out, const Complex* z);
//! out = conjugate of z.
Complex* ComplexConjugate(Complex* out, const Complex* z);

//! c(k) = a(k) + b(k) over n complex numbers.
void ComplexVectorAdd(const Complex* a, const Complex* b, Complex* c, std::int64_t n);
//! c(k) = a(k) - b(k) over n complex numbers.
void ComplexVectorSubtract(const Complex* a, const Complex* b, Complex* c, std::int64_t n);
//! out(k) = z * in(k) over n complex numbers.
void ComplexScaleVector(const Complex* in, Complex* out, std::int64_t n, const Complex& z);
//! C (m x n) = A (m x k) B (k x n), column-major, sums in ascending order.
void ComplexMatrixProduct(const Complex* a, const Complex* b, Complex* c, std::int64_t m,
                          std::int64_t k, std::int64_t n);
//! out (n x m) = conjugate transpose of A (m x n).
void ComplexConjugateTranspose(const Complex* a, Complex* out, std::int64_t m, std::int64_t n);
//! Gauss-Jordan inverse of A (n x n) in place; 0, or the 1-based step whose pivot failed.
std::int64_t ComplexMatrixInverse(Complex* a, std::int64_t n, std::int64_t* pivots, Complex* work);

//! Transform length: the smallest 3*2^k (mode 12) or 2^k (any other mode) not below n.
std::int64_t FFTSize(std::int64_t n, int mode);

}  // namespace quob::numerics
