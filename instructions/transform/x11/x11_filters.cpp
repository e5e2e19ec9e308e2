// Henderson, Musgrave, seasonal and centred moving averages of the X11 adjustment.
#include "instructions/transform/x11/x11_filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "estimation/filter_weights.h"
#include "runtime/missing_value.h"

namespace quob::transform::x11 {
namespace {

std::vector<double> HendersonSymmetric(int length) {
  return estimation::HendersonWeights(length).coefficients;
}

double Sum(const std::vector<double>& w) {
  double total = 0.0;
  for (const double x : w) total += x;
  return total;
}

// Fixed seasonal weight sets, end sets first (from the end value inward).
const EndWeightFilter& Fixed(int which) {
  // SeasonalFilter picks these sets by position, so their order must not change. The last one is
  // empty, which tells callers to use Stable instead of ApplyFilter.
  static const EndWeightFilter kSets[] = {
      // 3x3 for more than 3 values.
      {{1.0 / 9, 2.0 / 9, 1.0 / 3, 2.0 / 9, 1.0 / 9},
       {{11.0 / 27, 11.0 / 27, 5.0 / 27, 0, 0}, {7.0 / 27, 10.0 / 27, 7.0 / 27, 1.0 / 9, 0}}},
      // 3x3 for 3 values.
      {{1.0 / 3, 1.0 / 3, 1.0 / 3}, {{11.0 / 27, 11.0 / 27, 5.0 / 27}}},
      // 3x5 for more than 5 values.
      {{1.0 / 15, 2.0 / 15, 1.0 / 5, 1.0 / 5, 1.0 / 5, 2.0 / 15, 1.0 / 15},
       {{17.0 / 60, 17.0 / 60, 17.0 / 60, 3.0 / 20, 0, 0, 0},
        {1.0 / 4, 1.0 / 4, 1.0 / 4, 11.0 / 60, 1.0 / 15, 0, 0},
        {3.0 / 20, 13.0 / 60, 13.0 / 60, 13.0 / 60, 2.0 / 15, 1.0 / 15, 0}}},
      // 3x5 for 5 values.
      {{1.0 / 5, 1.0 / 5, 1.0 / 5, 1.0 / 5, 1.0 / 5},
       {{17.0 / 60, 17.0 / 60, 17.0 / 60, 3.0 / 20, 0}, {1.0 / 4, 1.0 / 4, 1.0 / 4, 11.0 / 60, 1.0 / 15}}},
      // 3x5 for 4 values.
      {{1.0 / 4, 1.0 / 4, 1.0 / 4, 1.0 / 4}, {{17.0 / 60, 17.0 / 60, 17.0 / 60, 3.0 / 20}}},
      // Stable.
      {{}, {}},
  };
  return kSets[which];
}

// Stable filter: every value of the run becomes the mean of its valid values.
void Stable(const double* x, double* out, std::int64_t count, std::int64_t stride) {
  double total = 0.0;
  std::int64_t n = 0;
  for (std::int64_t j = 0; j < count; ++j)
    if (runtime::IsValidValue(x[j * stride])) total += x[j * stride], ++n;
  // A class without one valid value yields missing rather than a division by zero.
  const double mean = n > 0 ? total / static_cast<double>(n) : runtime::MissingValue();
  for (std::int64_t j = 0; j < count; ++j) out[j * stride] = mean;
}

}  // namespace

std::vector<double> MusgraveEndSet(const std::vector<double>& w, int q, double ratio) {
  const int length = static_cast<int>(w.size());
  // A small ratio makes beta large and the slope correction below strong. A large ratio leaves
  // little more than an even spread of the dropped weight.
  const double beta = (4.0 / std::numbers::pi) / (ratio * ratio);
  const double c = (q - 1) / 2.0;
  double dropped = 0.0, moment = 0.0;
  // The q weights that still have data are kept. The rest are summed, along with their first
  // moment about c, the centre of the kept positions.
  for (int i = q; i < length; ++i) dropped += w[i], moment += (i - c) * w[i];
  const double den = 1.0 + beta * q * (q - 1.0) * (q + 1.0) / 12.0;
  std::vector<double> set(static_cast<std::size_t>(length), 0.0);
  // Each kept weight receives an equal share of the dropped weight plus a term linear in its
  // distance from c. Those linear terms cancel over the q positions, so the set keeps the total of
  // w. Writing to q - 1 - i reverses the order, which puts the end value's weight first as
  // ApplyFilter expects.
  for (int i = 0; i < q; ++i) set[static_cast<std::size_t>(q - 1 - i)] = w[i] + dropped / q + (i - c) * beta * moment / den;
  return set;
}

EndWeightFilter HendersonFilter(int length, double ratio) {
  EndWeightFilter f;
  f.symmetric = HendersonSymmetric(length);
  const int p = (length - 1) / 2;
  if (length == 7) {
    const std::vector<double> five = HendersonSymmetric(5);
    // At q = 5 nothing is dropped, so the third position from each end gets the plain 5-term
    // average. The sets are padded to 7 to match the symmetric set's length.
    for (int q = 3; q <= 5; ++q) {
      std::vector<double> set = MusgraveEndSet(five, q, 0.001);
      set.resize(7, 0.0);
      f.ends.push_back(std::move(set));
    }
    return f;
  }
  // Set r serves a position with p neighbours on the inner side and r on the outer side, hence p +
  // 1 + r values. For length 13, q runs from 7 to 12.
  for (int r = 0; r < p; ++r) f.ends.push_back(MusgraveEndSet(f.symmetric, p + 1 + r, ratio));
  return f;
}

EndWeightFilter SeasonalFilter(SeasonalChoice choice, std::int64_t j) {
  // Four values are enough for the 5-weight set: its two end sets cover two positions at each end,
  // and the symmetric part is then never applied. Six values work the same way with the 7-weight
  // 3x5 set.
  if (choice == SeasonalChoice::k3x3) return Fixed(j > 3 ? 0 : j == 3 ? 1 : 5);
  return Fixed(j > 5 ? 2 : j == 5 ? 3 : j == 4 ? 4 : 5);
}

// Results are written while x is still being read, so out must not overlap x. Positions reached by
// neither an end set nor the symmetric window keep their earlier contents.
void ApplyFilter(const EndWeightFilter& filter, const double* x, double* out, std::int64_t count,
                 std::int64_t stride, bool per_set_sum) {
  const auto f = static_cast<std::int64_t>(filter.symmetric.size());
  const auto apply = [&](const std::vector<double>& set, std::int64_t from, std::int64_t step) {
    double total = 0.0;
    for (std::int64_t k = 0; k < static_cast<std::int64_t>(set.size()); ++k) {
      const std::int64_t at = from + step * k;
      // Weights that reach outside the run are dropped without rescaling the others. Zero weights
      // are skipped too, so the padding never reads a value.
      if (set[static_cast<std::size_t>(k)] != 0.0 && at >= 0 && at < count)
        total += set[static_cast<std::size_t>(k)] * x[at * stride];
    }
    return per_set_sum ? total / Sum(set) : total;
  };
  for (std::size_t r = 0; r < filter.ends.size(); ++r) {
    const auto shift = static_cast<std::int64_t>(r);
    if (shift >= count) break;
    out[shift * stride] = apply(filter.ends[r], 0, 1);
    // The same set is read backwards from the last value. In a run too short for separate ends,
    // this later write wins wherever both sides reach the same position.
    out[(count - 1 - shift) * stride] = apply(filter.ends[r], count - 1, -1);
  }
  if (count < f || f == 0) return;
  const std::int64_t half = (f - 1) / 2;
  for (std::int64_t q = half; q <= count - 1 - half; ++q) {
    // An even set's window is kept inside the run.
    const std::int64_t from = std::min(q - half, count - f);
    // With 4 values and 4 weights, half is 1, so positions 1 and 2 are both filled from the window
    // starting at 0.
    out[q * stride] = apply(filter.symmetric, from, 1);
  }
}

void CentredAverage(const double* x, double* out, std::int64_t count, int s) {
  const std::int64_t h = s / 2;
  if (count < 2 * h + 1) {
    // Too short for one full window: every position takes the mean of the values.
    double total = 0.0, n = 0.0;
    for (std::int64_t i = 0; i < count; ++i)
      if (runtime::IsValidValue(x[i])) total += x[i], n += 1.0;
    for (std::int64_t i = 0; i < count; ++i) out[i] = n > 0 ? total / n : runtime::MissingValue();
    return;
  }
  for (std::int64_t i = h; i < count - h; ++i) {
    double inner = 0.0;
    for (std::int64_t k = 1 - h; k < h; ++k) inner += x[i + k];
    // The two outermost values count half. For s = 12 the weights are 1 + 1 + 2 * 11 = 24, which
    // is 2 * s.
    out[i] = (x[i - h] + x[i + h] + 2.0 * inner) / (2.0 * s);
  }
  // This has to follow the main loop, because it copies the first and last averages computed
  // there.
  for (std::int64_t i = 0; i < h; ++i) out[i] = out[h], out[count - 1 - i] = out[count - 1 - h];
}

TrendChoice ChooseTrendFilter(double d, int s, int iteration) {
  // Iteration 1 never selects the longest filter. From iteration 2 on, the 999 that stands for an
  // unmeasurable ratio leads to it.
  if (s == 12) {
    if (d < 1.0) return {9, 1.0};
    if (d < 3.5 || iteration == 1) return {13, 3.5};
    return {23, 4.5};
  }
  if (d < 3.5 || iteration == 1) return {5, 0.001};
  return {7, 4.5};
}

double IrregularTrendRatio(const double* irregular, const double* trend, std::int64_t count, bool relative) {
  double si = 0.0, st = 0.0;
  for (std::int64_t k = 1; k < count; ++k) {
    double di = std::fabs(irregular[k] - irregular[k - 1]), dt = std::fabs(trend[k] - trend[k - 1]);
    if (relative) di /= irregular[k - 1], dt /= trend[k - 1];
    si += di, st += dt;
  }
  if (count < 2 || st == 0.0) return 999.0;
  return si / st;
}

int HendersonTrend(const double* sa, double* trend, std::int64_t count, int s, int iteration, bool multiplicative,
                   std::vector<double>& work) {
  work.assign(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), 0.0);
  // Without end sets only positions from s / 2 to count - 1 - s / 2 are filled, which is exactly
  // the range c0 to c1 used below. The ends of work stay zero and must not enter a ratio.
  const EndWeightFilter preliminary{HendersonSymmetric(s + 1), {}};
  ApplyFilter(preliminary, sa, work.data(), count, 1, s == 4);
  const std::int64_t c0 = s / 2, c1 = count - 1 - s / 2;
  // Irregular over the central positions, in place of the preliminary trend's copy.
  std::vector<double> irregular;
  double ratio = 999.0;
  if (c1 >= c0) {
    irregular.resize(static_cast<std::size_t>(c1 - c0 + 1));
    for (std::int64_t k = c0; k <= c1; ++k)
      irregular[static_cast<std::size_t>(k - c0)] = multiplicative ? sa[k] / work[k] : sa[k] - work[k];
    ratio = IrregularTrendRatio(irregular.data(), work.data() + c0, c1 - c0 + 1, multiplicative);
  }
  // The scaling puts quarterly ratios on the monthly scale used by the thresholds. A quarterly
  // ratio of 1.2 becomes 3.6 and, after iteration 1, selects 7 terms.
  const TrendChoice choice = ChooseTrendFilter(12.0 / s * ratio, s, iteration);
  ApplyFilter(HendersonFilter(choice.length, choice.ratio), sa, trend, count, 1, s == 4);
  return choice.length;
}

