// Binomial expansion of the differencing operators.
#include "estimation/differencing_polynomial.h"

namespace quob::estimation {
namespace {

// Coefficients of (1 - z)^n, powers 0..n.
std::vector<double> Binomial(std::int64_t n) {
  // Each coefficient follows from the one before, without factorials: for n = 2 the loop gives 1,
  // then 1 * -2 / 1 = -2, then -2 * -1 / 2 = 1.
  std::vector<double> c(static_cast<std::size_t>(n + 1));
  c[0] = 1.0;
  for (std::int64_t i = 0; i < n; ++i)
    c[static_cast<std::size_t>(i + 1)] = c[static_cast<std::size_t>(i)] * static_cast<double>(i - n) / static_cast<double>(i + 1);
  return c;
}

}  // namespace

FilterWeights DifferencingPolynomial(std::int64_t d, std::int64_t sd, std::int64_t span) {
  FilterWeights w;
  // A negative order counts as 0, whose expansion is the single term 1.
  if (d < 0) d = 0;
  if (sd < 0) sd = 0;
  const std::vector<double> c = Binomial(d), g = Binomial(sd);
  for (std::int64_t i = 0; i <= d; ++i)
    for (std::int64_t j = 0; j <= sd; ++j) {
      // With d = 1, sd = 1 and span 12 the terms come out as lags 0, 12, 1, 13 with coefficients
      // 1, -1, -1, 1.
      w.lags.push_back(i + j * span);
      w.coefficients.push_back(c[static_cast<std::size_t>(i)] * g[static_cast<std::size_t>(j)]);
    }
  return w;
}

}  // namespace quob::estimation
