// HISTORY: the history of each variable of a linear model over a range split into the base
// forecast from the range start and the contribution of each orthogonalised shock, the
// residuals turned into shocks through the inverse of the shock factor.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "instructions/timeseries/forecast/forecast_instructions.h"
#include "instructions/timeseries/forecast/forecast_services.h"
#include "instructions/timeseries/forecast/forecast_work.h"
#include "instructions/timeseries/systems/response_report.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/report_output.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/working_calendar.h"
#include "language/predefined_types.h"
#include "language/series_tables.h"
#include "language/spreadreport.h"
#include "runtime/calendar/calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Splits each variable's path into a base forecast and one part per shock by solving the model B +
// 1 times. InstrHIS sets up the range, model, presample and shock factor, inverts the factor and
// collects the residuals. The first pass solves with zero shocks, and each later pass feeds in the
// part of the residuals that belongs to one shock. The passes share one ForecastWork, so shocks
// are reset and terms bound again before each solve. The results are kept in slots, which
// ShowHistoryReport prints at the end.
constexpr int kNoResiduals = 810;
constexpr int kSingularFactor = 4440;
constexpr double kSmallestPivot = 1e-11;

enum HistoryOption : int {
  kPri, kWin, kFac, kCv, kMod, kSte, kFro, kTo, kAdd, kRes, kBas, kEff, kLab, kVar, kTit, kAcc,
};

std::int64_t OptionEntry(int k) { return interp::OptionWritten(k) ? interp::OptionCount(k) : kNotGiven; }

// The inverse of the n x n column-major matrix by Gauss-Jordan elimination with partial
// pivoting; error 4440 for a pivot below 1e-11 in absolute value, before anything is written.
std::vector<double> InvertFactor(std::vector<double> a, std::int64_t n) {
  // The argument is a copy, so the caller's factor stays whole. The same row operations that
  // reduce a to the identity turn inv from the identity into the inverse.
  std::vector<double> inv(static_cast<std::size_t>(n * n), 0.0);
  auto at = [n](std::vector<double>& m, std::int64_t r, std::int64_t c) -> double& {
    return m[static_cast<std::size_t>(r + c * n)];
  };
  for (std::int64_t i = 0; i < n; ++i) at(inv, i, i) = 1.0;
  for (std::int64_t c = 0; c < n; ++c) {
    std::int64_t p = c;
    // Taking the largest remaining entry as pivot limits rounding error and gets past a zero on
    // the diagonal.
    for (std::int64_t r = c + 1; r < n; ++r)
      if (std::fabs(at(a, r, c)) > std::fabs(at(a, p, c))) p = r;
    // The negated test also catches a NaN pivot, which a plain "less than" would let through. The
    // bound is absolute, so the scale of the factor counts: a diagonal of 1e-12 is refused.
    if (!(std::fabs(at(a, p, c)) >= kSmallestPivot)) runtime::ReportError(kSingularFactor, "HISTORY");
    if (p != c)
      for (std::int64_t j = 0; j < n; ++j) {
        std::swap(at(a, p, j), at(a, c, j));
        std::swap(at(inv, p, j), at(inv, c, j));
      }
    // The pivot is saved first, because the loop overwrites it with 1 when j reaches c.
    const double d = at(a, c, c);
    for (std::int64_t j = 0; j < n; ++j) {
      at(a, c, j) /= d;
      at(inv, c, j) /= d;
    }
    // Rows above and below the pivot are both cleared, so no back substitution is needed.
    for (std::int64_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = at(a, r, c);
      if (f == 0.0) continue;
      for (std::int64_t j = 0; j < n; ++j) {
        at(a, r, j) -= f * at(a, c, j);
        at(inv, r, j) -= f * at(inv, c, j);
      }
    }
  }
  return inv;
}

