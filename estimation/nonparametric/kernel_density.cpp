// Kernels, kernel density with its derivative, and the histogram density.
#include <algorithm>
#include <cmath>
#include <vector>

#include "estimation/nonparametric/nonparametric.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {
constexpr double kInvSqrt2Pi = 0.39894228040143265;
constexpr double kNegligible = 1e-300;  // a kernel value below it ends a run along the grid

struct Value {
  double x, w;
};

// True when the points are evenly spaced (to rounding) with a spacing below h.
bool EvenGrid(const double* points, std::int64_t count, double h, double* step) {
  if (count < 3) return false;
  const double d = (points[count - 1] - points[0]) / static_cast<double>(count - 1);
  if (!(d > 0.0) || !(d < h)) return false;
  const double tolerance = 1e-12 * (std::fabs(points[0]) + std::fabs(points[count - 1]) + d);
  for (std::int64_t j = 0; j < count; ++j)
    if (!runtime::IsValidValue(points[j]) || std::fabs(points[j] - (points[0] + static_cast<double>(j) * d)) > tolerance)
      return false;
  *step = d;
  return true;
}

// Gaussian sums on an even grid z_j = z_0 + j d. From the grid point nearest to x, the
// kernel values of the neighbours follow by one product each: with u_j = (x - z_j)/h and
// delta = d/h, exp(-u_{j+1}^2/2) = exp(-u_j^2/2) exp(u_* delta) exp(-(m + 1/2) delta^2), m
// the distance from the nearest point; walking down likewise with exp(-u_* delta). A run
// ends where the value falls below 1e-300 (it only falls further).
void GaussianSumsOnGrid(const std::vector<Value>& values, double z0, double d, std::int64_t count, double h,
                        double* sum, double* dsum) {
  const double delta = d / h;
  std::vector<double> factor(static_cast<std::size_t>(count));
  for (std::int64_t m = 0; m < count; ++m) factor[static_cast<std::size_t>(m)] = std::exp(-(static_cast<double>(m) + 0.5) * delta * delta);
  std::fill(sum, sum + count, 0.0);
  std::fill(dsum, dsum + count, 0.0);
  for (const Value& v : values) {
    const double position = (v.x - z0) / d;
    const std::int64_t nearest = std::clamp<std::int64_t>(std::llround(std::clamp(position, -1.0, static_cast<double>(count))), 0, count - 1);
    const double u = (v.x - (z0 + static_cast<double>(nearest) * d)) / h;
    const double k0 = std::exp(-0.5 * u * u);
    if (k0 < kNegligible) continue;
    sum[nearest] += k0 * v.w;
    dsum[nearest] += k0 * u * v.w;
    const double up = std::exp(u * delta), down = std::exp(-u * delta);
    double k = k0;
    for (std::int64_t j = nearest + 1, m = 0; j < count; ++j, ++m) {
      k *= up * factor[static_cast<std::size_t>(m)];
      if (k < kNegligible) break;
      sum[j] += k * v.w;
      dsum[j] += k * (u - static_cast<double>(m + 1) * delta) * v.w;
    }
    k = k0;
    for (std::int64_t j = nearest - 1, m = 0; j >= 0; --j, ++m) {
      k *= down * factor[static_cast<std::size_t>(m)];
      if (k < kNegligible) break;
      sum[j] += k * v.w;
      dsum[j] += k * (u + static_cast<double>(m + 1) * delta) * v.w;
    }
  }
}

}  // namespace

double KernelValue(int code, double u) {
  const double a = std::fabs(u);
  switch (code) {
    case 1: return a < 1.0 ? 1.0 - u * u : 0.0;
    case 2: return a < 1.0 ? 1.0 - a : 0.0;
    case 3: return std::exp(-0.5 * u * u);
    case 4: {
      const double e = std::exp(-a);  // symmetric form, no overflow
      return e / ((1.0 + e) * (1.0 + e));
    }
    case 5: return a < 1.0 ? 0.5 : 0.0;
    case 6:
      if (a < 0.5) return 4.0 / 3.0 - 8.0 * u * u * (1.0 - a);
      return a < 1.0 ? (8.0 / 3.0) * (1.0 - a) * (1.0 - a) * (1.0 - a) : 0.0;
    default: return 0.0;
  }
}

