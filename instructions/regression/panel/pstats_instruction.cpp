// PSTATS: the sums of squares of a panel series by individual and period, the analysis
// of variance with F tests, the variance components and the test of equal variances.
#include <cmath>
#include <cstdio>

#include "instructions/regression/panel/panel_instructions.h"
#include "instructions/regression/panel/panel_setup.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/report_output.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/spreadreport.h"
#include "numerics/distributions.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"
#include "runtime/text/number_picture.h"

namespace quob::regression {
namespace {

// Splits the variation of one panel series into a part between groups and a part within them, and
// tests whether individual, period or both effects matter. InstrPST first settles the sample and
// the grouping, then takes the group means, and from these the sums of squares by individual (mu)
// and, unless a group formula is given, by period (la). From them it fills one to three EffectRow
// entries, and the same rows feed the reserved variables, PrintTable and the F statistic. The
// sample must be final before the means are taken, since the later sums use the same PanelStats
// and the same range.
enum PstatsOption { kOrg = 0, kBlo = 1, kSmp = 2, kTes = 3, kSpr = 4, kEff = 5, kGro = 6, kAr1 = 7, kDfc = 8 };
// The option's integer is cast straight to these values and kBoth is also handed to the filter, so
// renumbering them changes what a user's option selects.
enum Effects { kIndividual = 1, kTime = 2, kBoth = 3 };
constexpr int kMissingParameter = 403, kNoGrouping = 210, kZeroVariance = 1407;
using estimation::PanelStats;

// One effect's line in the table; ss / df is its mean square. The labels are string literals, so
// the bare pointer stays valid.
struct EffectRow {
  const char* label;
  double ss, df;
};

// The two-way error sum of squares of an unbalanced or partial panel: the filter with
// both effects diffuse leaves exactly the two-way within residuals.
double TwoWayErrorSS(PanelStats& stats, const double* values, const language::ESample& s) {
  // The filter reads the caller's buffer through this pointer, so the buffer has to outlive the
  // run.
  stats.values = values;
  stats.InitFilter(1, kBoth, nullptr, 0);
  stats.ResetFilter(1.0, runtime::MissingValue(), runtime::MissingValue());
  stats.RunFilter(s);
  // The error sum of squares is read from the accumulator only after RunFilter has gone through
  // the sample.
  return stats.accumulator[0];
}

// Here e is the error degrees of freedom and v the error mean square. The caller has already
// refused a v that is not positive, so dividing by it is defined.
void PrintTable(const char* name, const EffectRow* rows, int count, double error_ss, double e, double v,
                double total_ss, double total_df) {
  language::SPREADREPORT* r = transform::NewTemporaryReport();
  char title[256];
  runtime::FormatString(title, sizeof title, "Analysis of Variance for Series %s", name);
  r->SetTitle(title);
  r->PutTextSpan(0, 0, 5, language::kFlagSpan, title);
  const char* heads[] = {"Source", "Sum of Squares", "Degrees", "Mean Square", "F-Statistic", "Signif Level"};
  for (int c = 0; c < 6; ++c) r->PutText(1, c, 0, heads[c]);
  // Room for the largest case: three effects with two numbers each, plus the error and total sums,
  // make 8.
  double sums[8];
  int n = 0;
  for (int k = 0; k < count; ++k) sums[n++] = rows[k].ss, sums[n++] = rows[k].ss / rows[k].df;
  sums[n++] = error_ss;
  sums[n++] = total_ss;
  char picture[runtime::kPictureSize];
  // One picture is chosen from all these sums, so the sum and mean square columns share the same
  // decimals.
  runtime::ChoosePicture(sums, nullptr, true, n, 14, picture);
  // Row 0 holds the title and row 1 the headings, so the effects start at row 2.
  std::int64_t row = 2;
  auto put_ss = [&](std::int64_t at, int column, double value) {
    r->PutReal(at, column, 0, value);
    r->SetCellPicture(at, column, picture);
  };
  for (int k = 0; k < count; ++k, ++row) {
    // With ss 30, df 3 and v 2 the mean square is 10 and F is 5.
    const double ms = rows[k].ss / rows[k].df, f = ms / v;
    r->PutText(row, 0, language::kFlagLeft, rows[k].label);
    put_ss(row, 1, rows[k].ss);
    r->PutInteger(row, 2, 0, static_cast<std::int64_t>(rows[k].df));
    put_ss(row, 3, ms);
    r->PutReal(row, 4, 0, f);
    r->SetCellPicture(row, 4, "%12.3lf");
    r->PutReal(row, 5, 0, numerics::FTestSignif(f, rows[k].df, e));
    r->SetCellPicture(row, 5, "%8.6lf");
  }
  r->PutText(row, 0, language::kFlagLeft, "ERROR");
  put_ss(row, 1, error_ss);
  r->PutInteger(row, 2, 0, static_cast<std::int64_t>(e));
  // The increment moves on to the TOTAL row; the error row itself gets no F statistic or
  // significance level.
  put_ss(row++, 3, v);
  r->PutText(row, 0, language::kFlagLeft, "TOTAL");
  put_ss(row, 1, total_ss);
  r->PutInteger(row, 2, 0, static_cast<std::int64_t>(total_df));
  r->FitColumns(0, 5);
  transform::OutputReport(r, nullptr);
}

}  // namespace

void InstrPST() {
  language::SERIES* series = transform::SeriesParameter(1);
  if (series == nullptr) runtime::ReportError(kMissingParameter, "PSTATS", "series");
  const transform::CompiledFormula sample_formula = transform::OptionFormula(kSmp);
  const transform::CompiledFormula group = transform::OptionFormula(kGro);
  // An option value of 0 falls back to individual effects.
  const int effects = transform::OptionInteger(kEff) == 0 ? kIndividual : static_cast<int>(transform::OptionInteger(kEff));
  const bool tests = transform::OptionSwitch(kTes), spread = transform::OptionSwitch(kSpr);
  // A group formula sorts entries into groups without a period layout, so period effects and the
  // spread test are refused. This also guarantees that la is not read later when it was left
  // unfilled.
  if (group.Given() && (effects != kIndividual || spread))
    runtime::ReportError(kNoGrouping, effects != kIndividual ? "PSTATS(EFFECTS)" : "PSTATS(SPREAD)",
                         "a period grouping: BLOCK or panel CALENDAR");
  language::ESample s = transform::FitRangeToSeries(transform::EntryParameter(2), transform::EntryParameter(3), series);
  transform::CheckRange(s);
  {
    transform::EntryScope scope;
    language::ESample::ApplySmpl(s, sample_formula.OrNull());
  }
  // Missing values go out after the SMPL formula has been applied, and the range is checked again
  // because entries may have been lost.
  language::ESample::DropMissing(s, series, 0);
  transform::CheckRange(s);
  language::SERIES::Reserve(series, {s.start, s.end}, "Using");
  PanelSetup setup;
  SetUpPanelGrouping("PSTATS", s, group, {kBlo, kOrg}, setup);
  transform::CheckRange(s);
  PanelStats& stats = setup.stats;
  // This vector must live to the end of the handler: TwoWayErrorSS leaves a pointer to it in
  // stats.
  const std::vector<double> values = EntryIndexedValues(series, s.end);
  estimation::PanelMeans(values.data(), stats, s);
  const double dfc = static_cast<double>(transform::OptionInteger(kDfc));
  constexpr int kFlags = estimation::kSumsBetween | estimation::kSumsWithin | estimation::kSumsCentred;
  // The second argument picks the grouping: 1 is by individual here, 2 by period below. Thus
  // mu.within is the variation around the individual means and la.within that around the period
  // means.
  const estimation::SumsOfSquares mu = estimation::GroupSumsOfSquares(values.data(), 1, stats, s, kFlags, dfc);
  estimation::SumsOfSquares la;
  if (!setup.by_group) la = estimation::GroupSumsOfSquares(values.data(), 2, stats, s, kFlags, dfc);
  EffectRow rows[3];
  int count = 0;
  double error_ss = 0, e = 0;
  if (effects == kTime) {
    error_ss = la.within, e = la.within_df;
    rows[count++] = {"TIME", la.between, la.between_df};
  } else if (effects == kBoth) {
    // The subtraction below holds only for a balanced panel: the range starts on a block's first
    // entry, ends on a block's last and has no masked entry. With blocks of 10, entries 11 to 40
    // qualify and 12 to 40 do not.
    const bool whole_blocks = (s.start - 1) % stats.block_size == 0 && s.end % stats.block_size == 0;
    error_ss = whole_blocks && !language::ESample::IsMasked(s) ? mu.within - la.between
                                                                : TwoWayErrorSS(stats, values.data(), s);
    // Each sum is the rise in the residual sum when that effect is left out of the two-way model.
    // In a balanced panel with total 100, mu.between 30 and la.between 20, the error is 50, INDIV
    // 80 - 50 = 30, TIME 70 - 50 = 20 and JOINT 50.
    rows[count++] = {"INDIV", la.within - error_ss, mu.between_df};
    rows[count++] = {"TIME", mu.within - error_ss, la.between_df};
    rows[count++] = {"JOINT", mu.within + mu.between - error_ss, la.between_df + mu.between_df};
    // The period effects use up further degrees: 16 within individuals less 4 between periods
    // leaves 12.
    e = mu.within_df - la.between_df;
  } else {
    error_ss = mu.within, e = mu.within_df;
    rows[count++] = {"INDIV", mu.between, mu.between_df};
  }
  const double v = error_ss / e;
  // Written as a negation so that a NaN from 0 / 0 is refused along with zero and negative values,
  // before any reserved variable is set.
  if (!(v > 0.0)) runtime::ReportError(kZeroVariance);
  language::SetReservedScalar("%RSS", error_ss);
  language::SetReservedScalar("%SSERROR", error_ss);
  language::SetReservedScalar("%NDF", e);
  if (effects != kTime) {
    language::SetReservedScalar("%SSINDIV", rows[0].ss);
    language::SetReservedScalar("%NDFINDIV", rows[0].df);
  } else {
    language::SetReservedScalar("%NDFINDIV", 0.0);
  }
  if (effects != kIndividual) {
    // TIME is the first row when it is the only effect and the second when INDIV precedes it.
    const EffectRow& time_row = effects == kTime ? rows[0] : rows[1];
    language::SetReservedScalar("%SSTIME", time_row.ss);
    language::SetReservedScalar("%NDFTIME", time_row.df);
  } else {
    language::SetReservedScalar("%NDFTIME", 0.0);
  }
  const double total_ss = mu.within + mu.between, total_df = effects == kTime ? la.total_df : mu.total_df;
  if (tests) PrintTable(series->Name(), rows, count, error_ss, e, v, total_ss, total_df);
  // Variance components from the mean squares.
  language::SetReservedScalar("%VRANDOM", v);
  if (effects == kBoth) {
    // Taking out period means leaves individual effects plus noise, so the mean square less v
    // estimates the individual variance: 5 with v 3 gives 2. The result is not cut off at zero and
    // may be negative.
    language::SetReservedScalar("%VINDIV", la.within / la.within_df - v);
    language::SetReservedScalar("%VTIME", mu.within / mu.within_df - v);
  } else {
    const estimation::SumsOfSquares& r = effects == kTime ? la : mu;
    // Moment estimate that allows for unequal group sizes. Groups of 2, 3 and 5 give n 10 and
    // squares 38; with total 40, 9 degrees and v 2 the component is (40 - 18) * 10 / 62, about
    // 3.55.
    const double n = r.count_sum, component = (r.total - v * r.total_df) * n / (n * n - r.count_squares);
    language::SetReservedScalar("%VINDIV", effects == kTime ? 0.0 : component);
    language::SetReservedScalar("%VTIME", effects == kTime ? component : 0.0);
  }
  // The spread test takes precedence for %CDSTAT, %SIGNIF and %NDFTEST; the F test fills them only
  // when spread is off.
  if (spread) {
    double statistic = 0;
    std::int64_t df = 0;
    estimation::GroupVariances(values.data(), stats.by_blocks, stats, s, &statistic, &df);
    const double signif = numerics::ChiSquareSignif(statistic, static_cast<double>(df));
    runtime::FormatOutput("\nTest of Equal Variances for Series %s\n", series->Name());
    runtime::FormatOutput("Chi-Squared(%ld)=%14.6lg with Significance Level %9.8lf\n", static_cast<long>(df), statistic,
                          signif);
    runtime::FormatOutput("\n");
    language::SetReservedScalar("%CDSTAT", statistic);
    language::SetReservedScalar("%SIGNIF", signif);
    language::SetReservedScalar("%NDFTEST", static_cast<double>(df));
  } else if (tests) {
    // The last row is the JOINT test when both effects are requested, otherwise the single
    // effect's row.
    const EffectRow& last = rows[count - 1];
    const double f = last.ss / last.df / v;
    language::SetReservedScalar("%CDSTAT", f);
    language::SetReservedScalar("%SIGNIF", numerics::FTestSignif(f, last.df, e));
    language::SetReservedScalar("%NDFTEST", last.df);
  }
  language::SetReservedScalar("%NGROUP", stats.individuals_with_data);
}

}  // namespace quob::regression
