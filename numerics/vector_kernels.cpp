// Vector kernels: a wide path of 8 then 4 elements for arrays that do not
// overlap, one element at a time in ascending order otherwise.
#include "numerics/vector_kernels.h"

#include <cstdint>
#include <cstring>

#include "runtime/missing_value.h"

namespace quob::numerics {

namespace {

// Compares addresses as integers, because ordering pointers into different arrays is unspecified.
// The ranges are half open: with n = 4, arrays exactly 32 bytes apart do not overlap.
bool Overlaps(const void* p, const void* q, std::int64_t n) {
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  const auto b = reinterpret_cast<std::uintptr_t>(q);
  const auto bytes = static_cast<std::uintptr_t>(n) * sizeof(double);
  return a < b + bytes && b < a + bytes;
}

// Applies op element by element; the unrolled loop is only used on disjoint arrays.
template <typename Op>
void Binary(const double* a, const double* b, double* c, std::int64_t n, Op op) {
  // Must precede Overlaps, which converts n to an unsigned size.
  if (n <= 0) return;
  std::int64_t i = 0;
  // The __restrict pointers below are valid only if c is apart from both inputs. The inputs may
  // overlap each other, as they are only read.
  if (n >= 8 && !Overlaps(a, c, n) && !Overlaps(b, c, n)) {
    const double* __restrict pa = a;
    const double* __restrict pb = b;
    double* __restrict pc = c;
    for (; i + 8 <= n; i += 8)
      for (int k = 0; k < 8; ++k) pc[i + k] = op(pa[i + k], pb[i + k]);
    for (; i + 4 <= n; i += 4)
      for (int k = 0; k < 4; ++k) pc[i + k] = op(pa[i + k], pb[i + k]);
  }
  // Handles the last 0 to 3 elements after the wide path, or the whole array when it is short or
  // overlapping; ascending order lets an output feed later inputs.
  for (; i < n; ++i) c[i] = op(a[i], b[i]);
}

// Four interleaved partial sums of term(i), combined as (s0 + s2) + (s1 + s3).
template <typename Term>
double Reduce(std::int64_t n, Term term) {
  if (n <= 0) return 0.0;
  double total = 0.0;
  std::int64_t i = 0;
  if (n >= 4) {
    double s[4] = {0.0, 0.0, 0.0, 0.0};
    for (; i + 4 <= n; i += 4)
      for (int k = 0; k < 4; ++k) s[k] += term(i + k);
    // The grouping is part of the result: another order would round differently.
    total = (s[0] + s[2]) + (s[1] + s[3]);
  }
  // Leftover terms join the combined total, not the partial sums. With n < 4 this is the entire
  // sum, in plain ascending order.
  for (; i < n; ++i) total += term(i);
  return total;
}

}  // namespace

void VectorScale(double* x, std::int64_t n, double a) {
  for (std::int64_t i = 0; i < n; ++i) x[i] = a * x[i];
}

void VectorAdd(const double* a, const double* b, double* c, std::int64_t n) {
  Binary(a, b, c, n, [](double u, double v) { return u + v; });
}

void VectorSubtract(const double* a, const double* b, double* c, std::int64_t n) {
  Binary(a, b, c, n, [](double u, double v) { return u - v; });
}

void VectorMultiply(const double* a, const double* b, double* c, std::int64_t n) {
  Binary(a, b, c, n, [](double u, double v) { return u * v; });
}

void VectorDivide(const double* a, const double* b, double* c, std::int64_t n) {
  Binary(a, b, c, n, [](double u, double v) { return u / v; });
}

void VectorCopy(const void* src, void* dst, std::int64_t n) {
  if (n <= 0) return;
  if (n > 1 && !Overlaps(src, dst, n)) {
    std::memcpy(dst, src, static_cast<std::size_t>(n) * 8);
    return;
  }
  const auto* s = static_cast<const unsigned char*>(src);
  auto* d = static_cast<unsigned char*>(dst);
  // When dst is one cell above src, the first cell spreads through the range, unlike one memmove
  // of the whole. Per-cell memmove also allows shifts of less than 8 bytes.
  for (std::int64_t i = 0; i < n; ++i) std::memmove(d + i * 8, s + i * 8, 8);
}

void VectorFillMissing(double* a, const double* b, std::int64_t n) {
  // Copying bytes keeps the exact bit pattern of b[i], even if that is missing too.
  for (std::int64_t i = 0; i < n; ++i)
    if (!runtime::IsValidValue(a[i])) std::memcpy(&a[i], &b[i], sizeof(double));
}

void VectorAddScaled(double* y, const double* x, std::int64_t n, double a) {
  // y is both input and output, so Binary always goes one element at a time here.
  Binary(x, y, y, n, [a](double u, double v) { return a * u + v; });
}

double VectorDot(const double* a, const double* b, std::int64_t n) {
  return Reduce(n, [a, b](std::int64_t i) { return a[i] * b[i]; });
}

double VectorSum(const double* x, std::int64_t n) {
  return Reduce(n, [x](std::int64_t i) { return x[i]; });
}

}  // namespace quob::numerics
