// The four end treatments of a moving-average filter.
#include "instructions/transform/filters/filter_with_ends.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "numerics/lu.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Weights that move each unavailable term's weight to the nearest available lags.
void RepeatWeights(const language::LagPolynomial& f, const std::vector<char>& ok, std::vector<double>& u) {
  // Nearness is measured in lags, not positions, because the lags of a filter need not be evenly
  // spaced. On entry u already holds the weights of the available terms, and the shares are added
  // to them.
  const auto distance = [&](std::int64_t j, std::int64_t k) { return std::llabs(f.lags[j] - f.lags[k]); };
  // The sweep needs strictly increasing lags; a repeated or unordered lag sends the work to the
  // full search below.
  bool increasing = true;
  for (std::int64_t k = 1; k < f.count && increasing; ++k) increasing = f.lags[k] > f.lags[k - 1];
  if (increasing) {
    // With the lags in increasing order the nearest available lags of k are the nearest
    // available positions on either side of it: one sweep, the right one found by a
    // pointer that only moves on (the weights are added in the same order as by the
    // search below: the same sums).
    std::int64_t l = -1, r = 0;
    for (std::int64_t k = 0; k < f.count; ++k) {
      if (ok[static_cast<std::size_t>(k)]) {
        l = k;
        continue;
      }
      // While r is still beyond k it remains the nearest available position on the right, so it is
      // searched again only once the sweep has reached it.
      if (r <= k) {
        r = k + 1;
        while (r < f.count && !ok[static_cast<std::size_t>(r)]) ++r;
      }
      const bool has_l = l >= 0, has_r = r < f.count;
      const std::int64_t dl = has_l ? distance(l, k) : 0, dr = has_r ? distance(r, k) : 0;
      // At equal distance both sides are used and each gets half: lags -1, 0, 1 with lag 0
      // unavailable and weight 0.5 give 0.25 to each neighbour. With lags -2 to 2 at weight 0.2
      // and the first two unavailable, lag 0 ends at 0.6. The caller has made sure that at least
      // one term is available, so the divisor is not zero.
      const bool use_l = has_l && (!has_r || dl <= dr), use_r = has_r && (!has_l || dr <= dl);
      const double share = f.coefficients[k] / static_cast<double>((use_l ? 1 : 0) + (use_r ? 1 : 0));
      if (use_l) u[static_cast<std::size_t>(l)] += share;
      if (use_r) u[static_cast<std::size_t>(r)] += share;
    }
    return;
  }
  // For lags in any order: find the smallest distance, count the available terms at that distance,
  // then split the weight evenly among them. Repeated lags count as separate ties.
  for (std::int64_t k = 0; k < f.count; ++k) {
    if (ok[static_cast<std::size_t>(k)]) continue;
    std::int64_t best = -1;
    for (std::int64_t j = 0; j < f.count; ++j)
      if (ok[static_cast<std::size_t>(j)]) {
        const std::int64_t dist = distance(j, k);
        if (best < 0 || dist < best) best = dist;
      }
    std::int64_t ties = 0;
    for (std::int64_t j = 0; j < f.count; ++j)
      if (ok[static_cast<std::size_t>(j)] && distance(j, k) == best) ++ties;
    for (std::int64_t j = 0; j < f.count; ++j)
      if (ok[static_cast<std::size_t>(j)] && distance(j, k) == best)
        u[static_cast<std::size_t>(j)] += f.coefficients[k] / static_cast<double>(ties);
  }
}

