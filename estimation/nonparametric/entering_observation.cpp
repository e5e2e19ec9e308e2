// Weighted median of the residual ratios: by a full stable order, and by selection.
#include "estimation/nonparametric/entering_observation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quob::estimation {
namespace {

using Item = RatioWorkspace::Item;

bool Before(const Item& a, const Item& b) { return a.ratio < b.ratio || (a.ratio == b.ratio && a.index < b.index); }

// Below this many items the rest of a range is ordered and walked.
constexpr std::int64_t kWalkAt = 24;
// From this many items the first pivot is chosen from a sample of kSample.
constexpr std::int64_t kSampleFrom = 4096;
constexpr std::int64_t kSample = 63;

}  // namespace

std::int64_t EnteringObservationBySort(const double* v, const double* residual, std::int64_t n, double tau,
                                       RatioWorkspace& work) {
  std::vector<double>& ratio = work.ratios;
  std::vector<std::int64_t>& order = work.order;
  ratio.resize(static_cast<std::size_t>(n));
  order.resize(static_cast<std::size_t>(n));
  for (std::int64_t j = 0; j < n; ++j) ratio[static_cast<std::size_t>(j)] = v[j] == 0.0 ? 0.0 : residual[j] / v[j];
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::int64_t x, std::int64_t y) {
    return ratio[static_cast<std::size_t>(x)] < ratio[static_cast<std::size_t>(y)];
  });
  if (tau != 0.5) {
    double total = 0.0, so_far = 0.0;
    for (std::int64_t j = 0; j < n; ++j) total += (v[j] >= 0.0 ? tau : 1.0 - tau) * std::fabs(v[j]);
    for (std::int64_t u : order) {
      so_far += (v[u] >= 0.0 ? 1.0 - tau : tau) * std::fabs(v[u]);
      total -= (v[u] >= 0.0 ? tau : 1.0 - tau) * std::fabs(v[u]);
      if (so_far > total) return u;
    }
  } else {
    double left = -1e-5;
    for (std::int64_t j = 0; j < n; ++j) left += 0.5 * std::fabs(v[j]);
    for (std::int64_t u : order) {
      left -= std::fabs(v[u]);
      if (left < 0.0) return u;
    }
  }
  return order.back();
}

std::int64_t EnteringObservation(const double* v, const double* residual, std::int64_t n, double tau,
                                 RatioWorkspace& work) {
  if (n < 2 * kWalkAt) return EnteringObservationBySort(v, residual, n, tau, work);
  // The walk stops at the first observation where the weights passed exceed `target`:
  // for tau = 0.5 the weight is |v| and the target the half-sum less 1e-5; otherwise
  // both running sums of the walk together pass |v| times tau and 1 - tau.
  std::vector<Item>& items = work.items;
  items.resize(static_cast<std::size_t>(n));
  double target = 0.0, total = 0.0;
  bool ordered = true;
  if (tau != 0.5) {
    for (std::int64_t j = 0; j < n; ++j) {
      const double a = std::fabs(v[j]);
      const double w = (v[j] >= 0.0 ? tau : 1.0 - tau) * a + (v[j] >= 0.0 ? 1.0 - tau : tau) * a;
      target += (v[j] >= 0.0 ? tau : 1.0 - tau) * a;
      const double r = v[j] == 0.0 ? 0.0 : residual[j] / v[j];
      ordered = ordered && r == r;
      items[static_cast<std::size_t>(j)] = {r, w, j};
      total += w;
    }
  } else {
    target = -1e-5;
    for (std::int64_t j = 0; j < n; ++j) {
      const double a = std::fabs(v[j]);
      target += 0.5 * a;
      const double r = v[j] == 0.0 ? 0.0 : residual[j] / v[j];
      ordered = ordered && r == r;
      items[static_cast<std::size_t>(j)] = {r, a, j};
      total += a;
    }
  }
  if (!ordered || !std::isfinite(total)) return EnteringObservationBySort(v, residual, n, tau, work);
  // Both the walk's sums and the partial sums here are within n + 64 roundings of the
  // exact sums, each bounded by |target| + total; a choice this far from the target is
  // the walk's own.
  const double margin = static_cast<double>(n + 64) * 0x1p-50 * (std::fabs(target) + total);
  Item* it = items.data();
  std::int64_t lo = 0, hi = n, rounds = 0;
  const std::int64_t max_rounds = 4 * static_cast<std::int64_t>(std::log2(static_cast<double>(n))) + 16;
  double passed = 0.0;  // weights of everything before [lo, hi)
  while (hi - lo > kWalkAt && rounds++ < max_rounds) {
    if (rounds == 1 && n >= kSampleFrom && total > 0.0) {
      // The first pivot is the sampled observation where the sample's weights reach the
      // target's share of all the weights, so that the first split falls near the median.
      std::int64_t place[kSample];
      for (std::int64_t s = 0; s < kSample; ++s) place[s] = s * (n / kSample);
      std::sort(place, place + kSample, [it](std::int64_t x, std::int64_t y) { return Before(it[x], it[y]); });
      double sample_total = 0.0;
      for (const std::int64_t x : place) sample_total += it[x].weight;
      const double share = std::max(0.0, target) / total * sample_total;
      std::int64_t at = kSample - 1;
      double sum = 0.0;
      for (std::int64_t s = 0; s < kSample; ++s) {
        sum += it[place[s]].weight;
        if (sum > share) {
          at = s;
          break;
        }
      }
      std::swap(it[place[at]], it[hi - 1]);
    } else {
      // Median of three as pivot, moved to the end of the range.
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (Before(it[mid], it[lo])) std::swap(it[mid], it[lo]);
      if (Before(it[hi - 1], it[lo])) std::swap(it[hi - 1], it[lo]);
      if (Before(it[mid], it[hi - 1])) std::swap(it[mid], it[hi - 1]);
    }
    const Item pivot = it[hi - 1];
    std::int64_t p = lo;
    double below = 0.0;
    for (std::int64_t i = lo; i < hi - 1; ++i)
      if (Before(it[i], pivot)) {
        below += it[i].weight;
        std::swap(it[i], it[p++]);
      }
    std::swap(it[p], it[hi - 1]);
    if (passed + below > target) {
      hi = p;
    } else if (passed + below + pivot.weight > target) {
      lo = p;
      hi = p + 1;
      passed += below;
      break;
    } else {
      passed += below + pivot.weight;
      lo = p + 1;
    }
  }
  std::sort(it + lo, it + hi, Before);
  for (std::int64_t i = lo; i < hi; ++i) {
    if (passed + it[i].weight > target) {
      if (passed <= target - margin && passed + it[i].weight > target + margin) return it[i].index;
      return EnteringObservationBySort(v, residual, n, tau, work);
    }
    passed += it[i].weight;
  }
  // No observation reaches the target: the walk ends on the largest ratio, which the
  // last range holds.
  if (passed <= target - margin && hi == n && lo < hi) return it[hi - 1].index;
  return EnteringObservationBySort(v, residual, n, tau, work);
}

}  // namespace quob::estimation
