// CORRELATE: the range and number of lags, the kernels, the output series, Bartlett
// standard errors, the Q statistics and the table.
#include "instructions/transform/statistics/correlate_instruction.h"

#include <cmath>
#include <vector>

#include "estimation/autocorrelations.h"
#include "estimation/burg_autocorrelations.h"
#include "estimation/ljung_box_q.h"
#include "instructions/transform/statistics/correlation_report.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/lagged_range.h"
#include "instructions/transform/report_output.h"
#include "instructions/transform/series/series_access.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/spreadreport.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Options of CORRELATE, in the order of its option list.
enum CorrelateOption {
  // The values are positions in the option list, so they must change together with it.
  kPri = 0, kWin = 1, kTit = 2, kNum = 3, kRes = 4, kPar = 5, kInv = 6, kStd = 7,
  kCov = 8, kCen = 9, kMet = 10, kQst = 11, kSpa = 12, kDfc = 13, kPic = 14, kOrg = 15
};
enum Method { kYule = 1, kBurg = 2 };
enum Organisation { kRows = 1, kColumns = 2 };

constexpr int kZeroVariance = 1407;
constexpr int kNoVariance = 4512;

// K from NUMBER and the length of the range.
std::int64_t NumberOfLags(std::int64_t length) {
  // NUMBER is cut to length - 1, the longest lag that the range allows; zero or a negative value
  // counts as not given. Otherwise up to 64 entries use a quarter of the length and longer ranges
  // twice its square root. Both rules give 16 at 64 entries, and 100 entries give 20 lags.
  const std::int64_t given = OptionSet(kNum) ? OptionInteger(kNum) : 0;
  if (given > 0) return std::min(given, length - 1);
  if (length > 64) return static_cast<std::int64_t>(2.0 * std::sqrt(static_cast<double>(length)));
  return length / 4;
}

// Lags 0..k into the series (entries 1..k+1) or a work array.
double* LagArray(language::SERIES* series, std::int64_t k, std::vector<double>& work) {
  // Element 0 of the returned pointer is lag 0 in either case, so callers index by lag although
  // the series stores lag j at entry j + 1.
  if (series != nullptr) return WritableRange(series, 1, k + 1);
  work.assign(static_cast<std::size_t>(k + 1), 0.0);
  return work.data();
}

struct QResult {
  std::int64_t lags;
  double q, signif;
};

}  // namespace

