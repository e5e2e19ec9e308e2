#include "estimation/filter_weights.h"

namespace quob::estimation {

FilterWeights HendersonWeights(std::int64_t m) {
  FilterWeights w;
  if (m < 1) return w;
  const std::int64_t p = (m + 3) / 2;
  const double e = static_cast<double>(p * p);
  const double pp = static_cast<double>(p);
  const double total =
      8.0 * pp * (e - 1.0) * (4.0 * e - 1.0) * (4.0 * e - 9.0) * (4.0 * e - 25.0) / 315.0;
  w.lags.reserve(static_cast<std::size_t>(m));
  w.coefficients.reserve(static_cast<std::size_t>(m));
  for (std::int64_t k = 0; k < m; ++k) {
    const std::int64_t j = k - (m - 1) / 2;
    const double j2 = static_cast<double>(j * j);
    const double value = (3.0 * e - 16.0 - 11.0 * j2) * ((pp + 1.0) * (pp + 1.0) - j2) * (e - j2) *
                         ((pp - 1.0) * (pp - 1.0) - j2) / total;
    w.lags.push_back(j);
    w.coefficients.push_back(value);
  }
  return w;
}

}  // namespace quob::estimation
