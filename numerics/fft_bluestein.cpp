// Bluestein's algorithm. With c(k) = e^(-pi i k^2 / a), X(t) = c(t) sum_s x(s) c(s)
// conj(c(t - s)): the sum is a circular convolution of length M >= 2a - 1, M of the form
// 2^i 3^j 5^k, done as two forward transforms of M points and one product. The exponent
// k^2 is reduced modulo 2a in integers, so the chirp is exact to rounding at any length.
#include "numerics/fft_bluestein.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "numerics/fft.h"
#include "runtime/application_hooks.h"

namespace quob::numerics {

namespace {

// The least length of the form 2^i 3^j 5^k that is at least n: the mixed-radix passes
// transform it without a direct pass.
std::int64_t ConvolutionLength(std::int64_t n) {
  std::int64_t best = 1;
  while (best < n) best *= 2;
  for (std::int64_t p5 = 1; p5 < best; p5 *= 5)
    for (std::int64_t p35 = p5; p35 < best; p35 *= 3) {
      std::int64_t m = p35;
      while (m < n) m *= 2;
      if (m < best) best = m;
    }
  return best;
}

}  // namespace

void FFTPassBluestein(double* re, double* im, std::int64_t a, std::int64_t n) {
  const std::int64_t m = ConvolutionLength(2 * a - 1);
  // The chirp c(k), k < a.
  std::vector<double> cr(static_cast<std::size_t>(a)), ci(static_cast<std::size_t>(a));
  std::int64_t q = 0;  // k^2 mod 2a
  for (std::int64_t k = 0; k < a; ++k) {
    const double angle = std::numbers::pi * static_cast<double>(q) / static_cast<double>(a);
    cr[k] = std::cos(angle);
    ci[k] = -std::sin(angle);
    q += 2 * k + 1;
    while (q >= 2 * a) q -= 2 * a;
  }
  // The transform of the convolution kernel conj(c(k)) at k and at m - k.
  std::vector<double> wr(static_cast<std::size_t>(m), 0.0), wi(static_cast<std::size_t>(m), 0.0);
  std::vector<Complex> kernel(static_cast<std::size_t>(m)), y(static_cast<std::size_t>(m));
  for (std::int64_t k = 0; k < a; ++k) {
    wr[k] = cr[k];
    wi[k] = -ci[k];
    if (k > 0) {
      wr[m - k] = cr[k];
      wi[m - k] = -ci[k];
    }
  }
  FFTMixedRadix(wr.data(), wi.data(), kernel.data(), m);
  const double inverse_m = 1.0 / static_cast<double>(m);
  for (std::int64_t g = 0; g < n; g += a) {
    runtime::PumpMessages(1);
    for (std::int64_t k = 0; k < a; ++k) {
      const double xr = re[g + k], xi = im[g + k];
      wr[k] = xr * cr[k] - xi * ci[k];
      wi[k] = xr * ci[k] + xi * cr[k];
    }
    for (std::int64_t k = a; k < m; ++k) wr[k] = wi[k] = 0.0;
    FFTMixedRadix(wr.data(), wi.data(), y.data(), m);
    // The inverse transform of Y K as the conjugate of the forward transform of conj(Y K).
    for (std::int64_t k = 0; k < m; ++k) {
      const Complex u = y[k], v = kernel[k];
      wr[k] = u.re * v.re - u.im * v.im;
      wi[k] = -(u.re * v.im + u.im * v.re);
    }
    FFTMixedRadix(wr.data(), wi.data(), y.data(), m);
    for (std::int64_t k = 0; k < a; ++k) {
      const double zr = y[k].re * inverse_m, zi = -y[k].im * inverse_m;
      re[g + k] = zr * cr[k] - zi * ci[k];
      im[g + k] = zr * ci[k] + zi * cr[k];
    }
  }
}

}  // namespace quob::numerics
