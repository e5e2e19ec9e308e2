// STATS: the sample, the moments and fractiles, the reserved variables and the report.
#include "instructions/transform/series/stats_instruction.h"

#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/report_output.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/spreadreport.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"

namespace quob::transform {
namespace {

constexpr int kNoSeries = 1210;

// Options of STATS, in the order of its option list.
enum StatsOption { kPri = 0, kTit = 1, kSmp = 2, kWei = 3, kShu = 4, kMom = 5, kFra = 6, kWin = 7, kCen = 8 };

// A statistic that is not available is not published, so its variable is left as it was. The
// Jarque-Bera pair depends on the kurtosis flag.
void PublishMoments(const DescriptiveStatistics& d) {
  language::SetReservedScalar("%MEAN", d.mean);
  language::SetReservedScalar("%VARIANCE", d.variance);
  language::SetReservedScalar("%CDSTAT", d.t);
  language::SetReservedScalar("%SIGNIF", d.t_signif);
  if (d.has_skewness) language::SetReservedScalar("%SKEWNESS", d.skewness);
  if (!d.has_kurtosis) return;
  language::SetReservedScalar("%KURTOSIS", d.kurtosis);
  language::SetReservedScalar("%JBSTAT", d.jarque_bera);
  language::SetReservedScalar("%JBSIGNIF", d.jb_signif);
}

// Values are matched to variables by their position in kFractileTable. The row with p of 0.5 is
// published a second time as %MEDIAN; 0.5 is exact in binary, so the equality test is reliable.
void PublishFractiles(const std::array<double, kFractileTable.size()>& f) {
  for (std::size_t r = 0; r < kFractileTable.size(); ++r) {
    language::SetReservedScalar(kFractileTable[r].variable, f[r]);
    if (kFractileTable[r].p == 0.5) language::SetReservedScalar("%MEDIAN", f[r]);
  }
}

// The shuffle series' values by position over the range ("Using").
const std::int64_t* ShuffleMap(language::SERIES* shuffle, const language::ESample& s) {
  if (shuffle == nullptr) return nullptr;
  const auto* data = static_cast<const std::int64_t*>(language::SERIES::Reserve(shuffle, {s.start, s.end}, "Using"));
  // Shifts from the first stored entry to s.start, so that index 0 belongs to the first entry of
  // the range.
  return data + (s.start - shuffle->StorageFirst());
}

// Checks of step 4, with the defaulted flags of the original request.
void CheckStatsRange(const language::ESample& s) {
  // The kEmpty marker is tested first, so that a range without data reports 510 before CheckRange
  // treats the ends as entry numbers.
  if (s.start == kEmpty || s.end == kEmpty) runtime::ReportError(510);
  CheckRange(s);
}

// Half 0 fills columns 0 and 1, half 1 fills columns 3 and 4; column 2 stays free as a gap between
// the pairs.
void AddPair(language::SPREADREPORT* r, std::int64_t row, int half, const char* label, double value) {
  r->PutText(row, 3 * half, language::kFlagLeft, label);
  r->PutReal(row, 3 * half + 1, 0, value);
}

}  // namespace

// Settles the range first, then mask, weights and shuffle, because the latter are built for that
// range. The moments and the fractiles both read the same SampleValues, so they describe the same
// observations.
StatsResult ComputeStats(language::SERIES* series, std::int64_t start, std::int64_t end, const StatsOptions& options) {
  if (series == nullptr) runtime::ReportError(kNoSeries);
  language::ESample s = FitRangeToSeries(start, end, series, RangeRules{true, false, false, false});
  CheckStatsRange(s);
  EntryScope scope;
  language::ESample::ApplySmpl(s, options.sample);
  const double* weights = language::ESample::EvaluateSeries(s, options.weights, 2);
  const std::int64_t* shuffle = ShuffleMap(options.shuffle, s);
  // The range is checked again after the sample formula has been applied to it and before the
  // series' storage is requested for it.
  CheckRange(s);
  language::SERIES::Reserve(series, {s.start, s.end}, "Using");
  const SampleValues values{series, &s, weights, shuffle};
  // With MOM off the order is 0, but the call is still needed: the counts for %NOBS and %NMISS
  // come out of it through Describe.
  const Moments m = SeriesMoments(values, options.moments ? 4 : 0, options.centred);
  StatsResult result;
  result.start = s.start;
  result.end = s.end;
  // Describe also receives the length of the range, which is 8 for entries 3..10.
  result.statistics = Describe(m, s.end - s.start + 1, options.centred);
  language::SetReservedScalar("%NOBS", result.statistics.n);
  language::SetReservedScalar("%NMISS", result.statistics.missing);
  if (options.moments) PublishMoments(result.statistics);
  if (options.fractiles) {
    result.fractiles = SampleFractiles(values);
    PublishFractiles(result.fractiles);
  }
  return result;
}

// Only lays out numbers already in result. The options must be those given to ComputeStats: asking
// here for fractiles that were not computed would print the initial zeros.
language::SPREADREPORT* BuildStatsReport(const StatsResult& result, const StatsOptions& options, const char* title,
                                         const language::SERIES* series) {
  language::SPREADREPORT* r = NewTemporaryReport();
  char text[256];
  // The series is used only for this default title, so it must not be null when title is. A given
  // title goes through "%s", which keeps percent signs in it from being read as formats.
  if (title == nullptr) runtime::FormatString(text, sizeof text, "Statistics on Series %s", series->Name());
  else runtime::FormatString(text, sizeof text, "%s", title);
  r->SetTitle(text);
  r->PutTextSpan(0, 0, 4, language::kFlagSpan, text);
  std::int64_t row = 1;
  const runtime::ECalendar& cal = language::WorkingCalendar();
  // The range line appears for a dated calendar or a panel. Plain undated entries get none, and
  // the observations then move up to row 1.
  if (!cal.IsUndatedKind() || cal.panel_kind != runtime::kNoPanel) {
    char range[256];
    cal.RangeText(range, sizeof range, result.start, result.end, 2);
    r->PutTextSpan(row++, 0, 4, language::kFlagSpan, range);
  }
  const DescriptiveStatistics& d = result.statistics;
  r->PutText(row, 0, language::kFlagLeft, "Observations");
  r->PutInteger(row, 1, 0, d.n);
  // Shares the row of the observation count, in the right half, and appears only when something
  // was left out.
  if (d.missing != 0) {
    r->PutText(row, 3, language::kFlagLeft, "Skipped/Missing");
    r->PutInteger(row, 4, 0, d.missing);
  }
  ++row;
  if (options.moments) {
    // In each line the left pair leaves row alone and the right pair advances it after use. The
    // comma operator guarantees that the left call is finished first.
    AddPair(r, row, 0, "Sample Mean", d.mean), AddPair(r, row++, 1, "Variance", d.variance);
    AddPair(r, row, 0, "Standard Error", d.std_error), AddPair(r, row++, 1, "SE of Sample Mean", d.se_mean);
    AddPair(r, row, 0, "t-Statistic (Mean=0)", d.t), AddPair(r, row++, 1, "Signif Level (Mean=0)", d.t_signif);
    // Unavailable statistics take no row, so what follows moves up without a hole.
    if (d.has_skewness)
      AddPair(r, row, 0, "Skewness", d.skewness), AddPair(r, row++, 1, "Signif Level (Sk=0)", d.skew_signif);
    if (d.has_kurtosis) {
      AddPair(r, row, 0, "Kurtosis (excess)", d.kurtosis), AddPair(r, row++, 1, "Signif Level (Ku=0)", d.kurt_signif);
      AddPair(r, row, 0, "Jarque-Bera", d.jarque_bera), AddPair(r, row++, 1, "Signif Level (JB=0)", d.jb_signif);
    }
    // Leaves one blank row between the moments and the fractiles.
    ++row;
  }
  // Fractile k = 3, for example, lands on row + 1 in the right half. The row counter is not
  // advanced because nothing is written after this block.
  if (options.fractiles) {
    // Two fractiles to a row: left pair, then right pair.
    for (std::size_t k = 0; k < kFractileTable.size(); ++k)
      AddPair(r, row + static_cast<std::int64_t>(k / 2), static_cast<int>(k % 2), kFractileTable[k].label,
              result.fractiles[k]);
  }
  r->FitColumns(0, 4);
  r->SetMinColumnWidth(1, 1, 13);
  r->SetMinColumnWidth(4, 4, 13);
  // The gap column holds no pair text, so this minimum is what sets the two halves apart.
  r->SetMinColumnWidth(2, 2, 4);
  r->SetMinColumnWidth(3, 3, 12);
  return r;
}

// The compiled sample and weights are locals here because options holds only pointers to them, and
// they must live until ComputeStats returns.
void InstrSTA() {
  const CompiledFormula sample = OptionFormula(kSmp), weights = OptionFormula(kWei);
  StatsOptions options;
  options.sample = sample.OrNull();
  options.weights = weights.OrNull();
  options.shuffle = OptionSeries(kShu);
  options.moments = OptionSwitch(kMom);
  options.fractiles = OptionSwitch(kFra);
  options.centred = OptionSwitch(kCen);
  language::SERIES* series = SeriesParameter(1);
  // Runs before the print test, so the reserved variables are set even when no report is wanted.
  const StatsResult result = ComputeStats(series, EntryParameter(2), EntryParameter(3), options);
  const char* window = OptionText(kWin);
  // A window name asks for the report even with PRI off, and it also replaces the TIT text as the
  // title.
  if (!OptionSwitch(kPri) && window == nullptr) return;
  const char* title = window != nullptr ? window : OptionText(kTit);
  OutputReport(BuildStatsReport(result, options, title, series), window);
}

}  // namespace quob::transform
