// Nadaraya-Watson kernel regression and the nearest-neighbour window fits.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "estimation/nonparametric/nonparametric.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// The included (x, y) pairs with valid values at their mapped entries, by ascending x.
std::vector<std::pair<double, double>> SortedPairs(const double* y, const double* x, const ESample& s) {
  std::vector<std::pair<double, double>> v;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    const std::int64_t e = s.Mapped(t);
    if (runtime::IsValidValue(x[e]) && runtime::IsValidValue(y[e])) v.emplace_back(x[e], y[e]);
  }
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return v;
}

// Slides the window [left, left + width) toward each point by ascending value and calls fit
// with it; the window only moves right, so the points are visited in sorted order and each
// fit goes back to its point's place: the grid's order does not change the fits.
template <typename Fit>
void SlideWindow(const std::vector<std::pair<double, double>>& v, const double* points, std::int64_t count,
                 double fraction, double* out, Fit fit) {
  const auto n = static_cast<std::int64_t>(v.size());
  const auto width = static_cast<std::int64_t>(std::floor(static_cast<double>(n) * fraction));
  std::vector<std::int64_t> order(static_cast<std::size_t>(count > 0 ? count : 0));
  for (std::int64_t i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
  // Missing points go last (their fits are replaced by the caller).
  std::stable_sort(order.begin(), order.end(), [points](std::int64_t a, std::int64_t b) {
    const bool va = runtime::IsValidValue(points[a]), vb = runtime::IsValidValue(points[b]);
    if (va != vb) return va;
    return va && points[a] < points[b];
  });
  std::int64_t left = 0;
  for (const std::int64_t i : order) {
    if (width < 1) {
      out[i] = runtime::MissingValue();
      continue;
    }
    const double z = points[i];
    while (left + width - 1 < n - 1 &&
           v[static_cast<std::size_t>(left + width)].first - z < z - v[static_cast<std::size_t>(left)].first)
      ++left;
    out[i] = fit(left, left + width - 1, z);
  }
}

}  // namespace

void KernelRegression(const double* y, const double* x, const ESample& s, double* fit, const double* points,
                      std::int64_t count, int code, double h) {
  for (std::int64_t i = 0; i < count; ++i) {
    double num = 0.0, den = 0.0;
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      if (!s.Included(t)) continue;
      const std::int64_t e = s.Mapped(t);
      if (!runtime::IsValidValue(x[e]) || !runtime::IsValidValue(y[e])) continue;
      double k = KernelValue(code, (x[e] - points[i]) / h);
      if (s.weight != nullptr) k *= s.weight[e];
      num += k * y[e];
      den += k;
    }
    fit[i] = den == 0.0 ? runtime::MissingValue() : num / den;
  }
}

void LocalLinearRegression(const double* y, const double* x, const ESample& s, double* fit, const double* points,
                           std::int64_t count, double fraction) {
  const auto v = SortedPairs(y, x, s);
  SlideWindow(v, points, count, fraction, fit, [&](std::int64_t l, std::int64_t r, double z) {
    const double xl = v[static_cast<std::size_t>(l)].first, xr = v[static_cast<std::size_t>(r)].first;
    if (xl == xr) return runtime::MissingValue();  // no slope can be fitted
    const double e = std::max(z - xl, xr - z);
    double s0 = 0, s1 = 0, s2 = 0, t0 = 0, t1 = 0;
    for (std::int64_t j = l; j <= r; ++j) {
      const auto [xj, yj] = v[static_cast<std::size_t>(j)];
      double w = 1.0;
      if (e != 0.0) {
        const double a = std::fabs(xj - z) / e, c = 1.0 - a * a * a;
        w = c * c * c;
      }
      s0 += w;
      s1 += w * xj;
      s2 += w * xj * xj;
      t0 += w * yj;
      t1 += w * xj * yj;
    }
    const double den = s2 * s0 - s1 * s1;
    return den == 0.0 ? runtime::MissingValue() : (s2 * t0 - s1 * t1 + (s0 * t1 - s1 * t0) * z) / den;
  });
}

void NearestNeighbourMean(const double* y, const double* x, const ESample& s, double* fit, const double* points,
                          std::int64_t count, double fraction) {
  const auto v = SortedPairs(y, x, s);
  SlideWindow(v, points, count, fraction, fit, [&](std::int64_t l, std::int64_t r, double) {
    double sum = 0.0;
    for (std::int64_t j = l; j <= r; ++j) sum += v[static_cast<std::size_t>(j)].second;
    return sum / static_cast<double>(r - l + 1);
  });
}

}  // namespace quob::estimation
