// Complex scalar functions, the complex inverse, FFTSize and the quadratic-form
// distribution against closed forms.
#include "numerics/complex_kernels.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "numerics/quadratic_form_cdf.h"
#include "runtime/missing_value.h"
#include "numerics/tests/numerics_test_support.h"

namespace quob::numerics {
namespace {

using testing::kEps;
// Checks the complex kernels and the quadratic-form distribution against values worked out by hand
// or from closed forms. Scalar functions run through tables of inputs and expected results, array
// kernels on small column-major matrices, and the inverse by multiplying back to the identity.
// Exact comparisons mark results that must come out without rounding, such as snapped zeros and
// degenerate distributions; the others allow a tolerance. The last test covers input that is not
// finite.
constexpr double kPi = std::numbers::pi;

// One table row: f writes its result through the first pointer and reads its argument through the
// second; what labels a failure.
struct UnaryCase {
  const char* what;
  ComplexElementFunction f;
  Complex z;
  Complex expected;
};

TEST(ComplexKernels, ElementFunctionsMatchClosedForms) {
  // The logarithm of zero is pinned to 0 rather than minus infinity. For exp of i pi the imaginary
  // part expected is sin(kPi), not 0, because kPi is a rounded pi.
  const UnaryCase cases[] = {
      {"log of a negative real", ComplexLog, {-1, 0}, {0, kPi}},
      {"log of -e^2", ComplexLog, {-std::exp(2.0), 0}, {2, kPi}},
      {"log of i", ComplexLog, {0, 1}, {0, kPi / 2}},
      {"log of zero", ComplexLog, {0, 0}, {0, 0}},
      {"log of 1 - i", ComplexLog, {1, -1}, {0.5 * std::log(2.0), -kPi / 4}},
      {"sqrt of -4", ComplexSqrt, {-4, 0}, {0, 2}},
      {"sqrt of 3 + 4i", ComplexSqrt, {3, 4}, {2, 1}},
      {"sqrt of -3 - 4i", ComplexSqrt, {-3, -4}, {1, -2}},
      {"exp of i pi", ComplexExp, {0, kPi}, {-1, std::sin(kPi)}},
      {"exp of a real", ComplexExp, {1, 0}, {std::exp(1.0), 0}},
      {"conjugate", ComplexConjugate, {2, 3}, {2, -3}},
      {"copy", ComplexCopy, {2, 3}, {2, 3}},
  };
  for (const auto& c : cases) {
    // Starts at values that no row expects, so a function that leaves out unwritten fails. The
    // functions must also return their output pointer.
    Complex out{99, 99};
    EXPECT_EQ(c.f(&out, &c.z), &out) << c.what;
    // The allowance is absolute near 0 and grows with the expected size: 4 kEps for an expected 0,
    // 12 kEps for 2.
    EXPECT_NEAR(out.re, c.expected.re, 4 * kEps * (1 + std::fabs(c.expected.re))) << c.what;
    EXPECT_NEAR(out.im, c.expected.im, 4 * kEps * (1 + std::fabs(c.expected.im))) << c.what;
  }
}

TEST(ComplexKernels, ArgumentSnapsTinyParts) {
  EXPECT_DOUBLE_EQ(ComplexArg({-1, 0}), kPi);
  // An imaginary part of 1e-13 beside 1 must give exactly 0, while 1e-9 in the next check must
  // survive almost unchanged.
  EXPECT_EQ(ComplexArg({1, 1e-13}), 0.0);
  EXPECT_NEAR(ComplexArg({1, 1e-9}), 1e-9, 1e-20);
  EXPECT_EQ(ComplexArg({0, 0}), 0.0);
  EXPECT_DOUBLE_EQ(ComplexAbs({3, -4}), 5.0);
  EXPECT_EQ(ComplexAbs({-7, 0}), 7.0);
}

TEST(ComplexKernels, ReciprocalAndPowers) {
  Complex r;
  const Complex z{3, 4};
  ComplexReciprocal(&r, &z);
  // 1 / (3 + 4i) = (3 - 4i) / 25 = 0.12 - 0.16i.
  EXPECT_NEAR(r.re, 0.12, 4 * kEps);
  EXPECT_NEAR(r.im, -0.16, 4 * kEps);

  struct PowerCase {
    Complex z, w, expected;
  };
  // Rows fix the branch and the special cases. The last one follows from ln i = i pi/2: i times
  // that is -pi/2, so the power is the real number e^(-pi/2).
  const PowerCase cases[] = {
      {{-8, 0}, {1.0 / 3, 0}, {1, std::sqrt(3.0)}},  // principal cube root, not 0
      {{-2, 0}, {3, 0}, {-8, 0}},                    // integer power of a negative real
      {{-4, 0}, {0.5, 0}, {0, 2}},
      {{2, 0}, {10, 0}, {1024, 0}},
      {{0, 0}, {-1, 0}, {0, 0}},                     // infinite real power becomes 0
      {{1, 0}, {0, 1}, {1, 0}},                      // 1 to any power is 1
      {{0, 1}, {2, 0}, {-1, 0}},
      {{0, 0}, {2, 1}, {0, 0}},
      {{0, 1}, {0, 1}, {std::exp(-kPi / 2), 0}},    // i^i
  };
  for (const auto& c : cases) {
    Complex out;
    ComplexPower(&out, &c.z, &c.w);
    // Wider than for the element functions, since errors in an exponent grow in the power. The
    // label shows the base alone, so rows with equal bases, such as the two with i, are told apart
    // by their expected values.
    EXPECT_NEAR(out.re, c.expected.re, 16 * kEps * (1 + std::fabs(c.expected.re))) << c.z.re << "," << c.z.im;
    EXPECT_NEAR(out.im, c.expected.im, 16 * kEps * (1 + std::fabs(c.expected.im))) << c.z.re << "," << c.z.im;
  }
}

TEST(ComplexKernels, NearZeroAndTransformSizes) {
  // Pins the relative threshold between 1e-16 and 1e-15 of the second argument; zero counts as
  // near zero even against a scale of 0.
  EXPECT_TRUE(NearZero(1e-16, 1));
  EXPECT_FALSE(NearZero(1e-15, 1));
  EXPECT_TRUE(NearZero(0, 0));
  // Rows are length, second argument, expected size. With 1 the sizes are powers of two; with 12
  // the longer lengths give 12 times a power of two, so 96 stays 96 and 97 goes to 192. Length 1
  // stays 1 in both.
  const std::int64_t sizes[][3] = {{100, 1, 128}, {128, 1, 128}, {1, 1, 1}, {129, 1, 256},
                                   {100, 12, 192}, {96, 12, 96}, {1, 12, 1}, {97, 12, 192}};
  for (const auto& s : sizes) EXPECT_EQ(FFTSize(s[0], static_cast<int>(s[1])), s[2]) << s[0];
}

TEST(ComplexKernels, ArrayKernels) {
  const Complex a[] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
  const Complex b[] = {{1, -1}, {0, 2}, {2, 0}, {-1, -1}, {0, 0}};
  Complex c[5];
  ComplexVectorAdd(a, b, c, 5);
  // Five elements with the last one checked, so a kernel that handles elements in groups must also
  // finish the remainder.
  EXPECT_EQ(c[4].re, 9);
  EXPECT_EQ(c[1].im, 6);
  ComplexVectorSubtract(a, b, c, 5);
  EXPECT_EQ(c[0].im, 3);
  // Multiplying by i turns 5 + 6i into -6 + 5i.
  ComplexScaleVector(a, c, 5, {0, 1});
  EXPECT_EQ(c[2].re, -6);
  EXPECT_EQ(c[2].im, 5);
  // A (2 x 2) times B (2 x 1); A' conjugate-transposed.
  const Complex m[] = {{1, 1}, {0, 1}, {2, 0}, {1, -1}};  // [[1+i, 2], [i, 1-i]]
  const Complex v[] = {{1, 0}, {0, 1}};
  Complex p[2];
  ComplexMatrixProduct(m, v, p, 2, 2, 1);
  EXPECT_EQ(p[0].re, 1);  // 1+i + 2i
  EXPECT_EQ(p[0].im, 3);
  EXPECT_EQ(p[1].re, 1);  // i + i(1-i) = 1 + 2i
  EXPECT_EQ(p[1].im, 2);
  Complex h[4];
  ComplexConjugateTranspose(m, h, 2, 2);
  // In column-major order h[1] is the conjugate of m's entry in row 0, column 1, which is 2, and
  // h[2] that of row 1, column 0, which is i and gives -i.
  EXPECT_EQ(h[1].re, 2);
  EXPECT_EQ(h[2].im, -1);
  EXPECT_TRUE(std::signbit(h[1].im));  // -0: the sign bit of 0 is flipped
}

TEST(ComplexKernels, InverseTimesMatrixIsIdentity) {
  const std::int64_t n = 6;
  const auto re = testing::RandomVector(n * n, 11), im = testing::RandomVector(n * n, 12);
  std::vector<Complex> a(n * n), inv(n * n), work(n);
  // The inverse is formed in place, so a keeps the original for the product below.
  for (std::int64_t k = 0; k < n * n; ++k) a[k] = inv[k] = {re[k], im[k]};
  std::vector<std::int64_t> pivots(n);
  // Stops the test on a non-zero result, since the product would then say nothing about the
  // inverse.
  ASSERT_EQ(ComplexMatrixInverse(inv.data(), n, pivots.data(), work.data()), 0);
  std::vector<Complex> product(n * n);
  ComplexMatrixProduct(a.data(), inv.data(), product.data(), n, n, n);
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j < n; ++j) {
      // The looser bound leaves room for rounding that builds up over elimination and a 6 x 6
      // product.
      EXPECT_NEAR(product[i + j * n].re, i == j ? 1.0 : 0.0, 1e3 * kEps);
      EXPECT_NEAR(product[i + j * n].im, 0.0, 1e3 * kEps);
    }
}

TEST(ComplexKernels, InverseStopsAtZeroRow) {
  // Stored by columns: (1, 0, 2+i), (1, 0, 3), (i, 0, 1+i). The middle entry of each is 0, and the
  // result names that row counting from 1.
  std::vector<Complex> a = {{1, 0}, {0, 0}, {2, 1}, {1, 0}, {0, 0}, {3, 0}, {0, 1}, {0, 0}, {1, 1}};
  std::vector<std::int64_t> pivots(3);
  std::vector<Complex> work(3);
  EXPECT_EQ(ComplexMatrixInverse(a.data(), 3, pivots.data(), work.data()), 2);  // row 2 is zero
}

TEST(QuadraticFormCdf, MatchesChiSquareClosedForms) {
  const double one[] = {1.0};
  // 3.8414... is the 95% point of chi-square with one degree of freedom.
  EXPECT_NEAR(QuadFormCDFEigen(one, 1, 3.841458820694124), 0.95, 1e-6);
  const double two[] = {1.0, 1.0};
  // The middle point is chosen for a round answer: e^(-ln 20) = 1/20, so the probability is 0.95.
  for (const double x : {0.5, 2 * std::log(20.0), 6.0})  // chi-square(2): 1 - e^(-x/2)
    EXPECT_NEAR(QuadFormCDFEigen(two, 2, x), 1.0 - std::exp(-x / 2), 1e-6) << x;
  const double scaled[] = {2.0, 2.0, 1e-9};  // 2 chi-square(2), a negligible third term
  // 2 chi-square(2) <= 4 means chi-square(2) <= 2, so the probability is 1 - e^(-1), about 0.632.
  EXPECT_NEAR(QuadFormCDFEigen(scaled, 3, 4.0), 1.0 - std::exp(-1.0), 1e-6);
  const double opposite[] = {1.0, -1.0};  // symmetric about 0
  EXPECT_NEAR(QuadFormCDFEigen(opposite, 2, 0.0), 0.5, 1e-6);
  // With no eigenvalue that counts, the form is the constant 0, so the distribution steps from 0
  // to 1 there and both sides are exact.
  const double none[] = {0.0, 1e-9};
  EXPECT_EQ(QuadFormCDFEigen(none, 2, 1.0), 1.0);
  EXPECT_EQ(QuadFormCDFEigen(none, 2, -1.0), 0.0);
  // S = 2 I packed, through the eigenvalues of S.
  const double s[] = {2.0, 0.0, 2.0};
  // Both eigenvalues of S are 2, so this must agree with the scaled case above.
  EXPECT_NEAR(QuadFormCDF(s, 2, 4.0), 1.0 - std::exp(-1.0), 1e-6);
}

TEST(QuadraticFormCdf, ValuesThatAreNotFiniteGiveTheMissingValue) {
  // An infinite eigenvalue would make the first panel of no length, so the integral never ends.
  const double infinite[] = {1.0, HUGE_VAL};
  const double one[] = {1.0};
  const double packed_nan[] = {1.0, std::nan(""), 1.0};
  // Puts the bad value in turn among the eigenvalues, in the point, in a direct call of the
  // integral and off the diagonal of a packed matrix.
  for (const double p : {QuadFormCDFEigen(infinite, 2, 1.0), QuadFormCDFEigen(one, 1, std::nan("")),
                         ImhofIntegral(1.0, HUGE_VAL, one, 1), QuadFormCDF(packed_nan, 2, 1.0)})
    EXPECT_FALSE(runtime::IsValidValue(p));
}

}  // namespace
}  // namespace quob::numerics
