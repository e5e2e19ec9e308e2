// Group means and sums of squares of a panel series, and the effects filter.
#include "estimation/panel/panel_stats.h"

#include <algorithm>
#include <cmath>

#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// Summarizes a panel series by group and runs a Kalman-type filter whose state is the individual
// and period effects. PanelMeans has to run before GroupSumsOfSquares and GroupVariances, which
// read the means and counts it leaves in PanelStats. Individuals take the slots 0..n-1 and periods
// the slots from n on, both in those arrays and in the two-way filter state. For the filter,
// InitFilter sizes the arrays, ResetFilter sets the prior and RunFilter makes the pass; the pass
// changes variances and estimates in place, so a fresh one needs ResetFilter again.
constexpr double kPi = 3.141592653589793;
// Diffuse variances start at 1, so a remainder this small is taken as rounding and the step is
// treated as regular.
constexpr double kDiffuseTolerance = 1e-12;
constexpr int kZeroPredictionVariance = 4460;

// A missing period must stay -1: adding s.n to it would give the slot of the last individual.
std::int64_t GroupOfDimension(PanelStats& s, std::int64_t e, int dimension) {
  if (dimension == 1) return s.IndividualOf(e);
  const std::int64_t t = s.PeriodOf(e);
  return t < 0 ? -1 : s.n + t;
}

}  // namespace

bool PanelGroupsFromSeries(const language::ESample& sample, PanelStats& stats, std::vector<ValueGroup>& groups,
                           std::optional<GROUPSEARCH>& search, const double* values) {
  ESample es;
  static_cast<language::ESample&>(es) = sample;
  groups = GroupByValue(values, es);
  search.emplace(&groups);
  // The record keeps pointers to the caller's groups and search, so both must outlive the use of
  // stats and stay where they are.
  stats.record.first = {values, &groups, &*search, -1};
  stats.n = static_cast<std::int64_t>(groups.size());
  stats.t = 0;
  PanelTriples(PanelLayout::kValueGroups, stats.individual, stats.period);
  return true;
}

void PanelMeans(const double* values, PanelStats& s, const language::ESample& sample) {
  const std::size_t cells = static_cast<std::size_t>(s.n + s.t + 1);
  s.means.assign(cells, 0.0);
  s.counts.assign(cells, 0.0);
  s.balance.assign(cells, 0.0);
  s.individuals_with_data = s.periods_with_data = 0;
  for (std::int64_t e = sample.start; e <= sample.end; ++e) {
    if (!sample.Included(e)) continue;
    const std::int64_t i = s.IndividualOf(e), t = s.PeriodOf(e);
    const double x = values[e];
    if (i >= 0) {
      const auto k = static_cast<std::size_t>(i);
      if ((s.counts[k] += 1.0) == 1.0) ++s.individuals_with_data;
      // The running mean needs the count raised first: the values 2 and 4 give 2, then 2 + (4 - 2)
      // / 2 = 3.
      s.means[k] += (x - s.means[k]) / s.counts[k];
      // The sum acts as a fingerprint of the periods an individual has. Periods 0 and 1 give about
      // 0.318 + 0.241 = 0.560, periods 0 and 2 about 0.513, so equal counts over different periods
      // still show as unbalanced.
      s.balance[k] += 1.0 / (static_cast<double>(t) + kPi);
    }
    if (t >= 0) {
      const auto k = static_cast<std::size_t>(s.n + t);
      if ((s.counts[k] += 1.0) == 1.0) ++s.periods_with_data;
      s.means[k] += (x - s.means[k]) / s.counts[k];
    }
  }
  s.balanced = true;
  double reference = 0.0;
  for (std::int64_t i = 0; i < s.n; ++i) {
    const double b = s.balance[static_cast<std::size_t>(i)];
    // Individuals without data have a sum of 0 and do not affect the balance.
    if (reference == 0.0) reference = b;
    else if (b != 0.0 && b != reference) s.balanced = false;
  }
  double total = 0.0, grand = 0.0;
  for (std::int64_t i = 0; i < s.n; ++i) {
    const double c = s.counts[static_cast<std::size_t>(i)];
    total += c;
    // Weights the individual means by their counts: mean 2 from one entry and 5 from three give 2
    // + 3 * 3 / 4 = 4.25. The test on total avoids 0 / 0 while the leading individuals are empty.
    if (total != 0.0) grand += (s.means[static_cast<std::size_t>(i)] - grand) * c / total;
  }
  s.counts[cells - 1] = total;
  s.means[cells - 1] = grand;
  s.grand_mean = grand;
}

