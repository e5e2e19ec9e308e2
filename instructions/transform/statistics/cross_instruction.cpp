// CROSS: the common range, the centred products by lag, the results series, the Q windows
// and the table.
#include "instructions/transform/statistics/cross_instruction.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "estimation/autocorrelations.h"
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
#include "numerics/vector_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Options of CROSS, in the order of its option list.
enum CrossOption { kPri = 0, kWin = 1, kTit = 2, kFro = 3, kTo = 4, kRes = 5, kCov = 6, kCen = 7, kQst = 8, kSpa = 9, kDfc = 10, kPic = 11, kOrg = 12 };
enum Organisation { kRows = 1, kColumns = 2 };

constexpr int kNoVariance = 4512;

// Ljung-Box statistic and its significance level for the lags lo to hi, both ends included.
struct QRow {
  std::int64_t lo, hi;
  double q, signif;
};

// Deviations of the usable entries from their mean (0 without centring); 510 when none.
std::vector<double> Deviations(const double* x, const language::ESample& s, bool centre) {
  std::vector<double> e(static_cast<std::size_t>(s.end - s.start + 1));
  double mean = 0.0;
  const std::int64_t n = estimation::SeriesDeviations(x, s, centre, e.data(), &mean);
  if (n == 0) runtime::ReportError(510);
  return e;
}

}  // namespace

