// Series moments over a sample with its mask, entry map and weights.
#include "estimation/least_squares/series_moments.h"

#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// Calls f(value, weight) for every usable entry.
template <class F>
std::int64_t ForUsable(const double* values, const ESample& s, F f) {
  std::int64_t count = 0;
  // A negative start gives no entries at all.
  for (std::int64_t t = s.start; s.start >= 0 && t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    const std::int64_t i = s.Mapped(t);
    if (!runtime::IsValidValue(values[i])) continue;
    // Value and weight are both read at the mapped entry i, not at t.
    f(values[i], s.weight != nullptr ? s.weight[i] : 1.0);
    ++count;
  }
  return count;
}

}  // namespace

std::int64_t SeriesMoments(const double* values, const ESample& sample, int k, bool centre, double* out) {
  // out needs k + 1 elements but at least 2, since out[1] is written even for k = 0.
  for (int j = 0; j <= k; ++j) out[j] = 0.0;
  double sum = 0.0, weights = 0.0;
  const std::int64_t count = ForUsable(values, sample, [&](double v, double w) {
    sum += w * v;
    weights += w;
  });
  if (sample.weight == nullptr) weights = static_cast<double>(count);
  out[0] = weights;
  out[1] = sum;
  // With a total weight of zero, out[1] keeps the plain sum and the higher moments stay 0.
  if (weights == 0.0) return count;
  out[1] = sum / weights;
  if (k <= 1) return count;
  // Centring needs the finished mean, hence a second pass. Centred values 1, 2, 3, 4 add up to 5
  // for j = 2, which the division by 4 turns into 1.25.
  ForUsable(values, sample, [&](double v, double w) {
    const double c = centre ? v - out[1] : v;
    double power = c;
    for (int j = 2; j <= k; ++j) {
      power *= c;
      out[j] += w * power;
    }
  });
  for (int j = 2; j <= k; ++j) out[j] /= weights;
  return count;
}

// Without weights both sums equal the count.
std::int64_t SeriesWeightSums(const double* values, const ESample& sample, double* out) {
  out[0] = out[1] = out[2] = 0.0;
  return ForUsable(values, sample, [&](double, double w) {
    out[1] += w;
    out[2] += w * w;
  });
}

}  // namespace quob::estimation