// Fixes the range and the number of lags, lets one of two kernels fill the lag arrays, and derives
// the standard errors and Q statistics from the autocorrelations. The output series and reserved
// variables are set even if no table is wanted. The code relies on ReportError not returning, as
// it goes on to use the values it has just tested.
void InstrCOR() {
  language::SERIES* series = SeriesParameter(1);
  if (series == nullptr) runtime::ReportError(506);
  const language::ESample s = FitRangeToSeries(EntryParameter(2), EntryParameter(3), series);
  if (s.start == kEmpty || s.end == kEmpty) runtime::ReportError(510);
  if (s.end < s.start) {
    // An inverted range that comes from defaults means that there are no usable data (510). Only
    // if the user gave both ends is the range itself reported (511).
    if (s.start_defaulted || s.end_defaulted) runtime::ReportError(510);
    runtime::ReportError(511, static_cast<long>(s.start), static_cast<long>(s.end));
  }
  CheckRange(s);
  const std::int64_t length = s.end - s.start + 1;
  // Ranges of fewer than four entries give zero lags by default, and then only lag 0 is computed.
  const std::int64_t k = std::max<std::int64_t>(NumberOfLags(length), 0);
  const bool covariances = OptionSwitch(kCov), centre = OptionSwitch(kCen);
  // Burg is used when METHOD is not given.
  const bool burg = !OptionGiven(kMet) || OptionInteger(kMet) == kBurg;
  const double* x = EntryIndexedInput(series, s.start, s.end);

  // A series without variance has no correlations: said before any output is written.
  if (!covariances) {
    std::vector<double> e(static_cast<std::size_t>(length));
    double mean = 0.0;
    const std::int64_t usable = estimation::SeriesDeviations(x, s, centre, e.data(), &mean);
    double squares = 0.0;
    // Missing deviations count as zero here, so gaps in the data do not hide a constant series.
    // With no usable entry at all, this check stays silent and the kernel decides.
    for (const double d : e) squares += runtime::IsValidValue(d) ? d * d : 0.0;
    if (usable > 0 && squares == 0.0) runtime::ReportError(kNoVariance, series->Name(), "CORRELATE");
  }
  std::vector<double> acf_work, pacf_work, iacf_work, se_work;
  language::SERIES* results = OptionSeries(kRes);
  // The RESULTS option takes precedence over the fourth parameter. If neither names a series, the
  // lags go to a work array.
  if (results == nullptr) results = SeriesParameter(4);
  double* acf = LagArray(results, k, acf_work);
  // The option may be given without a series; the partials then land in the work array and still
  // appear in the table. A null pointer means that they were not asked for.
  double* pacf = OptionGiven(kPar) ? LagArray(OptionSeries(kPar), k, pacf_work) : nullptr;
  double* iacf = OptionGiven(kInv) ? LagArray(OptionSeries(kInv), k, iacf_work) : nullptr;
  std::int64_t used = 0;
  const bool ok = burg ? estimation::BurgAutocorrelations(x, s, k, centre, acf, pacf, iacf, covariances, &used)
                       : estimation::ComputeAutocorrelations(x, s, k, centre, acf, pacf, iacf, covariances, &used);
  if (!ok) runtime::ReportError(kZeroVariance);
  if (!covariances) acf[0] = 1.0;
  language::SetReservedScalar("%NOBS", used);
  const auto n = static_cast<double>(used);

  double* se = OptionGiven(kStd) ? LagArray(OptionSeries(kStd), k, se_work) : nullptr;
  if (se != nullptr) {
    se[0] = 0.0;
    double sum = 0.0;
    for (std::int64_t lag = 1; lag <= k; ++lag) {
      // The sum covers shorter lags only, so it is extended after the value is stored. With n =
      // 100 and acf[1] = 0.5, lag 1 gets sqrt(1 / 100) = 0.1 and lag 2 gets sqrt(1.5 / 100), about
      // 0.122.
      se[lag] = std::sqrt((1.0 + 2.0 * sum) / n);
      sum += acf[lag] * acf[lag];
    }
  }

  std::vector<QResult> qs;
  if (OptionSwitch(kQst)) {
    // The Q statistic needs correlations, so a copy is divided by lag 0. The copy leaves the
    // output series as it is when covariances were asked for.
    std::vector<double> r(acf, acf + k + 1);
    for (double& v : r) v /= acf[0];
    const std::int64_t dfc = OptionSet(kDfc) ? OptionInteger(kDfc) : 0;
    std::int64_t span = OptionSet(kSpa) ? OptionInteger(kSpa) : k;
    if (span < 1) span = k;
    // One statistic for each multiple of the span up to k: span 4 and k = 10 give lags 4 and 8. If
    // k is 0 the span is 0 too, and the test on span keeps the loop from running forever.
    for (std::int64_t lags = span; span > 0 && lags <= k; lags += span) {
      QResult q{lags, 0.0, 0.0};
      q.q = estimation::LjungBoxQ(r.data(), 1, lags, used, dfc, &q.signif);
      qs.push_back(q);
    }
    // The reserved variables take the statistic with the most lags, the last one computed.
    if (!qs.empty()) {
      language::SetReservedScalar("%QSTAT", qs.back().q);
      language::SetReservedScalar("%CDSTAT", qs.back().q);
      language::SetReservedScalar("%QSIGNIF", qs.back().signif);
      language::SetReservedScalar("%SIGNIF", qs.back().signif);
      language::SetReservedScalar("%NDFQ", qs.back().lags - dfc);
    }
  }

  const char* window = OptionText(kWin);
  // Either PRINT or a window is enough for the table to be built; with neither, the work ends
  // here.
  if (!OptionSwitch(kPri) && window == nullptr) return;
  char title[256];
  if (OptionText(kTit) != nullptr) runtime::FormatString(title, sizeof title, "%s", OptionText(kTit));
  else runtime::FormatString(title, sizeof title, "Correlations of Series %s", series->Name());
  const char* word = covariances ? "Autocovariances" : "Autocorrelations";
  char partial[64], inverse[64];
  runtime::FormatString(partial, sizeof partial, "Partial %s", word);
  runtime::FormatString(inverse, sizeof inverse, "Inverse %s", word);
  // Lag 0 of a correlation is 1 by definition and is left out of the table, while the lag 0
  // covariance is the variance and is shown. Each block pointer is moved by the same amount, so
  // its element 0 belongs to the first lag shown.
  const std::int64_t first = covariances ? 0 : 1;
  std::vector<CorrelationBlock> blocks{{"ACF", word, acf + first}};
  if (pacf != nullptr) blocks.push_back({"PACF", partial, pacf + first});
  if (iacf != nullptr) blocks.push_back({"IACF", inverse, iacf + first});
  if (se != nullptr) blocks.push_back({"StdErrs", nullptr, se + first, true});
  CorrelationLayout layout{title, s.start, s.end, first, k, false, OptionText(kPic)};
  // Without ORGANIZATION, a window gets the lags arranged by columns and printed output gets them
  // by rows.
  const std::int64_t organisation = OptionSet(kOrg) ? OptionInteger(kOrg) : std::int64_t{window != nullptr ? kColumns : kRows};
  layout.columns = organisation == kColumns;
  layout.covariances = covariances;
  language::SPREADREPORT* r = NewTemporaryReport();
  std::int64_t row = BuildCorrelationReport(r, layout, blocks);
  if (OptionSwitch(kQst)) {
    // The heading spans the full width of the table above it, and column numbers start at 0, hence
    // the - 1.
    const std::int64_t span = ReportColumns(layout, blocks) - 1;
    const std::int64_t dfc = OptionSet(kDfc) ? OptionInteger(kDfc) : 0;
    ++row;
    r->PutTextSpan(row++, 0, span, language::kFlagSpan, "Ljung-Box Q-Statistics");
    r->PutText(row, 0, 0, "Lags");
    r->PutText(row, 1, 0, "Statistic");
    r->PutText(row++, 2, 0, "Signif Lvl");
    const std::int64_t first_q = row;
    for (const QResult& q : qs) {
      r->PutInteger(row, 0, 0, q.lags);
      r->PutReal(row, 1, 0, q.q);
      // The significance level needs positive degrees of freedom, lags less the correction, so its
      // cell is left blank otherwise.
      if (q.lags - dfc > 0) r->PutReal(row, 2, 0, q.signif);
      ++row;
    }
    // With no statistics there are no rows below the headings, and the range first_q to row - 1
    // would be inverted.
    if (row > first_q) {
      r->SetFormat(first_q, row - 1, 1, 1, "%10.3lg");
      r->SetFormat(first_q, row - 1, 2, 2, "%8.6lf");
    }
  }
  ShowCorrelationReport(r, true, window);
}

}  // namespace quob::transform
