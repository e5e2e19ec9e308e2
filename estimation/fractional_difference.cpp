// Fractional differencing: gain (2 sin w)^d and phase (pi/2 - w) d applied in the
// frequency domain, w = pi j / M.
#include "estimation/fractional_difference.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "numerics/fft.h"
#include "runtime/missing_value.h"

namespace quob::estimation {

// Transforms the padded series, multiplies each frequency by the filter's gain and phase, and
// transforms back. With d = 0 the sample is copied as it stands, excluded entries included.
void FractionalDifference(const double* source, double* target, const language::ESample& s, double d, double fill) {
  if (s.end < s.start) return;
  if (d == 0.0) {
    for (std::int64_t t = s.start; t <= s.end; ++t) target[t] = source[t];
    return;
  }
  const std::int64_t n = s.end - s.start + 1;
  // Rounds log2(n) up, while an exact power of two stays put: n = 100 and n = 128 both give p = 7
  // and m = 256.
  const auto p = static_cast<std::int64_t>(std::floor(std::log2(static_cast<double>(n)) + 0.999999));
  const std::int64_t m = std::int64_t{2} << p;
  std::vector<double> re(static_cast<std::size_t>(m), fill), im(static_cast<std::size_t>(m), 0.0);
  std::vector<numerics::Complex> x(static_cast<std::size_t>(m));
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t t = s.start + i;
    if (s.Included(t) && runtime::IsValidValue(source[t])) re[static_cast<std::size_t>(i)] = source[t];
  }
  numerics::FFTMixedRadix(re.data(), im.data(), x.data(), m);
  const double scale = 1.0 / static_cast<double>(m);
  for (std::int64_t j = 0; j < m; ++j) {
    const double w = std::numbers::pi * static_cast<double>(j) / static_cast<double>(m);
    // A negative power of sin 0 would be infinite, so the zero frequency is dropped when d is
    // negative.
    const double h = j == 0 && d < 0.0 ? 0.0 : std::pow(2.0 * std::sin(w), d);
    const double theta = (std::numbers::pi / 2.0 - w) * d;
    const numerics::Complex& c = x[static_cast<std::size_t>(j)];
    double yr = 0.0, yi = 0.0;
    if (std::isfinite(theta)) {
      const double cs = std::cos(theta), sn = std::sin(theta);
      yr = h * (c.re * cs - c.im * sn);
      yi = h * (c.re * sn + c.im * cs);
    }
    re[static_cast<std::size_t>(j)] = yr * scale;
    // Storing the conjugate lets the same forward transform serve as the inverse; only the real
    // part is read afterwards.
    im[static_cast<std::size_t>(j)] = -yi * scale;
  }
  numerics::FFTMixedRadix(re.data(), im.data(), x.data(), m);
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t t = s.start + i;
    // The source entry is tested before its target is written, so both may be the same array.
    target[t] = runtime::IsValidValue(source[t]) ? x[static_cast<std::size_t>(i)].re : runtime::MissingValue();
  }
}

}  // namespace quob::estimation