SumsOfSquares GroupSumsOfSquares(const double* values, int dimension, PanelStats& s, const language::ESample& sample,
                                 int flags, double deduction) {
  SumsOfSquares r;
  r.within_df = deduction == 0.0 ? 0.0 : -deduction;
  r.between_df = -1.0;
  const std::int64_t first = dimension == 1 ? 0 : s.n, count = dimension == 1 ? s.n : s.t;
  // This loop also counts the within degrees of freedom, so a caller that reads them needs
  // kSumsBetween. Groups of 3 and 2 entries with no deduction give 1 between and 3 within.
  if ((flags & kSumsBetween) != 0) {
    for (std::int64_t g = first; g < first + count; ++g) {
      const double n = s.counts[static_cast<std::size_t>(g)];
      if (n == 0.0) continue;
      const double d = s.means[static_cast<std::size_t>(g)] - ((flags & kSumsCentred) != 0 ? s.grand_mean : 0.0);
      // With n = 3 and d = 2 this adds 36 for squared sums and 12 otherwise.
      r.between += (flags & kSumsSquaredSums) != 0 ? (n * d) * (n * d) : n * d * d;
      r.between_df += 1.0;
      r.within_df += n - 1.0;
      r.count_sum += n;
      r.count_squares += n * n;
    }
  }
  if ((flags & kSumsWithin) != 0) {
    for (std::int64_t e = sample.start; e <= sample.end; ++e) {
      if (!sample.Included(e)) continue;
      const std::int64_t g = GroupOfDimension(s, e, dimension);
      if (g < 0) continue;
      const double d = values[e] - s.means[static_cast<std::size_t>(g)];
      r.within += d * d;
    }
    r.total = r.within + r.between;
    r.total_df = r.within_df + r.between_df;
  }
  return r;
}

std::vector<double> GroupVariances(const double* values, bool by_individual, PanelStats& s,
                                   const language::ESample& sample, double* statistic, std::int64_t* df) {
  const int dimension = by_individual ? 1 : 2;
  const std::int64_t first = by_individual ? 0 : s.n, count = by_individual ? s.n : s.t;
  std::vector<double> within(static_cast<std::size_t>(count), 0.0);
  for (std::int64_t e = sample.start; e <= sample.end; ++e) {
    if (!sample.Included(e)) continue;
    const std::int64_t g = GroupOfDimension(s, e, dimension);
    if (g < 0) continue;
    const auto k = static_cast<std::size_t>(g - first);
    const double d = values[e] - s.means[static_cast<std::size_t>(g)];
    within[k] += d * d;
  }
  std::vector<double> variances(within.size(), 0.0);
  double n = 0.0, pooled = 0.0, l = 0.0;
  std::int64_t groups = 0;
  for (std::size_t k = 0; k < within.size(); ++k) {
    // A group with no entries, one entry or equal values has no spread; its logarithm would be
    // minus infinity, so it is left out of the statistic and of the degrees of freedom.
    if (within[k] == 0.0) continue;
    const double c = s.counts[static_cast<std::size_t>(first) + k];
    variances[k] = within[k] / c;
    n += c;
    pooled += within[k];  // each group's spread about its own mean
    l += c * std::log(variances[k]);
    ++groups;
  }
  // Compares the pooled variance with the separate ones, both divided by counts and not by counts
  // less one. Two groups of 2 entries with squared deviations 2 and 8 have variances 1 and 4,
  // giving 4 ln 2.5 - 2 ln 4, about 0.89.
  if (statistic != nullptr) *statistic = n * std::log(pooled / n) - l;
  if (df != nullptr) *df = groups - 1;
  return variances;
}