// Weights closest to the filter's under a penalty on the lag-weighted sum, summing to one.
void MseWeights(const language::LagPolynomial& f, const std::vector<char>& ok, double tuning, std::vector<double>& u) {
  // Maps rows of the reduced system to positions in the filter, since only available terms enter
  // it.
  std::vector<std::int64_t> index;
  for (std::int64_t k = 0; k < f.count; ++k)
    if (ok[static_cast<std::size_t>(k)]) index.push_back(k);
  const auto m = static_cast<std::int64_t>(index.size());
  const std::int64_t n = m + 1;
  // A larger tuning weakens the penalty: 3.5 gives about 0.104.
  const double d = 4.0 / (std::numbers::pi * tuning * tuning);
  std::vector<double> a(static_cast<std::size_t>(n * n), 0.0), b(static_cast<std::size_t>(n)), scale(static_cast<std::size_t>(n)),
      work(static_cast<std::size_t>(n));
  std::vector<std::int64_t> perm(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < m; ++i) {
    const auto li = static_cast<double>(f.lags[index[static_cast<std::size_t>(i)]]);
    for (std::int64_t j = 0; j < m; ++j) {
      const auto lj = static_cast<double>(f.lags[index[static_cast<std::size_t>(j)]]);
      a[static_cast<std::size_t>(i * n + j)] = li * d * lj + (i == j ? 1.0 : 0.0);
    }
    // The border of ones, with b[m] = 1 and a zero corner, forces the weights to sum to one. With
    // lags 0 and 1, weights 1/3 each and d = 0.1, the result is about 0.524 and 0.476. The zero
    // corner keeps the matrix from being positive definite, so LU is used rather than Cholesky.
    a[static_cast<std::size_t>(i * n + m)] = a[static_cast<std::size_t>(m * n + i)] = 1.0;
    b[static_cast<std::size_t>(i)] = f.coefficients[index[static_cast<std::size_t>(i)]];
  }
  b[static_cast<std::size_t>(m)] = 1.0;
  std::int16_t status = 0;
  std::int32_t sign = 0;
  numerics::LUDecompose(&status, a.data(), n, perm.data(), scale.data(), &sign);
  numerics::LUSolve(a.data(), b.data(), n, perm.data(), work.data(), false);
  // The solution has replaced b; its last element is the multiplier of the sum condition and is
  // not a weight.
  for (std::int64_t i = 0; i < m; ++i) u[static_cast<std::size_t>(index[static_cast<std::size_t>(i)])] = b[static_cast<std::size_t>(i)];
}

}  // namespace

void ApplyFilterWithEnds(const double* source, double* target, const language::ESample& s,
                         const language::LagPolynomial& f, int treatment, double tuning, std::int64_t panel_periods) {
  const double missing = runtime::MissingValue();
  std::vector<char> ok(static_cast<std::size_t>(f.count));
  std::vector<double> u(static_cast<std::size_t>(f.count));
  double total = 0.0;
  for (std::int64_t k = 0; k < f.count; ++k) total += f.coefficients[k];
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) {
      target[t] = missing;
      continue;
    }
    // Zero-based period within the individual. A lag can stay inside the range and still reach a
    // neighbour: with 10 periods, t = 11 and lag 1 point to entry 10, and position 0 - 1 rejects
    // it.
    const std::int64_t position = panel_periods > 0 ? (t - 1) % panel_periods : 0;
    std::int64_t available = 0;
    double partial = 0.0, weights = 0.0;
    for (std::int64_t k = 0; k < f.count; ++k) {
      const std::int64_t e = t - f.lags[k];
      bool here = e >= s.start && e <= s.end;
      if (here && panel_periods > 0) here = position - f.lags[k] >= 0 && position - f.lags[k] < panel_periods;
      // Tested last, so that source is read only at entries already known to lie inside the range.
      here = here && runtime::IsValidValue(source[e]);
      ok[static_cast<std::size_t>(k)] = here ? 1 : 0;
      if (!here) continue;
      ++available;
      partial += f.coefficients[k] * source[e];
      weights += f.coefficients[k];
    }
    if (available == 0) {
      target[t] = missing;
      continue;
    }
    // With all terms present the plain sum stands under any treatment; the MSE weights in
    // particular would otherwise alter interior entries too.
    if (available == f.count || treatment == kEndZeros) {
      target[t] = partial;
      continue;
    }
    if (treatment == kEndRescale) {
      // Three weights of 1/3 with only the values 3 and 6 available give 3 * 1 / (2/3) = 4.5.
      target[t] = partial * total / weights;
      continue;
    }
    // Rebuilt for each entry because the set of available terms changes; the repeat rule adds to
    // these weights and the MSE rule replaces them.
    for (std::int64_t k = 0; k < f.count; ++k) u[static_cast<std::size_t>(k)] = ok[static_cast<std::size_t>(k)] ? f.coefficients[k] : 0.0;
    if (treatment == kEndRepeat) RepeatWeights(f, ok, u);
    else MseWeights(f, ok, tuning, u);
    double sum = 0.0;
    for (std::int64_t k = 0; k < f.count; ++k)
      if (ok[static_cast<std::size_t>(k)]) sum += u[static_cast<std::size_t>(k)] * source[t - f.lags[k]];
    target[t] = sum;
  }
}

}  // namespace quob::transform