void SeasonalFactors(const double* si, double* factors, std::int64_t count, int s, SeasonalChoice choice,
                     bool multiplicative, std::vector<double>& work) {
  const bool short_span = count < 5 * s;
  for (std::int64_t i = 0; i < s && i < count; ++i) {
    // j counts the values in class i. For 26 values and s = 12, classes 0 and 1 have 3 values and
    // the others have 2.
    const std::int64_t j = (count - 1 - i) / s + 1;
    const EndWeightFilter& filter = short_span ? Fixed(5) : SeasonalFilter(choice, j);
    if (filter.symmetric.empty()) Stable(si + i, factors + i, j, s);
    else ApplyFilter(filter, si + i, factors + i, j, s, s == 4);
  }
  work.assign(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), 0.0);
  // The average goes to work, since CentredAverage needs its input intact until every window has
  // been read.
  CentredAverage(factors, work.data(), count, s);
  for (std::int64_t k = 0; k < count; ++k)
    factors[k] = multiplicative ? factors[k] / work[static_cast<std::size_t>(k)] : factors[k] - work[static_cast<std::size_t>(k)];
}

double MovingSeasonalityRatio(const double* si, std::int64_t count, int s, bool multiplicative) {
  const auto ratio_over = [&](const double* x, std::int64_t n) {
    double sum_i = 0.0, sum_s = 0.0;
    std::vector<double> filtered(static_cast<std::size_t>(n), 0.0);
    for (std::int64_t i = 0; i < s && i < n; ++i) {
      const std::int64_t j = (n - 1 - i) / s + 1;
      // Every class has as many values as there are full years here, so fewer than three years
      // leave both sums at zero and the ratio at 999.
      if (j < 3) continue;
      double* out = filtered.data() + i;
      const EndWeightFilter& filter = SeasonalFilter(SeasonalChoice::k3x5, j);
      if (filter.symmetric.empty()) Stable(x + i, out, j, s);
      else ApplyFilter(filter, x + i, out, j, s, s == 4);
      double change_i = 0.0, change_s = 0.0;
      for (std::int64_t m = 1; m < j; ++m) {
        const double s0 = out[(m - 1) * s], s1 = out[m * s];
        const double i0 = multiplicative ? x[i + (m - 1) * s] / s0 : x[i + (m - 1) * s] - s0;
        const double i1 = multiplicative ? x[i + m * s] / s1 : x[i + m * s] - s1;
        change_i += multiplicative ? std::fabs(i1 - i0) / i0 : std::fabs(i1 - i0);
        change_s += multiplicative ? std::fabs(s1 - s0) / s0 : std::fabs(s1 - s0);
      }
      change_i /= static_cast<double>(j - 1), change_s /= static_cast<double>(j - 1);
      static const double kSmall[4][2] = {{1, 1}, {1.02584, 3}, {1.01779, 1.55291}, {1.01383, 1.30095}};
      double fi, fs;
      if (j <= 6) {
        // The row is j - 3. With three values the filter is stable, so change_s is zero and its
        // factor has no effect.
        fi = kSmall[j - 3][0], fs = kSmall[j - 3][1];
      } else {
        const double jj = static_cast<double>(j);
        // Both factors depend only on the class length. For j = 10, fi is about 1.002 and fs about
        // 1.139.
        fi = 12.247449 / ((jj - 7) * 12.247449 + 73.239334) * (jj - 1);
        fs = 1.732051 / ((jj - 7) * 1.732051 + 8.485281) * (jj - 1);
      }
      sum_i += fi * change_i, sum_s += fs * change_s;
    }
    if (sum_s == 0.0) return 999.0;
    return std::min(sum_i / sum_s, 999.0);
  };
  const std::int64_t years = count / s;
  std::int64_t first_year = 0;
  double ratio = ratio_over(si, years * s);
  const auto in_band = [](double r) { return (r > 2.5 && r < 3.5) || (r > 5.5 && r < 6.5); };
  // A ratio inside either band is undecided, so the earliest year is dropped and the ratio taken
  // again. This stops at four years at the latest, and the last ratio is returned even if it still
  // lies in a band.
  while (years - first_year >= 5 && in_band(ratio)) {
    ++first_year;
    ratio = ratio_over(si + first_year * s, (years - first_year) * s);
  }
  return ratio;
}

}  // namespace quob::transform::x11
