// Sums of squares and rank sums of the X11 seasonality tests, and their printed lines.
#include "instructions/transform/x11/x11_seasonality_tests.h"

#include <cmath>
#include <limits>
#include <vector>

#include "numerics/distributions.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"
#include "runtime/order_statistics.h"

namespace quob::transform::x11 {
namespace {

// A zero divisor, such as no residual degrees of freedom, gives NaN instead of an infinity, and
// the NaN carries on into the F ratio.
double Ratio(double a, double b) { return b == 0.0 ? std::numeric_limits<double>::quiet_NaN() : a / b; }

void PrintHeading(const char* title) {
  runtime::FormatOutput("%s", title);
  runtime::FormatOutput("                        Sum of        Degrees of          Mean\n");
  runtime::FormatOutput("                       Squares          Freedom          Square\n");
}

void PrintRatio(const VarianceTest& t) {
  runtime::FormatOutput("\nF-Ratio %15.5lf    Significance Level (P) %10.7lf\n\f", t.f, t.p);
}

}  // namespace

// One pass collects the sums per period class, and the sums of squares follow from them without a
// second look at the data. Each class needs at least one value, and x is not tested for missing
// values.
VarianceTest StableSeasonality(const double* x, std::int64_t count, int s, bool differenced) {
  // The lag is 3 for monthly and 1 for quarterly data. Starting the loop there keeps x[t - lag]
  // inside the array.
  const std::int64_t lag = differenced ? s / 4 : 0;
  std::vector<double> n(static_cast<std::size_t>(s), 0.0), sums(static_cast<std::size_t>(s), 0.0);
  double total = 0.0, squares = 0.0, all = 0.0;
  for (std::int64_t t = lag; t < count; ++t) {
    const double v = differenced ? x[t] - x[t - lag] : x[t];
    // The class comes from t itself, so a difference belongs to the period of its later value.
    const auto i = static_cast<std::size_t>(t % s);
    n[i] += 1.0, sums[i] += v;
    total += v, squares += v * v, all += 1.0;
  }
  VarianceTest r;
  double between = 0.0;
  for (std::size_t i = 0; i < n.size(); ++i) between += sums[i] * sums[i] / n[i];
  // For s = 2 and values 1, 3, 2, 4 the class sums are 3 and 7: between = 4.5 + 24.5 = 29 and
  // correction = 100 / 4 = 25. The effect is 4, the total 30 - 25 = 5 and the residual 1.
  const double correction = total * total / all;
  r.effect_ss = between - correction;
  r.effect_df = s - 1;
  r.effect_ms = r.effect_ss / r.effect_df;
  r.total_ss = squares - correction;
  r.total_df = all - 1;
  r.residual_ss = r.total_ss - r.effect_ss;
  r.residual_df = all - s;
  r.residual_ms = Ratio(r.residual_ss, r.residual_df);
  r.f = Ratio(r.effect_ms, r.residual_ms);
  r.p = numerics::FTestSignif(r.f, r.effect_df, r.residual_df);
  return r;
}

// All values are ranked together, then the mean rank of each period class is compared with the
// overall mean rank (n + 1) / 2.
RankTest KruskalWallis(const double* x, std::int64_t count, int s, double* ranks) {
  runtime::EntryRange range;
  range.first = 0, range.last = count - 1;
  std::int64_t included = 0, valid = 0;
  const double** sorted = runtime::SortSamplePointers(x, range, true, &included, &valid);
  runtime::RankWithTies(sorted, ranks, x, count, valid);
  const double n = static_cast<double>(valid), centre = (n + 1.0) / 2.0;
  double sum = 0.0;
  for (int i = 0; i < s; ++i) {
    double a = 0.0, rank_sum = 0.0;
    for (std::int64_t t = i; t < count; t += s)
      if (runtime::IsValidValue(ranks[t])) a += 1.0, rank_sum += ranks[t];
    // A class without valid ranks adds nothing, though df below stays s - 1. With ranks 1, 2 in
    // one class and 3, 4 in the other, sum is 2 * 1 + 2 * 1 = 4 and the statistic 12 / 20 * 4 =
    // 2.4.
    if (a > 0.0) sum += a * (rank_sum / a - centre) * (rank_sum / a - centre);
  }
  RankTest r;
  r.statistic = 12.0 / (n * (n + 1.0)) * sum;
  r.df = s - 1;
  r.p = numerics::ChiSquareSignif(r.statistic, r.df);
  return r;
}

VarianceTest MovingSeasonality(const double* x, std::int64_t count, int s, int offset, double neutral,
                               double* deviations) {
  // With s = 12 and offset 3 the values begin in April, so the first January is at position 9.
  const std::int64_t e = offset == 0 ? 0 : s - offset;  // first position of a calendar year
  // Values before e and after the last complete year are left out: count 40 with e = 9 gives 2
  // years and drops the last 7 values. The condition also gives 0 years when count is below e.
  const std::int64_t years = count - e >= s ? (count - e) / s : 0;
  const double y = static_cast<double>(years);
  double mean = 0.0;
  for (std::int64_t t = e; t < e + years * s; ++t) {
    deviations[t] = std::fabs(x[t] - neutral);
    mean += deviations[t];
  }
  mean /= y * s;
  double period_effect = 0.0, year_ss = 0.0, total = 0.0;
  for (int i = 0; i < s; ++i) {
    double m = 0.0;
    for (std::int64_t k = 0; k < years; ++k) m += deviations[e + k * s + i];
    period_effect += (m / y - mean) * (m / y - mean);
  }
  for (std::int64_t k = 0; k < years; ++k) {
    double m = 0.0;
    for (int i = 0; i < s; ++i) {
      const double d = deviations[e + k * s + i];
      m += d, total += (d - mean) * (d - mean);
    }
    year_ss += (m / s - mean) * (m / s - mean);
  }
  VarianceTest r;
  // Each year mean stands for s cells and each period mean for y cells, hence the weights s here
  // and y in the residual, which is what neither effect explains.
  r.effect_ss = s * year_ss;
  // With a single complete year both degrees of freedom are 0, and Ratio turns the mean squares
  // and F into NaN.
  r.effect_df = y - 1.0;
  r.effect_ms = Ratio(r.effect_ss, r.effect_df);
  r.residual_ss = total - y * period_effect - r.effect_ss;
  r.residual_df = (y - 1.0) * (s - 1);
  r.residual_ms = Ratio(r.residual_ss, r.residual_df);
  r.f = Ratio(r.effect_ms, r.residual_ms);
  r.p = numerics::FTestSignif(r.f, r.effect_df, r.residual_df);
  return r;
}

// The field widths differ to offset the row labels, so that each sum of squares ends in column 32.
// Degrees of freedom are held as doubles and need the casts to match %u.
void PrintStableTest(const VarianceTest& t) {
  PrintHeading("                             Stable Seasonality Test\n");
  runtime::FormatOutput("Between Periods %16.6lf %15u %18.6lf\n", t.effect_ss, static_cast<unsigned>(t.effect_df),
                        t.effect_ms);
  runtime::FormatOutput("Residual %23.6lf %15u %18.6lf\n", t.residual_ss, static_cast<unsigned>(t.residual_df),
                        t.residual_ms);
  runtime::FormatOutput("Total%27.6lf %15u\n", t.total_ss, static_cast<unsigned>(t.total_df));
  PrintRatio(t);
}

void PrintKruskalWallis(const RankTest& t) {
  runtime::FormatOutput("\nNonparametric Test for the Presence of Seasonality Assuming Stability\n");
  runtime::FormatOutput("KW Statistic %lf DOF %ld P-level %lf\n", t.statistic, static_cast<long>(t.df), t.p);
}

void PrintMovingTest(const VarianceTest& t) {
  PrintHeading("                             Moving Seasonality Test\n");
  runtime::FormatOutput("Between Years %16.6lf %15u %18.6lf\n", t.effect_ss, static_cast<unsigned>(t.effect_df),
                        t.effect_ms);
  runtime::FormatOutput("Error         %16.6lf %15u %18.6lf\n", t.residual_ss, static_cast<unsigned>(t.residual_df),
                        t.residual_ms);
  PrintRatio(t);
}

}  // namespace quob::transform::x11
