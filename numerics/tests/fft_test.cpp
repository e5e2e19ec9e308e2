// The Fourier transform against numpy's and against its defining properties.
#include "numerics/fft.h"

#include <cmath>
#include <string>
#include <vector>

#include "numerics/tests/numerics_test_support.h"

namespace quob::numerics {
namespace {

using testing::kEps;

// Sends signals through FFTMixedRadix and compares the spectrum with stored values, hand-computed
// ones and the transform's own identities. Transform takes both parts by value, so the routine
// works on private copies and the caller's vectors can be used again, as the round trip does when
// it compares with its input. The forward transform uses exp(-2 pi i j k / n) without scaling;
// DirectFourier follows the same convention except that it conjugates its input.
std::vector<Complex> Transform(std::vector<double> re, std::vector<double> im) {
  std::vector<Complex> out(re.size());
  FFTMixedRadix(re.data(), im.data(), out.data(), static_cast<std::int64_t>(re.size()));
  return out;
}

TEST(FFT, MatchesNumpyForMixedAndPrimeLengths) {
  const auto fx = testing::LoadFixture("fft.txt");
  for (const int n : {7, 8, 12, 25, 61, 1000}) {
    const std::string tag = std::to_string(n);
    const auto out = Transform(fx.at("x" + tag + "_re").v, fx.at("x" + tag + "_im").v);
    const auto& yr = fx.at("y" + tag + "_re").v;
    const auto& yi = fx.at("y" + tag + "_im").v;
    // The error is the largest distance in the complex plane, judged against the largest output,
    // because a small output still carries the rounding of large terms.
    double scale = 0.0, error = 0.0;
    for (int k = 0; k < n; ++k) {
      scale = std::fmax(scale, std::hypot(yr[k], yi[k]));
      error = std::fmax(error, std::hypot(out[k].re - yr[k], out[k].im - yi[k]));
    }
    EXPECT_LT(error, 8.0 * n * kEps * scale) << "length " << n;
  }
}

TEST(FFT, LongPrimeFactorsMatchNumpyThroughTheConvolution) {
  const auto fx = testing::LoadFixture("fft_long.txt");
  for (const int n : {67, 786, 4099}) {  // a prime; 2 3 131; a prime with a convolution of 8192
    const std::string tag = std::to_string(n);
    const auto out = Transform(fx.at("x" + tag + "_re").v, fx.at("x" + tag + "_im").v);
    const auto& yr = fx.at("y" + tag + "_re").v;
    const auto& yi = fx.at("y" + tag + "_im").v;
    double scale = 0.0, error = 0.0;
    for (int k = 0; k < n; ++k) {
      scale = std::fmax(scale, std::hypot(yr[k], yi[k]));
      error = std::fmax(error, std::hypot(out[k].re - yr[k], out[k].im - yi[k]));
    }
    // Unlike the bound for the short transforms, this one does not grow with the length.
    EXPECT_LT(error, 1e-12 * scale) << "length " << n;
  }
}

TEST(FFT, UnitImpulsesAndSingleValue) {
  auto a = Transform({1, 0, 0, 0}, {0, 0, 0, 0});
  for (const auto& z : a) {
    EXPECT_DOUBLE_EQ(z.re, 1);
    EXPECT_DOUBLE_EQ(z.im, 0);
  }
  // An impulse at index 1 gives exp(-2 pi i k / 4), that is 1, -i, -1, i, which pins the sign of
  // the exponent.
  const auto b = Transform({0, 1, 0, 0}, {0, 0, 0, 0});
  const double expected[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(b[k].re, expected[k][0], 4 * kEps);
    EXPECT_NEAR(b[k].im, expected[k][1], 4 * kEps);
  }
  // A transform of length 1 must return its input exactly.
  const auto c = Transform({2.5}, {-1});
  EXPECT_EQ(c[0].re, 2.5);
  EXPECT_EQ(c[0].im, -1);
}

TEST(FFT, InverseConventionRestoresInput) {
  for (const int n : {14, 30, 49}) {  // 2 then a general pass of 7; 5, 3, 2; general 49
    const auto re = testing::RandomVector(n, 5), im = testing::RandomVector(n, 6);
    const auto forward = Transform(re, im);
    std::vector<double> cr(n), ci(n);
    for (int k = 0; k < n; ++k) {
      // Inverts with the forward transform: conjugate the spectrum, divide by n, transform, and
      // conjugate again, which is the minus sign on back[k].im below.
      cr[k] = forward[k].re / n;
      ci[k] = -forward[k].im / n;
    }
    const auto back = Transform(cr, ci);
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(back[k].re, re[k], 64 * n * kEps) << n;
      EXPECT_NEAR(-back[k].im, im[k], 64 * n * kEps) << n;
    }
  }
}

TEST(FFT, DirectFourierTransformsTheConjugate) {
  const int n = 12;
  const auto re = testing::RandomVector(n, 8);
  const std::vector<double> zero(n, 0.0);
  std::vector<Complex> direct(n);
  DirectFourier(re.data(), zero.data(), direct.data(), n, n);
  const auto fast = Transform(re, zero);
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(direct[k].re, fast[k].re, 1e3 * kEps);
    EXPECT_NEAR(direct[k].im, fast[k].im, 1e3 * kEps);
  }
  // The input i at index 1 is conjugated to -i, so DirectFourier gives -i, -1, i, 1 where the fast
  // transform gives i, 1, -i, -1. A real signal, as above, cannot show this difference.
  const double r4[] = {0, 0, 0, 0}, i4[] = {0, 1, 0, 0};
  Complex d4[4];
  DirectFourier(r4, i4, d4, 4, 4);
  const auto f4 = Transform({0, 0, 0, 0}, {0, 1, 0, 0});
  const double direct_expected[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
  const double fast_expected[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(d4[k].re, direct_expected[k][0], 8 * kEps);
    EXPECT_NEAR(d4[k].im, direct_expected[k][1], 8 * kEps);
    EXPECT_NEAR(f4[k].re, fast_expected[k][0], 8 * kEps);
    EXPECT_NEAR(f4[k].im, fast_expected[k][1], 8 * kEps);
  }
  Complex partial[3];
  DirectFourier(r4, i4, partial, 4, 3);  // only the first M frequencies
  EXPECT_NEAR(partial[2].im, 1, 8 * kEps);
}

}  // namespace
}  // namespace quob::numerics