// The table of each equation: entry, actual, base forecast and the shock components.
void ShowHistoryReport(ForecastWork& w, const std::vector<std::vector<EntryArray>>& slots, const char* window,
                       const char* title) {
  language::SPREADREPORT* r = transform::NewTemporaryReport();
  const runtime::ECalendar& cal = language::WorkingCalendar();
  const std::int64_t B = w.behavioural;
  char label[96];
  std::int64_t row = 0;
  for (std::int64_t i = 0; i < w.count; ++i) {
    ForecastEquation& e = w.Eq(i);
    const std::string heading = "Historical Decomposition for Series " + VariableLabel(w, i);
    r->PutTextSpan(row++, 0, B + 2, language::kFlagSpan | language::kFlagLeft, heading.c_str());
    r->PutText(row, 0, language::kFlagRight, "Entry");
    r->PutText(row, 1, language::kFlagRight, "Actual");
    r->PutText(row, 2, language::kFlagRight, "Forecast");
    for (std::int64_t c = 0; c < B; ++c) {
      ForecastEquation& s = w.Eq(c);
      r->PutText(row, c + 3, language::kFlagRight, s.shock_label.empty() ? s.dependent->Name() : s.shock_label.c_str());
    }
    ++row;
    e.actual.Refresh();
    // Accumulated variables show a running total of the actuals, to match slots that have already
    // been through Accumulate: actuals 1, 2, 3 appear as 1, 3, 6.
    const bool accumulated = std::find(w.accumulate.begin(), w.accumulate.end(), i) != w.accumulate.end();
    double running = 0.0;
    for (std::int64_t t = w.first; t <= w.last; ++t, ++row) {
      const double a = e.actual.Get(t);
      // Once one actual is missing, the running total stays missing for the rest of the range.
      running = runtime::IsValidValue(running) && runtime::IsValidValue(a) ? running + a : runtime::MissingValue();
      r->PutText(row, 0, language::kFlagLeft, cal.EntryLabel(t, label, true));
      r->PutReal(row, 1, language::kFlagDecimal, accumulated ? running : a);
      // Slot 0 is the base forecast and goes in column 2; slot c holds shock c - 1 and goes in
      // column c + 2, under that shock's heading.
      for (std::int64_t c = 0; c <= B; ++c)
        r->PutReal(row, c + 2, language::kFlagDecimal, slots[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)][t]);
    }
    ++row;
  }
  r->AutoFormatColumns(1, B + 2, 10);
  r->FitColumnWidth(language::kReportAllColumns);
  if (title != nullptr) {
    r->SetTitle(title);
    r->SetPrintTitle(true);
  }
  transform::OutputReport(r, window);
}

void WriteRange(language::SERIES* target, const ForecastWork& w, const EntryArray& values) {
  if (target == nullptr || w.last < w.first) return;
  // Storage is reserved before the view is refreshed, so the view sees the range about to be
  // written.
  ReserveOutput(target, w);
  SeriesView out{target};
  out.Refresh();
  for (std::int64_t t = w.first; t <= w.last; ++t)
    if (out.Holds(t)) out.data[t - out.lo] = values[t];
}

}  // namespace

