// Kernels, kernel density with its derivative, and the histogram density.
#include <algorithm>
#include <cmath>
#include <vector>

#include "estimation/nonparametric.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {
// Estimates densities at a list of points from the included, valid entries of a sample, either
// with a kernel or by counting into bins. KernelDensity runs over the whole sample for each point
// and calls KernelValue for each usable entry. KernelValue leaves out the constants of codes 1 and
// 3, which KernelDensity puts back. HistogramDensity builds its edges first and then places each
// value by bisection. Both give the missing value where no weight was collected.
constexpr double kInvSqrt2Pi = 0.39894228040143265;
}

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
      // The two pieces meet at a = 0.5: 4/3 - 8 * 0.25 * 0.5 and (8/3) * 0.125 are both 1/3.
      if (a < 0.5) return 4.0 / 3.0 - 8.0 * u * u * (1.0 - a);
      return a < 1.0 ? (8.0 / 3.0) * (1.0 - a) * (1.0 - a) * (1.0 - a) : 0.0;
    default: return 0.0;
  }
}

void KernelDensity(const double* x, const ESample& s, const double* points, std::int64_t count, int code,
                   double h, double* density, double* derivative, const double* weights) {
  const double missing = runtime::MissingValue();
  for (std::int64_t i = 0; i < count; ++i) {
    const double z = points[i];
    double sum = 0.0, dsum = 0.0, total = 0.0;
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      if (!s.Included(t)) continue;
      const std::int64_t e = s.Mapped(t);
      if (!runtime::IsValidValue(x[e])) continue;
      const double u = (x[e] - z) / h, k = KernelValue(code, u);
      double c = 0.0;
      // The derivative is taken in z, and u falls as z rises, so c is minus the kernel's own
      // slope: u * k for code 3. The second factor 1/h is applied after the loop.
      if (code == 3) c = k * u;
      else if (code == 4) c = (2.0 * std::exp(u) / (std::exp(u) + 1.0) - 1.0) * k;
      const double w = weights != nullptr ? weights[e] : 1.0;
      sum += k * w;
      dsum += c * w;
      total += w;
    }
    // Besides an empty sample, this catches weights that sum to zero, which would otherwise be a
    // divisor.
    if (total == 0.0) {
      density[i] = missing;
      if (derivative != nullptr) derivative[i] = missing;
      continue;
    }
    // Code 1 integrates to 4/3 over -1..1 and code 3 to sqrt(2 pi), hence their extra factors; the
    // other kernels already integrate to 1.
    density[i] = code == 3 ? kInvSqrt2Pi * sum / (total * h) : code == 1 ? sum / (h * (4.0 / 3.0) * total) : sum / (total * h);
    if (derivative != nullptr)
      derivative[i] = code == 3 ? kInvSqrt2Pi * dsum / (total * h * h) : code == 4 ? dsum / (total * h * h) : missing;
  }
}

void HistogramDensity(const double* x, const ESample& s, const double* points, std::int64_t count, double* density,
                      double** edges, const double* weights, bool counts, bool given_edges) {
  const std::int64_t n_edges = given_edges ? count : count + 1, bins = n_edges - 1;
  // The array passes to the caller through edges, on the early returns too, and must be released
  // with delete[].
  auto* e = new double[static_cast<std::size_t>(std::max<std::int64_t>(n_edges, 1))];
  *edges = e;
  if (given_edges) {
    std::copy(points, points + count, e);
  } else if (count == 1) {
    e[0] = e[1] = points[0];
  } else if (count > 1) {
    // Inner edges lie halfway between neighbouring points, and the outer ones mirror the nearest
    // inner edge: points 1, 2, 4 give edges 0.5, 1.5, 3, 5.
    e[0] = 1.5 * points[0] - 0.5 * points[1];
    for (std::int64_t k = 1; k < count; ++k) e[k] = 0.5 * (points[k - 1] + points[k]);
    e[count] = 1.5 * points[count - 1] - 0.5 * points[count - 2];
  }
  // With given edges there is one bin fewer than count, so the last element of density keeps this
  // 0.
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
    // With edges 0, 1, 2, 3, the value 1 ends at lo = 1 and the value 3 at lo = 2.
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
  // total holds only the weight that fell between the outer edges, so the bars integrate to 1 over
  // that range, not over the whole sample.
  if (!counts)
    for (std::int64_t k = 0; k < bins; ++k) density[k] /= (e[k + 1] - e[k]) * total;
}

}  // namespace quob::estimation