void PanelStats::InitFilter(std::int64_t k, int type, double* output_array, int direction_code) {
  variables = k;
  effects_type = type;
  effect_count = type == 1 ? n : type == 2 ? t : n + t;
  // With one kind of effect an entry loads on a single state, so covariances stay zero and the
  // diagonal is enough. Two-way effects need the packed triangle: 3 individuals and 2 periods make
  // 5 effects and 15 elements.
  matrix_size = type == 3 ? effect_count * (effect_count + 1) / 2 : effect_count;
  const auto m = static_cast<std::size_t>(matrix_size), e = static_cast<std::size_t>(effect_count);
  p.assign(m, 0.0);
  p_diffuse.assign(m, 0.0);
  estimates.assign(e * static_cast<std::size_t>(k), 0.0);
  work_v.assign(e, 0.0);
  work_w.assign(e, 0.0);
  row.assign(static_cast<std::size_t>(k), 0.0);
  errors.assign(static_cast<std::size_t>(k), 0.0);
  output = output_array;
  // Left empty when there is an output array; RunFilter tests this to decide whether to
  // accumulate.
  accumulator.assign(output == nullptr ? static_cast<std::size_t>(k * (k + 1) / 2) : 0, 0.0);
  direction = direction_code;
}

void PanelStats::ResetFilter(double s2, double s2_indiv, double s2_time) {
  std::fill(estimates.begin(), estimates.end(), 0.0);
  std::fill(p.begin(), p.end(), 0.0);
  std::fill(p_diffuse.begin(), p_diffuse.end(), 0.0);
  sigma2 = s2;
  filter_indiv = s2_indiv;
  diffuse = !runtime::IsValidValue(s2_indiv) || !runtime::IsValidValue(s2_time);
  for (std::int64_t j = 0; j < effect_count; ++j) {
    const bool is_period = effects_type == 2 || j >= n;
    const double v = is_period ? s2_time : s2_indiv;
    const auto d = static_cast<std::size_t>(effects_type == 3 ? Packed(j, j) : j);
    // A diffuse effect has its variance in p_diffuse and 0 in p, so the infinite and finite parts
    // are carried separately.
    if (!runtime::IsValidValue(v)) p_diffuse[d] = 1.0;
    else p[d] = v;
  }
}

