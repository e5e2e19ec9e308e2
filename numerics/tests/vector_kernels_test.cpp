// Vector kernels: element-wise results, aliasing, missing values and the
// fixed summation order of the reductions.
#include "numerics/vector_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

// The starts used here are multiples of 0.25, so the elements are exact and can be compared with
// EXPECT_EQ.
std::vector<double> Ramp(int n, double start) {
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) v[i] = start + i;
  return v;
}

TEST(VectorKernels, ElementWiseOverEveryPathLength) {
  // Lengths below 8 go one element at a time; 13 splits into 8 + 4 + 1 and 21 into 8 + 8 + 4 + 1.
  for (int n : {0, 1, 3, 4, 7, 8, 13, 21}) {
    const auto a = Ramp(n, 1.5), b = Ramp(n, -2.25);
    // The extra cell at c[n] is a guard that must still be 42 after all four calls.
    std::vector<double> c(n + 1, 42.0);
    VectorAdd(a.data(), b.data(), c.data(), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(c[i], a[i] + b[i]);
    VectorSubtract(a.data(), b.data(), c.data(), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(c[i], a[i] - b[i]);
    VectorMultiply(a.data(), b.data(), c.data(), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(c[i], a[i] * b[i]);
    VectorDivide(a.data(), b.data(), c.data(), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(c[i], a[i] / b[i]);
    EXPECT_EQ(c[n], 42.0) << "wrote past the end, n=" << n;
  }
}

TEST(VectorKernels, InPlaceAndShiftedOutputs) {
  auto a = Ramp(11, 1.0);
  const auto b = Ramp(11, 10.0);
  // The output is also an input, so this takes the one-at-a-time path: (1 + i) + (10 + i) = 11 +
  // 2i.
  VectorAdd(a.data(), b.data(), a.data(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(a[i], 11.0 + 2 * i);
  // Output one cell above the input: ascending order propagates the running sum.
  std::vector<double> x(12, 1.0);
  // x[1] becomes 1 + 1 = 2, then x[2] = 2 + 1 = 3. Reading a block of inputs before storing would
  // leave 2 in those cells instead.
  VectorAdd(x.data(), x.data() + 1, x.data() + 1, 11);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(x[i], 1.0 + i);
}

TEST(VectorKernels, ScaleAndAddScaled) {
  auto x = Ramp(9, 1.0);
  VectorScale(x.data(), 9, -0.5);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(x[i], -0.5 * (1.0 + i));
  auto y = Ramp(9, 3.0);
  VectorAddScaled(y.data(), x.data(), 9, 4.0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(y[i], 4.0 * x[i] + (3.0 + i));
  // A negative count must leave the array alone, even with a factor of 0.
  VectorScale(x.data(), -3, 0.0);
  EXPECT_EQ(x[0], -0.5);
}

TEST(VectorKernels, CopyHandlesOverlapDownwards) {
  std::vector<double> v = Ramp(10, 0.0);
  // The target lies one cell below the source, so an upward copy reads each cell before
  // overwriting it.
  VectorCopy(v.data() + 1, v.data(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(v[i], i + 1.0);
  // The copy works on 8-byte cells of any type, not just doubles.
  std::vector<long long> words = {5, 6, 7};
  std::vector<long long> out(3, 0);
  VectorCopy(words.data(), out.data(), 3);
  EXPECT_EQ(out, words);
  VectorCopy(words.data(), out.data(), 0);
}

// Only the finite a[0] survives; the other four cells take their values from b.
TEST(VectorKernels, FillMissingTreatsInfinityAsMissing) {
  double a[] = {1.0, runtime::MissingValue(), std::numeric_limits<double>::infinity(),
                -std::numeric_limits<double>::infinity(), std::nan("")};
  const double b[] = {7.0, 8.0, 9.0, 10.0, 11.0};
  VectorFillMissing(a, b, 5);
  EXPECT_EQ(a[0], 1.0);
  EXPECT_EQ(a[1], 8.0);
  EXPECT_EQ(a[2], 9.0);
  EXPECT_EQ(a[3], 10.0);
  EXPECT_EQ(a[4], 11.0);
}

// The kernel does not test the divisor: the quotients are +inf, -inf and NaN, and IsValidValue
// rejects all three.
TEST(VectorKernels, DivisionByZeroGivesNonFiniteValues) {
  const double a[] = {1.0, -1.0, 0.0};
  const double b[] = {0.0, 0.0, 0.0};
  double c[3];
  VectorDivide(a, b, c, 3);
  EXPECT_TRUE(std::isinf(c[0]) && c[0] > 0);
  EXPECT_TRUE(std::isinf(c[1]) && c[1] < 0);
  EXPECT_TRUE(std::isnan(c[2]));
  for (double v : c) EXPECT_FALSE(runtime::IsValidValue(v));
}

// The partial sums are 1e16, 1, -1e16 and 1. They combine as (1e16 - 1e16) + (1 + 1) = 2, and the
// fifth element makes 3.
TEST(VectorKernels, ReductionsUseInterleavedPartialSums) {
  const double x[] = {1e16, 1.0, -1e16, 1.0, 1.0};
  EXPECT_EQ(VectorSum(x, 5), 3.0);
  // Plain left-to-right order would give 1 + 1 = 2 after absorbing the first 1.
  const double ones[] = {1.0, 1.0, 1.0, 1.0, 1.0};
  EXPECT_EQ(VectorDot(x, ones, 5), 3.0);
  const double small[] = {1e16, 1.0, -1e16};
  EXPECT_EQ(VectorSum(small, 3), 0.0);  // n < 4: ascending order, the 1 is absorbed
  EXPECT_EQ(VectorSum(x, 0), 0.0);
  EXPECT_EQ(VectorDot(x, x, -2), 0.0);
  // 103 elements are 25 groups of four and a tail of three. The totals, 5356 and 369564, are small
  // integers, so summation order cannot change them.
  const auto r = Ramp(103, 1.0);
  EXPECT_EQ(VectorSum(r.data(), 103), 103.0 * 104.0 / 2.0);
  EXPECT_EQ(VectorDot(r.data(), r.data(), 103), 103.0 * 104.0 * 207.0 / 6.0);
}

}  // namespace
}  // namespace quob::numerics
