// Moving averages alternate with SI ratios: B gives preliminary factors and extremes,
// C final weights, D the final factors, seasonally adjusted series and trend-cycle.
#include "instructions/transform/x11/x11_iterations.h"

#include <algorithm>
#include <cmath>

#include "instructions/transform/x11/x11_extremes.h"
#include "instructions/transform/x11/x11_filters.h"
#include "instructions/transform/x11/x11_seasonality_tests.h"
#include "instructions/transform/x11/x11_tables.h"
#include "runtime/missing_value.h"
#include "runtime/progress_hooks.h"

namespace quob::transform::x11 {
namespace {

// Splits the series into seasonal, trend and irregular parts by three passes over one shared Run
// record, then builds the final tables from the last trend. Each pass smooths run.x into a trend,
// takes ratios to it, averages those into seasonal factors and smooths the adjusted series again.
// The first two passes go on to fit the regression, weight the irregular and rewrite run.x, so the
// next pass starts from a series with milder extremes. The arrays are refilled in place, which
// makes the order of the steps part of the method.
double* At(std::vector<double>& v, std::int64_t k) { return v.data() + k; }

// D stage's return from logarithms: levels, and the trend with its bias correction.
void ReturnFromLogarithms(Run& run) {
  const std::int64_t a = run.start, z = run.extended_end;
  // The irregular is still the one part C left, because the third pass stops before refilling it.
  // Its mean square acts as the log variance: 0.0004 gives a correction of exp(0.0002), about
  // 1.0002.
  double squares = 0.0;
  for (std::int64_t k = a; k <= z; ++k) squares += run.irregular[static_cast<std::size_t>(k)] * run.irregular[static_cast<std::size_t>(k)];
  const double correction = std::exp(squares / static_cast<double>(z - a + 1) / 2.0);
  // The factors of the year beyond the end return with the others.
  for (std::int64_t k = a; k <= run.top; ++k)
    if (k <= z || run.extended_end == run.end) run.seasonal[static_cast<std::size_t>(k)] = std::exp(run.seasonal[static_cast<std::size_t>(k)]);
  for (std::int64_t k = a; k <= z; ++k) {
    const auto i = static_cast<std::size_t>(k);
    run.sa[i] = std::exp(run.sa[i]);
    run.a1[i] = std::exp(run.a1[i]);
    if (run.has_prior) run.prior[i] = std::exp(run.prior[i]);
  }
  std::vector<double> smooth(static_cast<std::size_t>(z - a + 1), 0.0);
  // Reads the factors after they have become levels. Exponentiated factors need not average 1 over
  // a year, so their smoothed level is moved into the trend below.
  ApplyFilter(HendersonFilter(2 * run.s - 1, 4.5), At(run.seasonal, a), smooth.data(), z - a + 1, 1, run.s == 4);
  for (std::int64_t k = a; k <= z; ++k) {
    const auto i = static_cast<std::size_t>(k);
    run.trend[i] = std::exp(run.trend[i]) * correction * smooth[static_cast<std::size_t>(k - a)];
  }
  // The record now holds levels, so the Combine calls that follow in RunIterations must no longer
  // treat it as logarithms.
  run.mode = kMultiplicative;
}

}  // namespace

// Two ranges are in play: start to end is the sample, while a to z also covers the extension up to
// extended_end. Filters run over the wider range so that the sample's last entries can draw on the
// extension.
void RunIterations(Run& run, Regression& regression) {
  const int s = run.s;
  const std::int64_t a = run.start, z = run.extended_end, start = run.start, end = run.end;
  // A centred one-year average lacks a full window in the first and last half year, so its ratios
  // exist from g to h only. With s = 12 and entries 0 to 119 that is 6 to 113.
  const std::int64_t half = s / 2, g = a + half, h = z - half;
  // The part of the sample that has ratios; with an extension of at least half a year, f is the
  // sample end itself.
  const std::int64_t e = std::max(start, g), f = std::min(end, h);
  const bool shown = run.print_level > 1;
  std::vector<double> work;
  if (run.has_prior) Combine(run, kOp8, run.b1, run.a1, run.prior, nullptr, a, z);
  else Combine(run, kCopy, run.b1, run.a1, run.a1, nullptr, a, z);
  // run.x is the working series that each pass reads and the first two rewrite; run.b1 stays as it
  // is for comparison.
  Combine(run, kCopy, run.x, run.b1, run.b1, nullptr, a, z);
  runtime::ProgressBegin(0);
  runtime::ProgressRange(1, 3);
  static const char* kPartText[] = {"Part B", "Part C", "Part D"};
  for (int j = 1; j <= 3; ++j) {
    runtime::ProgressStep(j);
    runtime::ProgressBegin(0);
    runtime::ProgressRange(1, 20);
    runtime::ProgressText(kPartText[j - 1]);
    PrintTable(run, j, 1, run.x, start, end);
    CentredAverage(At(run.x, a), At(run.trend, a), z - a + 1, s);
    Combine(run, kOp4, run.si, run.x, run.trend, nullptr, g, h);
    if (j == 1) {
      const VarianceTest stable = StableSeasonality(At(run.si, e), f - e + 1, s, false);
      if (shown) PrintStableTest(stable);
      PrintTable(run, 1, 2, run.trend, e, f);
      PrintTable(run, 1, 3, run.si, e, f);
      // Needed in the first pass only, since run.x has had its extremes reduced by the time parts
      // C and D read it.
      ReplaceExtremeRatios(run, SeasonalChoice::k3x3, g, h);
      PrintTable(run, 1, 4, run.replacement, e, f);
    } else {
      PrintTable(run, j, 2, run.trend, e, f);
      PrintTable(run, j, 4, run.si, e, f);
    }
    SeasonalFactors(At(run.si, g), At(run.seasonal, g), h - g + 1, s, SeasonalChoice::k3x3, run.MultiplicativeType(), work);
    // The half years without ratios borrow the factor of the same period one year further in: with
    // s = 12 and g = 6, entry 5 takes the factor of entry 17.
    for (std::int64_t k = 1; k <= half; ++k) {
      run.seasonal[static_cast<std::size_t>(g - k)] = run.seasonal[static_cast<std::size_t>(g - k + s)];
      run.seasonal[static_cast<std::size_t>(h + k)] = run.seasonal[static_cast<std::size_t>(h + k - s)];
    }
    PrintTable(run, j, 5, run.seasonal, start, end);
    Combine(run, kOp3, run.sa, run.x, run.seasonal, &run.trend, a, z);
    PrintTable(run, j, 6, run.sa, start, end);
    HendersonTrend(At(run.sa, a), At(run.trend, a), z - a + 1, s, j, run.MultiplicativeType(), work);
    if (run.mode == kMultiplicative) RepairTrend(run.trend, a, z);
    PrintTable(run, j, 7, run.trend, start, end);
    // Part D leaves before its progress level is closed; the first of the two ProgressEnd calls at
    // the bottom closes it.
    if (j == 3) break;
    // The Henderson trend reaches both ends, so this second set of ratios covers a to z without
    // borrowed factors.
    Combine(run, kOp4, run.si, run.x, run.trend, nullptr, a, z);
    PrintTable(run, j, 8, run.si, start, end);
    if (j == 1) {
      ReplaceExtremeRatios(run, SeasonalChoice::k3x5, a, z);
      PrintTable(run, 1, 9, run.replacement, start, end);
    }
    SeasonalFactors(At(run.si, a), At(run.seasonal, a), z - a + 1, s, SeasonalChoice::k3x5, run.MultiplicativeType(), work);
    PrintTable(run, j, 10, run.seasonal, start, end);
    // Starts from run.b1, not run.x, so that the irregular shows the extremes at full size for the
    // regression and the weights.
    Combine(run, kOp2, run.sa, run.b1, run.seasonal, &run.trend, a, z);
    PrintTable(run, j, 11, run.sa, start, end);
    Combine(run, kOp5, run.irregular, run.sa, run.trend, nullptr, a, z);
    PrintTable(run, j, 13, run.irregular, start, end);
    // Fit resets run.td to the neutral value even when it returns false, so the code below may use
    // run.td in either case.
    if (regression.Fit(run, j)) {
      // The pseudo-additive irregular is a ratio: the trading-day factors divide it.
      if (run.mode == kPseudoAdditive) Combine(run, kOp4, run.irregular, run.irregular, run.td, nullptr, a, z);
      else Combine(run, kOp7, run.irregular, run.irregular, run.td, nullptr, a, z);
      PrintTable(run, j, 16, run.td, start, end);
    }
    IrregularWeights(run, run.irregular, run.weights, a, z);
    PrintTable(run, j, 17, run.weights, start, end);
    for (std::int64_t k = a; k <= z; ++k) {
      const auto i = static_cast<std::size_t>(k);
      // Rebuilds the series from its parts, the irregular being already free of run.td: irregular
      // 1.02, factor 0.9 and trend 100 give 92.
      if (run.mode == kPseudoAdditive) run.x[i] = (run.irregular[i] + run.seasonal[i] - 1.0) * run.trend[i];
      else run.x[i] = run.mode == kMultiplicative ? run.b1[i] / run.td[i] : run.b1[i] - run.td[i];
    }
    PrintTable(run, j, 19, run.x, start, end);
    // Extreme irregulars keep only their weighted share.
    for (std::int64_t k = a; k <= z; ++k) {
      const auto i = static_cast<std::size_t>(k);
      run.x[i] = ModifiedValue(run.mode, run.x[i], run.irregular[i], run.weights[i], run.seasonal[i], run.trend[i]);
    }
    // run.weights is reused here for the ratio or difference between run.b1 and run.x. The weights
    // themselves are spent by now, and the next pass computes new ones.
    Combine(run, kOp7, run.weights, run.b1, run.x, &run.trend, a, z);
    PrintTable(run, j, 20, run.weights, a, z);
    runtime::ProgressEnd();
  }
  // D stage.
  Combine(run, kOp4, run.d8, run.b1, run.trend, nullptr, a, z);
  PrintTable(run, 3, 8, run.d8, start, end);
  {
    const std::int64_t n = end - start + 1;
    const VarianceTest stable = StableSeasonality(At(run.d8, start), n, s, false);
    const RankTest kw = KruskalWallis(At(run.d8, start), n, s, At(run.replacement, start));
    const VarianceTest moving =
        MovingSeasonality(At(run.d8, start), n, s, run.Period(start), run.Neutral(), At(run.replacement, start));
    if (shown) PrintStableTest(stable), PrintKruskalWallis(kw), PrintMovingTest(moving);
  }
  Combine(run, kOp4, run.si, run.x, run.trend, nullptr, a, z);
  {
    // Trims to whole years, periods counting from 0. With s = 12, a start in period 3 moves on 9
    // entries and an end in period 4 moves back 5. Fewer than three whole years give 999.0 instead
    // of a ratio.
    const std::int64_t first = a + (run.Period(a) == 0 ? 0 : s - run.Period(a));
    const std::int64_t last = z - (run.Period(z) == s - 1 ? 0 : run.Period(z) + 1);
    run.moving_seasonality_ratio =
        last - first + 1 >= 3 * s ? MovingSeasonalityRatio(At(run.si, first), last - first + 1, s, run.MultiplicativeType()) : 999.0;
  }
  SeasonalFactors(At(run.si, a), At(run.seasonal, a), z - a + 1, s, SeasonalChoice::k3x5, run.MultiplicativeType(), work);
  // Without an extension the factors for the coming year are extrapolated by half of the last
  // yearly change: 1.02 then 1.04 gives 1.05. This reads the last two years of factors.
  if (z == end)
    for (std::int64_t k = end + 1; k <= end + s; ++k)
      run.seasonal[static_cast<std::size_t>(k)] =
          1.5 * run.seasonal[static_cast<std::size_t>(k - s)] - 0.5 * run.seasonal[static_cast<std::size_t>(k - 2 * s)];
  Combine(run, kOp2, run.sa, run.x, run.seasonal, &run.trend, a, z);
  // The trend is smoothed from the modified series first; only then is run.sa refilled from
  // run.a1. Swapping the two would let the full extremes into the final trend.
  HendersonTrend(At(run.sa, a), At(run.trend, a), z - a + 1, s, 3, run.MultiplicativeType(), work);
  Combine(run, kOp2, run.sa, run.a1, run.seasonal, &run.trend, a, z);
  for (std::int64_t k = a; k <= z; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // Keeps a ratio only where run.x and run.b1 led to different values; the rest of the table is
    // missing.
    run.replacement[i] = run.si[i] != run.d8[i] ? run.si[i] : runtime::MissingValue();
  }
  PrintTable(run, 3, 9, run.replacement, start, end);
  PrintTable(run, 3, 10, run.seasonal, start, end);
  PrintTable(run, 3, 11, run.sa, start, end);
  {
    const VarianceTest residual = StableSeasonality(At(run.sa, start), end - start + 1, s, true);
    if (shown) PrintStableTest(residual);
  }
  // Must follow the residual test, which still works on logarithms, and precede the prior step,
  // which needs run.prior as levels.
  if (run.mode == kLogAdditive) ReturnFromLogarithms(run);
  if (run.has_prior)
    for (std::int64_t k = start; k <= end; ++k) {
      const auto i = static_cast<std::size_t>(k);
      // run.sa comes from run.a1 and still carries the prior factors, so the trend takes them back
      // too and they cancel in the irregular below.
      run.trend[i] = run.MultiplicativeType() ? run.trend[i] * run.prior[i] : run.trend[i] + run.prior[i];
    }
  PrintTable(run, 3, 12, run.trend, start, end);
  Combine(run, kOp5, run.irregular, run.sa, run.trend, nullptr, start, end);
  PrintTable(run, 3, 13, run.irregular, start, end);
  Combine(run, kOp7, run.factors, run.a1, run.sa, &run.trend, a, z);
  PrintTable(run, 3, 16, run.factors, a, z);
  runtime::ProgressEnd();
  runtime::ProgressEnd();
}

}  // namespace quob::transform::x11