void PanelStats::RunFilter(const language::ESample& sample) {
  log_variance_sum = 0.0;
  diffuse_steps = 0;
  std::fill(accumulator.begin(), accumulator.end(), 0.0);
  const bool backward = direction == kBackwardFilter;
  const std::int64_t k = variables, m = effect_count;
  // Individuals in consecutive blocks, processed forwards, are finished one after another.
  const bool narrow = effects_type == 3 && by_blocks && !backward;
  for (std::int64_t step = 0, count = sample.end - sample.start + 1; step < count; ++step) {
    const std::int64_t e = backward ? sample.end - step : sample.start + step;
    if (!sample.Included(e)) continue;
    const std::int64_t i = IndividualOf(e), tp = PeriodOf(e);
    // The effects the entry loads on: a, and b for two-way effects.
    std::int64_t a = effects_type == 2 ? tp : i, b = effects_type == 3 ? (tp >= 0 ? n + tp : -1) : -1;
    // A two-way entry without a period still loads on its individual, but one without an
    // individual is skipped.
    if (a < 0) continue;
    // Variance of the sum of the effects the entry loads on. Periods come after individuals, so b
    // > a and Packed(b, a) is a valid lower-triangle index.
    auto quad = [&](const std::vector<double>& s) {
      if (effects_type != 3) return s[static_cast<std::size_t>(a)];
      double q = s[static_cast<std::size_t>(Packed(a, a))];
      if (b >= 0) q += s[static_cast<std::size_t>(Packed(b, b))] + 2.0 * s[static_cast<std::size_t>(Packed(b, a))];
      return q;
    };
    auto times_z = [&](const std::vector<double>& s, std::vector<double>& out) {
      auto one_row = [&](std::int64_t r) {
        double v = s[static_cast<std::size_t>(r >= a ? Packed(r, a) : Packed(a, r))];
        if (b >= 0) v += s[static_cast<std::size_t>(r >= b ? Packed(r, b) : Packed(b, r))];
        out[static_cast<std::size_t>(r)] = v;
      };
      if (narrow) {  // only the current individual's and the periods' rows are read
        one_row(a);
        for (std::int64_t r = n; r < m; ++r) one_row(r);
      } else {
        for (std::int64_t r = 0; r < m; ++r) one_row(r);
      }
    };
    const double f_star = quad(p) + sigma2;
    const double f_inf = diffuse ? quad(p_diffuse) : 0.0;
    const bool diffuse_step = std::fabs(f_inf) > kDiffuseTolerance;
    const double f = diffuse_step ? f_inf : f_star;
    // Written as a negation so that a NaN variance is reported too.
    if (!diffuse_step && !(f > 0.0)) runtime::ReportError(kZeroPredictionVariance, e);
    log_variance_sum += std::log(f);
    std::vector<double>& s = diffuse_step ? p_diffuse : p;
    if (effects_type != 3) {
      const auto ka = static_cast<std::size_t>(a);
      // Both values are taken before either matrix changes, since the update of p needs the old
      // ones.
      const double v = s[ka], w = p[ka];
      s[ka] -= v * v / f;
      // Moves the finite part of the variance along as the diffuse part is used up. With p = 0,
      // p_diffuse = 1 and sigma2 = 1, the first entry leaves p_diffuse = 0 and p = 1, and the
      // estimate becomes the value itself.
      if (diffuse_step) p[ka] += -2.0 * v * w / f_inf + f_star / (f_inf * f_inf) * v * v;
      work_v[ka] = v;
    } else {
      // The products are formed in full before the update, which overwrites the matrices they are
      // read from.
      times_z(s, work_v);
      if (diffuse_step) times_z(p, work_w);
      auto update = [&](std::int64_t r, std::int64_t c) {
        const double vr = work_v[static_cast<std::size_t>(r)], vc = work_v[static_cast<std::size_t>(c)];
        const auto at = static_cast<std::size_t>(r >= c ? Packed(r, c) : Packed(c, r));
        s[at] -= vr * vc / f;
        if (diffuse_step)
          p[at] += -(vr * work_w[static_cast<std::size_t>(c)] + work_w[static_cast<std::size_t>(r)] * vc) / f_inf +
                   f_star / (f_inf * f_inf) * vr * vc;
      };
      if (narrow) {
        // Only the current individual and the periods are updated: a finished individual is
        // never loaded again and one not yet reached is uncorrelated with everything, so no
        // other covariance is read; the individuals' estimates are completed after the pass.
        update(a, a);
        for (std::int64_t r = n; r < m; ++r) update(r, a);
        for (std::int64_t c = n; c < m; ++c)
          for (std::int64_t r = c; r < m; ++r) update(r, c);
      } else {
        for (std::int64_t r = 0; r < m; ++r)
          for (std::int64_t c = 0; c <= r; ++c) update(r, c);
      }
    }
    if (diffuse_step) ++diffuse_steps;
    const double root = std::sqrt(f);
    // Variances and gain do not depend on the data, so one pass serves all k variables. With
    // sigma2 = 1, effect variance 2 and a first value of 6, f is 3 and the estimate moves to 6 * 2
    // / 3 = 4.
    for (std::int64_t j = 0; j < k; ++j) {
      double x;
      if (columns.empty()) x = values[e];
      else x = columns[static_cast<std::size_t>(j)] == nullptr ? 1.0 : columns[static_cast<std::size_t>(j)][e];
      double* est = estimates.data() + j * m;
      double err = x - est[a];
      if (b >= 0) err -= est[b];
      errors[static_cast<std::size_t>(j)] = err / root;
      const double step_size = err / f;
      if (effects_type != 3) {
        est[a] += step_size * work_v[static_cast<std::size_t>(a)];
      } else if (narrow) {
        est[a] += step_size * work_v[static_cast<std::size_t>(a)];
        for (std::int64_t r = n; r < m; ++r) est[r] += step_size * work_v[static_cast<std::size_t>(r)];
      } else {
        for (std::int64_t r = 0; r < m; ++r) est[r] += step_size * work_v[static_cast<std::size_t>(r)];
      }
    }
    // Diffuse steps are spent on fixing the effects and add no prediction errors; the output array
    // gets 0 for them.
    if (!diffuse_step && !accumulator.empty())
      for (std::int64_t r = 0; r < k; ++r)
        for (std::int64_t c = 0; c <= r; ++c)
          accumulator[static_cast<std::size_t>(Packed(r, c))] +=
              errors[static_cast<std::size_t>(r)] * errors[static_cast<std::size_t>(c)];
    if (output != nullptr) output[e] = diffuse_step ? 0.0 : errors[0];
  }
  // Has to follow the loop, because it uses the periods' final estimates.
  if (narrow) CompleteIndividualEstimates(sample);
}