void InstrCRO() {
  language::SERIES* first = SeriesParameter(1);
  language::SERIES* second = SeriesParameter(2);
  if (first == nullptr || second == nullptr) runtime::ReportError(506);
  const language::ESample s = FitRangeToSeries(EntryParameter(3), EntryParameter(4), first, second);
  if (s.start == kEmpty || s.end == kEmpty) runtime::ReportError(510);
  if (s.end < s.start) {
    // An empty range is reported with its two entries only when the user gave both; if either was
    // defaulted, the numbers would mean nothing to them, so the general error is used.
    if (s.start_defaulted || s.end_defaulted || EntryParameter(3) == kNotGiven || EntryParameter(4) == kNotGiven)
      runtime::ReportError(510);
    runtime::ReportError(511, static_cast<long>(s.start), static_cast<long>(s.end));
  }
  CheckRange(s);
  const bool centre = OptionSwitch(kCen), covariances = OptionSwitch(kCov);
  const std::vector<double> e1 = Deviations(EntryIndexedInput(first, s.start, s.end), s, centre);
  const std::vector<double> e2 = Deviations(EntryIndexedInput(second, s.start, s.end), s, centre);
  std::int64_t included = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) included += s.Included(t) ? 1 : 0;
  language::SetReservedScalar("%NOBS", included);
  // Length of e1 and e2; the dot products below rely on it as their bound.
  const std::int64_t x = s.end - s.start + 1;
  double c = 1.0 / static_cast<double>(x);
  if (!covariances) {
    // Sums of squares are enough here, since a common divisor would cancel in the ratio. For a
    // series crossed with itself, p1 = p2 and the value at lag 0 is p1 / sqrt(p1 * p1) = 1. A zero
    // sum has to stop the instruction before the division.
    const double p1 = numerics::VectorDot(e1.data(), e1.data(), x), p2 = numerics::VectorDot(e2.data(), e2.data(), x);
    if (p1 == 0.0) runtime::ReportError(kNoVariance, first->Name(), "CROSS");
    if (p2 == 0.0) runtime::ReportError(kNoVariance, second->Name(), "CROSS");
    const double p = p1 * p2;
    c = 1.0 / std::sqrt(p);
  }
  // Default lag reach: 40 entries give 40 / 4 = 10, 100 entries give 2 * 10 = 20. The two rules
  // meet at the switch, as 64 and 65 entries both give 16.
  const auto l0 = static_cast<std::int64_t>(x < 65 ? static_cast<double>(x / 4) : 2.0 * std::sqrt(static_cast<double>(x)));
  // A parameter wins over the option, and the option over the default. The bounds may come in
  // either order; after the swap count is at least 1.
  std::int64_t from = ParameterGiven(5) ? EntryParameter(5) : OptionSet(kFro) ? OptionInteger(kFro) : -l0;
  std::int64_t to = ParameterGiven(6) ? EntryParameter(6) : OptionSet(kTo) ? OptionInteger(kTo) : l0;
  if (to < from) std::swap(from, to);
  const std::int64_t count = to - from + 1;
  language::SERIES* results = OptionSeries(kRes);
  if (results == nullptr) results = SeriesParameter(7);
  std::vector<double> work;
  double* values = nullptr;
  // Lag l is stored at entry l - from + 1 of the results series, so with from = -5 lag 0 is at
  // entry 6. Without a results series, work holds the values and must live as long as the Q loop
  // and the table read them.
  if (results != nullptr) {
    values = WritableRange(results, 1, count);
  } else {
    work.resize(static_cast<std::size_t>(count));
    values = work.data();
  }
  // value(l) = c * sum of e1(t) e2(t - l) over the pairs inside the range.
  for (std::int64_t l = from; l <= to; ++l) {
    // With x = 10, lag 3 pairs e1[3..9] with e2[0..6], and lag -3 pairs e1[0..6] with e2[3..9], 7
    // pairs each. Lags as long as the range or longer have no pairs and get 0 without forming a
    // pointer past the data.
    const std::int64_t pairs = x - std::llabs(l);
    double sum = 0.0;
    if (pairs > 0)
      sum = l >= 0 ? numerics::VectorDot(e1.data() + l, e2.data(), pairs) : numerics::VectorDot(e1.data(), e2.data() - l, pairs);
    values[l - from] = c * sum;
  }

  std::vector<QRow> rows;
  const std::int64_t dfc = OptionSet(kDfc) ? OptionInteger(kDfc) : 0;
  if (OptionSwitch(kQst)) {
    // Farthest lag on either side, at least 1. Without a usable SPAN it is also the step, which
    // gives a single window over all lags.
    const std::int64_t m = std::max<std::int64_t>({to, -from, 1});
    const std::int64_t step = OptionSet(kSpa) && OptionInteger(kSpa) >= 1 ? OptionInteger(kSpa) : m;
    // Shifted so that by_lag[l] is the value at lag l; valid only for lags from..to.
    const double* by_lag = values - from;
    const auto add = [&](std::int64_t lo, std::int64_t hi) {
      QRow r{lo, hi, 0.0, 0.0};
      r.q = estimation::LjungBoxQ(by_lag, lo, hi, included, dfc, &r.signif);
      rows.push_back(r);
    };
    // For lags -8 to 8 and step 4, w = 4 adds 1 to 4, -4 to -1 and -4 to 4, then w = 8 does the
    // same out to 8. A step larger than m adds no rows.
    for (std::int64_t w = step; w <= m; w += step) {
      const std::int64_t lo = std::max(-w, from), hi = std::min(to, w);
      if (lo <= 0 && hi >= 1) add(1, hi);
      if (lo < 0 && hi >= 0) add(lo, -1);
      add(lo, hi);
    }
    if (!rows.empty()) {
      // The full range is added last in each pass, so this is the widest window. For -8 to 8 with
      // a correction of 2, %NDFQ is 17 - 2 = 15.
      const QRow& last = rows.back();
      language::SetReservedScalar("%QSTAT", last.q);
      language::SetReservedScalar("%CDSTAT", last.q);
      language::SetReservedScalar("%QSIGNIF", last.signif);
      language::SetReservedScalar("%SIGNIF", last.signif);
      language::SetReservedScalar("%NDFQ", last.hi - last.lo + 1 - dfc);
    }
  }

  const char* window = OptionText(kWin);
  // Results and reserved variables are already set here, so leaving early skips only the table.
  if (!OptionSwitch(kPri) && window == nullptr) return;
  char title[256];
  if (OptionText(kTit) != nullptr)
    runtime::FormatString(title, sizeof title, "%s", OptionText(kTit));
  else
    runtime::FormatString(title, sizeof title, "Cross %s of Series %s and %s", covariances ? "Covariances" : "Correlations",
                          first->Name(), second->Name());
  const std::vector<CorrelationBlock> blocks{{"Cross ACF", nullptr, values}};
  CorrelationLayout layout{title, s.start, s.end, from, to, false, OptionText(kPic)};
  // Without an explicit choice, a window gets columns and printed output gets rows.
  const std::int64_t organisation = OptionSet(kOrg) ? OptionInteger(kOrg) : std::int64_t{window != nullptr ? kColumns : kRows};
  layout.columns = organisation == kColumns;
  layout.covariances = covariances;
  language::SPREADREPORT* r = NewTemporaryReport();
  // The picture covers only the rows written so far; the Q table below needs its own formats.
  std::int64_t row = BuildCorrelationReport(r, layout, blocks);
  if (OptionSwitch(kQst)) {
    const std::int64_t span = ReportColumns(layout, blocks) - 1;
    ++row;
    r->PutTextSpan(row++, 0, span, language::kFlagSpan, "Ljung-Box Q-Statistics");
    r->PutText(row, 0, 0, "Lag Range");
    r->PutText(row, 1, 0, "Statistic");
    r->PutText(row++, 2, 0, "Signif Lvl");
    const std::int64_t first_q = row;
    for (const QRow& q : rows) {
      char range[64];
      runtime::FormatString(range, sizeof range, "%ld to %ld", static_cast<long>(q.lo), static_cast<long>(q.hi));
      r->PutText(row, 0, 0, range);
      r->PutReal(row, 1, 0, q.q);
      r->PutReal(row++, 2, 0, q.signif);
    }
    // Without Q rows the format range would end before it starts.
    if (row > first_q) {
      r->SetFormat(first_q, row - 1, 1, 1, "%10.3lg");
      r->SetFormat(first_q, row - 1, 2, 2, "%8.6lf");
    }
  }
  // Print can be passed as true because the case with neither output has already returned.
  ShowCorrelationReport(r, true, window);
}

}  // namespace quob::transform
