// Element-wise and reduction kernels over contiguous arrays of doubles.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! x[i] = a * x[i].
void VectorScale(double* x, std::int64_t n, double a);
//! c[i] = a[i] + b[i]; c may be a or b.
void VectorAdd(const double* a, const double* b, double* c, std::int64_t n);
//! c[i] = a[i] - b[i]; c may be a or b.
void VectorSubtract(const double* a, const double* b, double* c, std::int64_t n);
//! c[i] = a[i] * b[i]; c may be a or b.
void VectorMultiply(const double* a, const double* b, double* c, std::int64_t n);
//! c[i] = a[i] / b[i] (IEEE division, no test for zero); c may be a or b.
void VectorDivide(const double* a, const double* b, double* c, std::int64_t n);
//! Copies n 8-byte cells; overlapping ranges are copied cell by cell upwards.
void VectorCopy(const void* src, void* dst, std::int64_t n);
//! a[i] = b[i] wherever a[i] is a missing value (infinities included).
void VectorFillMissing(double* a, const double* b, std::int64_t n);
//! y[i] = a * x[i] + y[i].
void VectorAddScaled(double* y, const double* x, std::int64_t n, double a);
//! Sum of a[i] * b[i] in four interleaved partial sums; 0 for n <= 0.
double VectorDot(const double* a, const double* b, std::int64_t n);
//! Sum of x[i] in four interleaved partial sums; 0 for n <= 0.
double VectorSum(const double* x, std::int64_t n);

}  // namespace quob::numerics