// Given the periods' final estimates an individual's effect depends on its own entries only:
// its estimate is the sum of (x - period estimate) over them divided by the count plus
// sigma2 / individual variance (nothing added when that variance is diffuse; 0 when it is 0).
void PanelStats::CompleteIndividualEstimates(const language::ESample& sample) {
  const std::int64_t k = variables, m = effect_count;
  const bool given = runtime::IsValidValue(filter_indiv);
  // A zero variance means no individual effect, and it must be caught before the division below.
  if (given && !(filter_indiv > 0.0)) {
    for (std::int64_t j = 0; j < k; ++j) std::fill_n(estimates.data() + j * m, n, 0.0);
    return;
  }
  // Shrinks the mean deviation towards 0: with sigma2 = 1 and variance 2 the ratio is 0.5, so two
  // deviations summing to 5 give 5 / 2.5 = 2 instead of 2.5.
  const double ratio = given ? sigma2 / filter_indiv : 0.0;
  std::vector<long double> sums(static_cast<std::size_t>(n * k), 0.0L);
  std::vector<double> count(static_cast<std::size_t>(n), 0.0);
  for (std::int64_t e = sample.start; e <= sample.end; ++e) {
    if (!sample.Included(e)) continue;
    const std::int64_t i = IndividualOf(e), tp = PeriodOf(e);
    if (i < 0) continue;
    count[static_cast<std::size_t>(i)] += 1.0;
    for (std::int64_t j = 0; j < k; ++j) {
      double x;
      if (columns.empty()) x = values[e];
      else x = columns[static_cast<std::size_t>(j)] == nullptr ? 1.0 : columns[static_cast<std::size_t>(j)][e];
      const double effect = tp >= 0 ? estimates[static_cast<std::size_t>(j * m + n + tp)] : 0.0;
      sums[static_cast<std::size_t>(i * k + j)] += x - effect;
    }
  }
  for (std::int64_t i = 0; i < n; ++i) {
    const double c = count[static_cast<std::size_t>(i)];
    // Without entries a diffuse individual would give 0 / 0; its estimate stays as the pass left
    // it.
    if (c == 0) continue;
    for (std::int64_t j = 0; j < k; ++j)
      estimates[static_cast<std::size_t>(j * m + i)] = static_cast<double>(sums[static_cast<std::size_t>(i * k + j)] / (c + ratio));
  }
}

}  // namespace quob::estimation