void InstrHIS() {
  ForecastWork w;
  const std::int64_t from = OptionEntry(kFro);
  // The kFro option wins over the third parameter as the start of the range.
  SetForecastRange(w, "HISTORY", OptionEntry(kSte), from != kNotGiven ? from : ForecastParameter(3), OptionEntry(kTo),
                   true);
  auto* model = static_cast<language::MODEL*>(interp::OptionPointer(kMod));
  if (model == nullptr) ReadEquationCards(w, kCardsHistory, true);
  LoadModel(w, model, true);
  RequireLinearModel(w, "HISTORY");
  CheckModelEquations(w);
  AnalyseModel(w, kDynamic);
  LoadPresample(w, kDynamic);
  language::MATRIX* covariance = transform::MatrixParameter(4);
  // The covariance given as fourth parameter wins over the kCv option.
  BuildShockFactor(w, covariance != nullptr ? covariance : interp::OptionArray(kCv), interp::OptionArray(kFac));
  const std::int64_t B = w.behavioural, n = w.count;
  const std::vector<double> g = InvertFactor(w.shock_factor, B);

  // Each variable has a column of B + 1 series, the base first and then the effects; kEff, in
  // contrast, has variables in rows and shocks in columns.
  const std::vector<language::SERIES*> results = DimensionOutputs(interp::OptionArray(kRes), B + 1, n);
  const std::vector<language::SERIES*> bases = DimensionOutputs(interp::OptionArray(kBas), n, 1);
  const std::vector<language::SERIES*> effects = DimensionOutputs(interp::OptionArray(kEff), n, B);

  // The residuals over the range; an equation without them contributes none.
  std::vector<EntryArray> residuals(static_cast<std::size_t>(B));
  for (std::int64_t k = 0; k < B; ++k) {
    ForecastEquation& e = w.Eq(k);
    EntryArray& r = residuals[static_cast<std::size_t>(k)];
    // The zeros are set before the test, so an equation without residuals gets a warning and
    // contributes nothing, while the run goes on.
    r.Assign(w.first, w.last, 0.0);
    if (e.residuals == nullptr || e.residuals->StorageLast() < e.residuals->StorageFirst()) {
      runtime::ReportWarning(kNoResiduals, e.name);
      continue;
    }
    for (std::int64_t t = w.first; t <= w.last; ++t) r[t] = e.residuals->Value(t);
  }
  std::vector<language::SERIES*> card(static_cast<std::size_t>(n), nullptr);
  // card holds the series that receives each variable's base. The effects go to the series
  // numbered directly after it, so those B numbers must belong to this variable's output.
  for (std::int64_t i = 0; i < n; ++i) {
    ForecastEquation& e = w.Eq(i);
    if (!results.empty()) card[static_cast<std::size_t>(i)] = results[static_cast<std::size_t>(i * (B + 1))];
    else if (model == nullptr) card[static_cast<std::size_t>(i)] = e.card_series;
    e.output = nullptr;
    e.errors_out = nullptr;
  }
  if (model == nullptr && results.empty())
    for (language::SERIES* s : card)
      if (s != nullptr) {
        // The count is read again for each series, since an earlier turn may have created some.
        // With target 5, B = 3 and highest number 6, series up to 8 are needed, so 5 + 3 - 6 = 2
        // are created.
        const std::int64_t have = language::RealSeriesCount() - 1;
        if (s->Number() + B > have) language::CreateNumberedSeries(s->Number() + B - have, language::kTypeReal);
      }
  ReadAccumulateList(w, interp::OptionArray(kAcc));
  PrepareShockArrays(w);
  ApplyShockLabels(w, interp::OptionArray(kLab));
  ApplyVariableLabels(w, interp::OptionArray(kVar));

  const bool add = interp::OptionOn(kAdd);
  std::vector<EntryArray> base(static_cast<std::size_t>(n));
  std::vector<std::vector<EntryArray>> slots(static_cast<std::size_t>(n), std::vector<EntryArray>(static_cast<std::size_t>(B + 1)));
  // Pass -1 must come first, because the later passes subtract the base that it stores.
  for (std::int64_t c = -1; c < B; ++c) {
    // Every equation's shocks are cleared in each pass, so nothing is left over from the previous
    // shock.
    for (std::int64_t m = 0; m < B; ++m) w.Eq(m).shocks.Assign(w.first, w.last, 0.0);
    if (c >= 0)
      for (std::int64_t t = w.first; t <= w.last; ++t) {
        // Row c of the inverse times the residuals gives shock c. A factor with rows (2, 0) and
        // (1, 4) and residuals (4, 10) give shocks 2 and 2. One missing residual makes every shock
        // at that entry missing.
        double e = 0.0;
        for (std::int64_t k = 0; k < B; ++k) {
          const double r = residuals[static_cast<std::size_t>(k)][t];
          e = runtime::IsValidValue(e) && runtime::IsValidValue(r) ? e + g[static_cast<std::size_t>(c + k * B)] * r
                                                                    : runtime::MissingValue();
        }
        // Column c of the factor turns the shock back into residuals. In the same example the
        // first shock gives (4, 2) and the second (0, 8), which add up to the original (4, 10).
        for (std::int64_t m = 0; m < B; ++m)
          w.Eq(m).shocks[t] = runtime::IsValidValue(e) ? w.Factor(m, c) * e : runtime::MissingValue();
      }
    BindTerms(w, kDynamic);
    SolveModel(w);
    // Accumulating before the base is subtracted gives the accumulated effect, since the
    // difference of two running sums is the running sum of the differences.
    Accumulate(w);
    for (std::int64_t i = 0; i < n; ++i) {
      EntryArray slot = w.Eq(i).solution;
      language::SERIES* target = card[static_cast<std::size_t>(i)];
      if (c < 0) {
        base[static_cast<std::size_t>(i)] = slot;
        slots[static_cast<std::size_t>(i)][0] = slot;
        WriteRange(target, w, slot);
        if (!bases.empty()) WriteRange(bases[static_cast<std::size_t>(i)], w, slot);
        continue;
      }
      // For a base of 10 and a solution of 12 the slot holds the effect 2; with kAdd it keeps 12,
      // the base plus the effect.
      if (!add)
        for (std::int64_t t = w.first; t <= w.last; ++t) {
          const double b = base[static_cast<std::size_t>(i)][t];
          slot[t] = runtime::IsValidValue(slot[t]) && runtime::IsValidValue(b) ? slot[t] - b : runtime::MissingValue();
        }
      slots[static_cast<std::size_t>(i)][static_cast<std::size_t>(c + 1)] = slot;
      if (target != nullptr) WriteRange(language::GetSeriesByNumber(target->Number() + 1 + c), w, slot);
      if (!effects.empty()) WriteRange(effects[static_cast<std::size_t>(i + c * n)], w, slot);
    }
  }
  const char* window = interp::OptionString(kWin);
  // Printing waits until all passes are done, since each variable's table needs every slot.
  if (window != nullptr || interp::OptionOn(kPri)) ShowHistoryReport(w, slots, window, interp::OptionString(kTit));
}

}  // namespace quob::timeseries