void KernelDensity(const double* x, const ESample& s, const double* points, std::int64_t count, int code,
                   double h, double* density, double* derivative, const double* weights) {
  const double missing = runtime::MissingValue();
  // The counted values with their weights, sorted, so that each point sums only the values
  // its kernel reaches: |u| < 1 for the compact kernels; beyond |u| = 40 the Gaussian and
  // beyond |u| = 750 the logistic kernel are exactly 0 in double precision.
  std::vector<Value> values;
  double total = 0.0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    const std::int64_t e = s.Mapped(t);
    if (!runtime::IsValidValue(x[e])) continue;
    const double w = weights != nullptr ? weights[e] : 1.0;
    values.push_back({x[e], w});
    total += w;
  }
  std::sort(values.begin(), values.end(), [](const Value& a, const Value& b) { return a.x < b.x; });
  const double reach = (code == 3 ? 40.0 : code == 4 ? 750.0 : 1.0) * h;
  const double norm = code == 3 ? kInvSqrt2Pi / (total * h) : code == 1 ? 1.0 / (h * (4.0 / 3.0) * total) : 1.0 / (total * h);
  const double inverse_h = 1.0 / h;
  double step = 0.0;
  if (code == 3 && total != 0.0 && EvenGrid(points, count, h, &step)) {
    std::vector<double> sums(static_cast<std::size_t>(count)), dsums(static_cast<std::size_t>(count));
    GaussianSumsOnGrid(values, points[0], step, count, h, sums.data(), dsums.data());
    for (std::int64_t i = 0; i < count; ++i) {
      density[i] = sums[static_cast<std::size_t>(i)] * norm;
      if (derivative != nullptr) derivative[i] = kInvSqrt2Pi * dsums[static_cast<std::size_t>(i)] / (total * h * h);
    }
    return;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    const double z = points[i];
    if (total == 0.0 || !runtime::IsValidValue(z)) {
      density[i] = missing;
      if (derivative != nullptr) derivative[i] = missing;
      continue;
    }
    const auto first = std::lower_bound(values.begin(), values.end(), z - reach,
                                        [](const Value& a, double b) { return a.x < b; });
    const auto last = std::upper_bound(first, values.end(), z + reach, [](double b, const Value& a) { return b < a.x; });
    double sum = 0.0, dsum = 0.0;
    if (code == 3) {
      for (auto v = first; v != last; ++v) {
        const double u = (v->x - z) * inverse_h, k = std::exp(-0.5 * u * u) * v->w;
        sum += k;
        dsum += k * u;
      }
    } else {
      for (auto v = first; v != last; ++v) {
        const double u = (v->x - z) * inverse_h, k = KernelValue(code, u) * v->w;
        sum += k;
        if (code == 4) dsum += std::tanh(0.5 * u) * k;  // the logistic kernel's slope factor
      }
    }
    density[i] = sum * norm;
    if (derivative != nullptr)
      derivative[i] = code == 3 ? kInvSqrt2Pi * dsum / (total * h * h) : code == 4 ? dsum / (total * h * h) : missing;
  }
}

void HistogramDensity(const double* x, const ESample& s, const double* points, std::int64_t count, double* density,
                      double** edges, const double* weights, bool counts, bool given_edges) {
  const std::int64_t n_edges = given_edges ? count : count + 1, bins = n_edges - 1;
  auto* e = new double[static_cast<std::size_t>(std::max<std::int64_t>(n_edges, 1))];
  *edges = e;
  if (given_edges) {
    std::copy(points, points + count, e);
  } else if (count == 1) {
    e[0] = e[1] = points[0];
  } else if (count > 1) {
    e[0] = 1.5 * points[0] - 0.5 * points[1];
    for (std::int64_t k = 1; k < count; ++k) e[k] = 0.5 * (points[k - 1] + points[k]);
    e[count] = 1.5 * points[count - 1] - 0.5 * points[count - 2];
  }
  std::fill(density, density + count, 0.0);
  if (bins < 1) {
    std::fill(density, density + count, runtime::MissingValue());
    return;
  }
  double total = 0.0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    const std::int64_t m = s.Mapped(t);
    const double v = x[m];
    if (!runtime::IsValidValue(v) || v < e[0] || v > e[bins]) continue;
    // Bisection for the last edge at most v; the last edge itself closes the last bin.
    std::int64_t lo = 0, hi = bins;
    while (hi - lo > 1) {
      const std::int64_t mid = (lo + hi) / 2;
      if (e[mid] <= v) lo = mid;
      else hi = mid;
    }
    const double w = weights != nullptr ? weights[m] : 1.0;
    density[lo] += w;
    total += w;
  }
  if (total == 0.0) {
    std::fill(density, density + count, runtime::MissingValue());
    return;
  }
  if (!counts)
    for (std::int64_t k = 0; k < bins; ++k) density[k] /= (e[k + 1] - e[k]) * total;
}

}  // namespace quob::estimation
