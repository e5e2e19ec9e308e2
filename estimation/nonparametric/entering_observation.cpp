// Weighted median of the residual ratios: by a full stable order, by selection, and by a
// selection within a bracket found in one pass on a team.
#include "estimation/nonparametric/entering_observation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "numerics/kernel_team.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quob::estimation {
namespace {

using Item = RatioWorkspace::Item;

bool Before(const Item& a, const Item& b) { return a.ratio < b.ratio || (a.ratio == b.ratio && a.index < b.index); }
// The same order as an object, which the sorts inline.
constexpr auto kBefore = [](const Item& a, const Item& b) { return Before(a, b); };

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

namespace {

constexpr std::int64_t kNotAmong = -1;   // the weights of the items never pass the target
constexpr std::int64_t kUndecided = -2;  // the sums come within the rounding of the target

// The item of it[0, count) where the weights passed, taken in the order of Before after
// `passed` of the items before them all, first exceed `target`; `total` is the sum of their
// weights, and `last` says that no item follows them, so that the walk ends on the last
// of them when none reaches the target. Partitions around pivots and orders only the
// last few dozen.
std::int64_t Choose(Item* it, std::int64_t count, double passed, double target, double total, double margin,
                    bool last) {
  std::int64_t lo = 0, hi = count, rounds = 0;
  const std::int64_t max_rounds = 4 * static_cast<std::int64_t>(std::log2(static_cast<double>(std::max<std::int64_t>(count, 2)))) + 16;
  while (hi - lo > kWalkAt && rounds++ < max_rounds) {
    if (rounds == 1 && count >= kSampleFrom && total > 0.0) {
      // The first pivot is the sampled item where the sample's weights reach the share of
      // the target left among all the weights, so that the first split falls near it.
      std::int64_t place[kSample];
      for (std::int64_t s = 0; s < kSample; ++s) place[s] = s * (count / kSample);
      std::sort(place, place + kSample, [it](std::int64_t x, std::int64_t y) { return Before(it[x], it[y]); });
      double sample_total = 0.0;
      for (const std::int64_t x : place) sample_total += it[x].weight;
      const double share = std::max(0.0, target - passed) / total * sample_total;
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
  std::sort(it + lo, it + hi, kBefore);
  for (std::int64_t i = lo; i < hi; ++i) {
    if (passed + it[i].weight > target) {
      if (passed <= target - margin && passed + it[i].weight > target + margin) return it[i].index;
      return kUndecided;
    }
    passed += it[i].weight;
  }
  if (!last) return kNotAmong;
  // No observation reaches the target: the walk ends on the largest ratio, which the
  // last range holds.
  if (passed <= target - margin && hi == count && lo < hi) return it[hi - 1].index;
  return kUndecided;
}

// Both the walk's sums and the partial sums here, in whatever order they are taken, are
// within n + 64 roundings of the exact sums, each bounded by |target| + total; a choice
// this far from the target is the walk's own.
double Margin(std::int64_t n, double target, double total) {
  return static_cast<double>(n + 64) * 0x1p-50 * (std::fabs(target) + total);
}

// From this many observations the ratios are bracketed first, from a sample of
// kBracketSample spread evenly over them; the bracket holds kBracketShare of the sample's
// weights on each side of the target's share.
constexpr std::int64_t kBracketFrom = 16384;
constexpr std::int64_t kBracketSample = 1024;
constexpr double kBracketShare = 0.06;

// Ratio, weight and share of the target of observation j: for tau = 0.5 the weight is
// |v| and the target the half-sum (less 1e-5); otherwise both running sums of the walk
// together pass |v| times tau and 1 - tau, and the target is the first of them.
struct Terms {
  double ratio, weight, target;
};
inline Terms TermsOf(double vj, double rj, double tau, bool half) {
  const double a = std::fabs(vj);
  const double r = vj == 0.0 ? 0.0 : rj / vj;
  if (half) return {r, a, 0.5 * a};
  const double up = (vj >= 0.0 ? tau : 1.0 - tau) * a;
  return {r, up + (vj >= 0.0 ? 1.0 - tau : tau) * a, up};
}

// The sums of observations [from, to) for the bracket (low, high), the items inside it
// written to kept in the order of the observations. Two observations to a vector where the
// processor has SSE2, each lane with the operations of TermsOf; a term a sum does not take
// is added as +0.
RatioWorkspace::Part BracketPart(const double* v, const double* residual, std::int64_t from, std::int64_t to,
                                 double tau, const Item& low, const Item& high, Item* kept) {
  const bool half = tau == 0.5;
  RatioWorkspace::Part part;
  std::int64_t count = 0, j = from;
#if defined(__SSE2__)
  const __m128d zero = _mm_setzero_pd(), magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
  const __m128d up = _mm_set1_pd(half ? 0.5 : tau), down = _mm_set1_pd(1.0 - tau), two = _mm_set1_pd(2.0);
  const __m128d low_ratio = _mm_set1_pd(low.ratio), high_ratio = _mm_set1_pd(high.ratio);
  // The positions as doubles (exact below 2^53) for the ties with the pivots.
  const __m128d low_index = _mm_set1_pd(static_cast<double>(low.index));
  const __m128d high_index = _mm_set1_pd(static_cast<double>(high.index));
  __m128d place = _mm_set_pd(static_cast<double>(from + 1), static_cast<double>(from));
  __m128d target = zero, total = zero, below_sum = zero, between = zero, unordered = zero;
  for (; j + 2 <= to; j += 2) {
    const __m128d vv = _mm_loadu_pd(v + j), rr = _mm_loadu_pd(residual + j);
    const __m128d a = _mm_and_pd(vv, magnitude);
    const __m128d ratio = _mm_andnot_pd(_mm_cmpeq_pd(vv, zero), _mm_div_pd(rr, vv));
    unordered = _mm_or_pd(unordered, _mm_cmpunord_pd(ratio, ratio));
    __m128d weight, share;
    if (half) {
      weight = a;
      share = _mm_mul_pd(up, a);
    } else {
      const __m128d nonneg = _mm_cmpge_pd(vv, zero);
      share = _mm_mul_pd(_mm_or_pd(_mm_and_pd(nonneg, up), _mm_andnot_pd(nonneg, down)), a);
      weight = _mm_add_pd(share, _mm_mul_pd(_mm_or_pd(_mm_and_pd(nonneg, down), _mm_andnot_pd(nonneg, up)), a));
    }
    const __m128d below = _mm_or_pd(_mm_cmplt_pd(ratio, low_ratio),
                                    _mm_and_pd(_mm_cmpeq_pd(ratio, low_ratio), _mm_cmplt_pd(place, low_index)));
    const __m128d above = _mm_or_pd(_mm_cmplt_pd(high_ratio, ratio),
                                    _mm_and_pd(_mm_cmpeq_pd(ratio, high_ratio), _mm_cmplt_pd(high_index, place)));
    const __m128d inside = _mm_andnot_pd(_mm_or_pd(below, above), _mm_castsi128_pd(_mm_set1_epi32(-1)));
    target = _mm_add_pd(target, share);
    total = _mm_add_pd(total, weight);
    below_sum = _mm_add_pd(below_sum, _mm_and_pd(below, weight));
    between = _mm_add_pd(between, _mm_and_pd(inside, weight));
    place = _mm_add_pd(place, two);
    // Both lanes are written; the count moves past those inside the bracket.
    const int keep = _mm_movemask_pd(inside);
    _mm_storel_pd(&kept[count].ratio, ratio);
    _mm_storel_pd(&kept[count].weight, weight);
    kept[count].index = j;
    count += keep & 1;
    _mm_storeh_pd(&kept[count].ratio, ratio);
    _mm_storeh_pd(&kept[count].weight, weight);
    kept[count].index = j + 1;
    count += keep >> 1;
  }
  double lanes[2];
  const auto add_lanes = [&lanes](__m128d x) {
    _mm_storeu_pd(lanes, x);
    return lanes[0] + lanes[1];
  };
  part.target = add_lanes(target);
  part.total = add_lanes(total);
  part.below = add_lanes(below_sum);
  part.between = add_lanes(between);
  part.ordered = _mm_movemask_pd(unordered) == 0;
#endif
  for (; j < to; ++j) {
    const Terms terms = TermsOf(v[j], residual[j], tau, half);
    part.ordered = part.ordered && terms.ratio == terms.ratio;
    part.target += terms.target;
    part.total += terms.weight;
    const Item item{terms.ratio, terms.weight, j};
    if (Before(item, low)) {
      part.below += terms.weight;
    } else if (!Before(high, item)) {
      part.between += terms.weight;
      kept[count++] = item;
    }
  }
  part.count = count;
  return part;
}

}  // namespace

std::int64_t EnteringObservation(const double* v, const double* residual, std::int64_t n, double tau,
                                 RatioWorkspace& work) {
  if (n < 2 * kWalkAt) return EnteringObservationBySort(v, residual, n, tau, work);
  // The walk stops at the first observation where the weights passed exceed `target`.
  std::vector<Item>& items = work.items;
  items.resize(static_cast<std::size_t>(n));
  const bool half = tau == 0.5;
  double target = half ? -1e-5 : 0.0, total = 0.0;
  bool ordered = true;
  for (std::int64_t j = 0; j < n; ++j) {
    const Terms terms = TermsOf(v[j], residual[j], tau, half);
    target += terms.target;
    ordered = ordered && terms.ratio == terms.ratio;
    items[static_cast<std::size_t>(j)] = {terms.ratio, terms.weight, j};
    total += terms.weight;
  }
  if (!ordered || !std::isfinite(total)) return EnteringObservationBySort(v, residual, n, tau, work);
  const std::int64_t u = Choose(items.data(), n, 0.0, target, total, Margin(n, target, total), true);
  return u >= 0 ? u : EnteringObservationBySort(v, residual, n, tau, work);
}

std::int64_t EnteringObservation(const double* v, const double* residual, std::int64_t n, double tau,
                                 RatioWorkspace& work, numerics::KernelTeam* team) {
  if (n < kBracketFrom) return EnteringObservation(v, residual, n, tau, work);
  const bool half = tau == 0.5;
  // The bracket: the sampled items where the sample's weights pass the target's share
  // less and more kBracketShare. Without a lower pivot nothing is below the bracket,
  // without an upper one nothing above it.
  Item sample[kBracketSample];
  const std::int64_t stride = n / kBracketSample;
  double sample_target = 0.0, sample_total = 0.0;
  for (std::int64_t s = 0; s < kBracketSample; ++s) {
    const std::int64_t j = s * stride;
    const Terms terms = TermsOf(v[j], residual[j], tau, half);
    if (terms.ratio != terms.ratio) return EnteringObservation(v, residual, n, tau, work);
    sample[s] = {terms.ratio, terms.weight, j};
    sample_target += terms.target;
    sample_total += terms.weight;
  }
  if (!(sample_total > 0.0) || !std::isfinite(sample_total)) return EnteringObservation(v, residual, n, tau, work);
  std::sort(sample, sample + kBracketSample, kBefore);
  const double share = sample_target / sample_total;
  const double low_at = (share - kBracketShare) * sample_total, high_at = (share + kBracketShare) * sample_total;
  Item low{-std::numeric_limits<double>::infinity(), 0.0, -1};
  Item high{std::numeric_limits<double>::infinity(), 0.0, std::numeric_limits<std::int64_t>::max()};
  bool has_low = false, has_high = false;
  double sum = 0.0;
  for (std::int64_t s = 0; s < kBracketSample && !has_high; ++s) {
    sum += sample[s].weight;
    if (!has_low && low_at > 0.0 && sum > low_at) {
      low = sample[s];
      has_low = true;
    }
    if (share + kBracketShare < 1.0 && sum > high_at) {
      high = sample[s];
      has_high = true;
    }
  }
  // One pass: each part sums its weights and target shares and those below the bracket,
  // and keeps the items inside it at the front of its own range of `items`.
  std::vector<Item>& items = work.items;
  items.resize(static_cast<std::size_t>(n));
  const std::int64_t parts = team != nullptr ? std::min<std::int64_t>(team->Members(), numerics::KernelTeam::kMaxPieces) : 1;
  work.parts.resize(static_cast<std::size_t>(parts));
  const auto pass = [&](std::int64_t piece) {
    std::int64_t from = 0, to = 0;
    numerics::EvenRange(n, piece, parts, &from, &to);
    work.parts[static_cast<std::size_t>(piece)] = BracketPart(v, residual, from, to, tau, low, high, items.data() + from);
  };
  if (team != nullptr && parts > 1) team->Run(parts, pass);
  else pass(0);
  double target = half ? -1e-5 : 0.0, total = 0.0, below = 0.0, between = 0.0;
  bool ordered = true;
  std::int64_t count = 0;
  for (std::int64_t piece = 0; piece < parts; ++piece) {
    const RatioWorkspace::Part& part = work.parts[static_cast<std::size_t>(piece)];
    target += part.target;
    total += part.total;
    below += part.below;
    between += part.between;
    ordered = ordered && part.ordered;
    std::int64_t from = 0, to = 0;
    numerics::EvenRange(n, piece, parts, &from, &to);
    if (from != count) std::memmove(items.data() + count, items.data() + from, static_cast<std::size_t>(part.count) * sizeof(Item));
    count += part.count;
  }
  if (!ordered || !std::isfinite(total)) return EnteringObservationBySort(v, residual, n, tau, work);
  const double margin = Margin(n, target, total);
  // The weights below the bracket must stay short of the target, else the median lies
  // below it.
  if (!(below <= target - margin)) return EnteringObservation(v, residual, n, tau, work);
  const std::int64_t u = Choose(items.data(), count, below, target, between, margin, !has_high);
  if (u >= 0) return u;
  return u == kNotAmong ? EnteringObservation(v, residual, n, tau, work)
                        : EnteringObservationBySort(v, residual, n, tau, work);
}

}  // namespace quob::estimation
