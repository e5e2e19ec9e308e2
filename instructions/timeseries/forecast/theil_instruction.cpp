// THEIL: forecast error statistics over many origins, in set-up, accumulation and report calls.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "estimation/least_squares/regression_results.h"
#include "estimation/theil_state.h"
#include "instructions/timeseries/forecast/forecast_instructions.h"
#include "instructions/timeseries/forecast/forecast_services.h"
#include "instructions/timeseries/forecast/forecast_work.h"
#include "instructions/transform/report_output.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/spreadreport.h"
#include "language/symbol_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using estimation::TheilState;
using runtime::IsValidValue;
using runtime::MissingValue;

// Gathers forecast errors by equation and step over a run of origins and turns them into mean
// errors, root mean squares and Theil's U. The three kinds of call share one TheilState: SetUp
// sizes and zeroes the records, AccumulateErrors adds to them, and Report reads them. Set-up must
// come first, and accumulation can be repeated until a report replaces the sums by statistics.
// Each of the three ends by copying the records into the language variable %THEIL.
enum TheilOption : int {
  kThePri, kTheWin, kTheMod, kTheSte, kTheFro, kTheTo, kTheEst, kTheSet, kTheIte, kTheDam, kTheCvc, kTheTra, kTheDum,
  kTheRep, kTheTit, kTheFor,
};

constexpr int kErrNoParameter = 403;
constexpr int kErrNotSetUp = 1303;
constexpr int kErrForecastCount = 1312;
constexpr int kErrNoData = 601;
constexpr int kErrBadValue = 1505;

// Keeps an option left out apart from one written as 0, so that callers can fall back on the
// positional parameter.
std::int64_t OptionEntry(int k) { return interp::OptionWritten(k) ? interp::OptionCount(k) : kNotGiven; }

// "%THEIL": one 5 x steps matrix per equation, column j the record of step j + 1.
void PublishStatistics(TheilState& s) {
  language::SymbolEntry entry{};
  if (!language::FindSymbol("%THEIL", &entry, 1) || entry.value.object == nullptr) return;
  auto* v = static_cast<language::MATRIX*>(entry.value.object);
  language::MATRIX::Dimension(v, s.count, 1);
  for (std::int64_t k = 0; k < s.count; ++k) {
    auto* element = static_cast<language::MATRIX*>(language::MATRIX::VectorElementAddress(v, k + 1));
    if (element == nullptr) continue;
    auto* out = static_cast<double*>(language::MATRIX::Dimension(element, estimation::kTheilFields, s.steps));
    // One copy moves a whole equation: its step records lie one after another in the state, in the
    // order of the matrix's columns.
    std::copy(s.Record(k, 0), s.Record(k, 0) + estimation::kTheilFields * s.steps, out);
  }
}

void SetUp(TheilState& s) {
  // Options out of range are refused before the state of an earlier set-up is dropped.
  if (interp::OptionWritten(kTheEst) && interp::OptionCount(kTheEst) <= 0)
    runtime::ReportError(kErrBadValue, "EST", static_cast<double>(interp::OptionCount(kTheEst)), "> 0");
  if (interp::OptionWritten(kTheIte) && interp::OptionCount(kTheIte) < 0)
    runtime::ReportError(kErrBadValue, "ITERS", static_cast<double>(interp::OptionCount(kTheIte)), ">= 0");
  // Must come before the reset, while the state still holds the pointer and the flag of the
  // earlier set-up. Only a private copy is deleted; a permanent model belongs to others.
  if (s.model_copied) language::DeleteObject(s.model);
  estimation::ResetTheilState();
  auto* model = static_cast<language::MODEL*>(interp::OptionPointer(kTheMod));
  if (model != nullptr) {
    // The state outlives this call, so a permanent model is kept by pointer, while a temporary one
    // is copied to last through the later accumulation and report calls.
    if (model->IsPermanent()) {
      s.model = model;
    } else {
      s.model = language::MODEL::Create(-1);
      s.model->Append(*model);
      s.model_copied = true;
    }
    s.count = s.model->count;
  } else {
    // The state keeps pointers to these equations, not copies of them, and the later calls go
    // through the same pointers.
    for (const std::int64_t word : interp::ReadSeriesListCard(language::kTypeEquation, false))
      s.equations.push_back(reinterpret_cast<language::EQUATION*>(word));
    s.count = static_cast<std::int64_t>(s.equations.size());
  }
  s.iters = interp::OptionCount(kTheIte);
  s.damp_given = interp::OptionWritten(kTheDam);
  s.damp = interp::OptionRealValue(kTheDam);
  s.cvcrit_given = interp::OptionWritten(kTheCvc);
  s.cvcrit = interp::OptionRealValue(kTheCvc);
  s.steps = OptionEntry(kTheSte);
  if (s.steps == kNotGiven) s.steps = ForecastParameter(2);
  if (s.steps == kNotGiven || s.steps < 1) runtime::ReportError(kErrNoParameter, "THEIL", "steps parameter or STEPS option");
  // Without TO or a third parameter the accumulation calls have no end of their own.
  std::int64_t end = OptionEntry(kTheTo);
  if (end == kNotGiven) end = ForecastParameter(3);
  // Zero stands for no end, which is how AccumulateErrors tests it.
  s.end = end == kNotGiven ? 0 : end;
  // At least one origin is used for each accumulation call.
  s.origins = std::max<std::int64_t>(interp::OptionCount(kTheEst), 1);
  // One record per equation and step: 2 equations, 4 steps and five fields make 40 zeroed sums.
  s.accumulators.assign(static_cast<std::size_t>(s.count * s.steps * estimation::kTheilFields), 0.0);
  s.set_up = true;
  PublishStatistics(s);
}

// The forecasts given by FOR instead of solving: one series for all equations, or a vector.
std::vector<language::SERIES*> SuppliedForecasts(std::int64_t count) {
  // An empty result tells the caller to solve the model instead.
  std::vector<language::SERIES*> out;
  if (!interp::OptionWritten(kTheFor)) return out;
  // A lone series can stand for one equation only; with more, the forecasts have to come as a
  // vector holding one series per equation.
  if (auto* single = static_cast<language::SERIES*>(interp::OptionObjectOf(kTheFor, language::kCatSeries))) {
    if (count != 1) runtime::ReportError(kErrForecastCount, static_cast<long>(count), 1L);
    out.assign(1, single);
    return out;
  }
  language::MATRIX* v = interp::OptionArray(kTheFor);
  if (v == nullptr) return out;
  if (v->RawData() == nullptr) runtime::ReportError(kErrNoData, v->Name());
  // A row or a column will do: 1 x 3 and 3 x 1 both give n = 3.
  const std::int64_t n = v->Rows() == 1 ? v->Cols() : v->Rows();
  if (n != count) runtime::ReportError(kErrForecastCount, static_cast<long>(count), static_cast<long>(n));
  for (std::int64_t k = 1; k <= n; ++k) out.push_back(static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(v, k)));
  return out;
}

void AccumulateErrors(TheilState& s) {
  // Once a report has replaced the sums by means and ratios, adding further errors to them would
  // be meaningless, so a new set-up is needed.
  if (!s.set_up || s.reported) runtime::ReportError(kErrNotSetUp);
  std::int64_t o = OptionEntry(kTheFro);
  if (o == kNotGiven) o = ForecastParameter(1);
  // The last resort is the entry after the regression sample: a regression ending at 100 gives
  // origin 101.
  if (o == kNotGiven && estimation::LastRegressionExists()) o = estimation::LastRegressionRecord().sample.end + 1;
  if (o == kNotGiven) runtime::ReportError(kErrNoParameter, "THEIL", "FROM option or start parameter");
  // Last entry that the last origin reaches. With o = 101, 3 origins and 4 steps, t = 106: the
  // origins are 101 to 103, and the last covers 103 to 106.
  std::int64_t t = o + s.origins + s.steps - 2;
  if (s.end != 0) t = std::min(t, s.end);
  if (t < o) return;

  ForecastWork w;
  // The work is prepared once for the range of the whole run of origins; the loop below then
  // narrows first and last to one origin at a time.
  w.start = w.first = o;
  w.last = t;
  w.steps = t - o + 1;
  ApplySolverSettings(w, s.iters, s.damp_given, s.damp, s.cvcrit_given, s.cvcrit);
  if (s.model == nullptr) LoadEquationList(w, s.equations);
  LoadModel(w, s.model, false);
  CheckModelEquations(w);
  if (w.solver_kind != kAllFormulas) {
    AnalyseModel(w, kDynamic);
    LoadPresample(w, kDynamic);
    BindTerms(w, kDynamic);
  }
  w.static_mode = false;
  const std::vector<language::SERIES*> supplied = SuppliedForecasts(w.count);
  const bool print = interp::OptionOn(kThePri);
  for (std::int64_t i = 0; i < w.count; ++i) w.Eq(i).actual.Refresh();
  for (std::int64_t v = o; v < o + s.origins; ++v) {
    // Origins near the end get fewer steps. With t cut to 104 and 4 steps, origin 103 covers only
    // 103 and 104, so later steps can have fewer observations than early ones.
    const std::int64_t d = std::min(t, v + s.steps - 1);
    if (d < v) break;
    w.first = v;
    w.last = d;
    if (supplied.empty()) {
      SolveModel(w);
    } else {
      for (std::int64_t k = 0; k < w.count; ++k) {
        language::SERIES* f = supplied[supplied.size() == 1 ? 0 : static_cast<std::size_t>(k)];
        language::SERIES::Reserve(f, {v, d}, "Using");
        // Supplied forecasts go where the solver would have put its own, so the scoring below is
        // the same for both.
        for (std::int64_t u = v; u <= d; ++u) w.Eq(k).solution[u] = f->Value(u);
      }
    }
    for (std::int64_t k = 0; k < w.count; ++k) w.Eq(k).actual.Refresh();
    if (print) ShowForecastReport(w, kReportDates | kReportActual, nullptr, nullptr);
    for (std::int64_t k = 0; k < w.count; ++k) {
      ForecastEquation& e = w.Eq(k);
      // The last actual value before the origin serves as the no-change forecast for every step
      // from that origin.
      const double base = e.dependent->Value(v - 1);
      for (std::int64_t j = 0; j <= d - v; ++j) {
        const double f = e.dependent->Value(v + j), fc = e.solution[v + j];
        const double g = IsValidValue(f) && IsValidValue(fc) ? f - fc : MissingValue();
        // Once the first step is scored, its entry takes the actual value and the realised error,
        // so that the next origin, one entry later, starts from data and not from this forecast.
        // This has to follow the reading of fc and come before the skip below, since it applies to
        // a missing error too.
        if (j == 0) {
          if (e.has_shocks && e.shocks.Holds(v)) e.shocks[v] = g;
          e.solution[v] = f;
        }
        if (!IsValidValue(g)) continue;
        double* r = s.Record(k, j);
        // With actual 105, forecast 103 and base 100, the error is 2: the count grows by 1, both
        // error sums by 2, the squares by 4 and the no-change squares by 25.
        r[estimation::kTheilCount] += 1.0;
        r[estimation::kTheilErrors] += g;
        r[estimation::kTheilAbsolute] += std::fabs(g);
        r[estimation::kTheilSquared] += g * g;
        if (IsValidValue(base)) r[estimation::kTheilNoChange] += (f - base) * (f - base);
      }
    }
  }
  PublishStatistics(s);
}

// Statistics are formed in a local copy, so without the replace option the sums stay intact and
// accumulation can go on after the report.
void Report(TheilState& s) {
  if (!s.set_up) runtime::ReportError(kErrNotSetUp);
  const char* window = interp::OptionString(kTheWin);
  const char* title = interp::OptionString(kTheTit);
  const bool replace = interp::OptionOn(kTheRep);
  language::SPREADREPORT* r = transform::NewTemporaryReport();
  r->SetTitle(title != nullptr ? title : (window != nullptr ? window : "Forecast Error Statistics"));
  constexpr const char* kHeaders[] = {"Step", "Mean Error", "Mean Abs Err", "RMS Error", "Theil U", "N Obs"};
  constexpr int kWidths[] = {4, 12, 12, 12, 12, 5};
  for (int c = 0; c < 6; ++c) r->SetColumnHeader(c, kWidths[c], 'm', kHeaders[c], 0);
  std::int64_t row = 0;
  for (std::int64_t k = 0; k < s.count; ++k) {
    // Leaves one blank row between equations: with 4 steps the first block fills rows 0 to 4 and
    // the next heading goes to row 6.
    if (k > 0) row += 2;
    const language::SERIES* dependent =
        s.model != nullptr ? s.model->DependentOf(k) : s.equations[static_cast<std::size_t>(k)]->dependent;
    char heading[128];
    std::snprintf(heading, sizeof heading, "Forecast Statistics for Series %s", dependent != nullptr ? dependent->Name() : "");
    r->PutTextSpan(row, 0, 5, language::kFlagCentre, heading);
    const std::int64_t first_row = row + 1;
    for (std::int64_t j = 0; j < s.steps; ++j) {
      double* record = s.Record(k, j);
      double shown[estimation::kTheilFields];
      // Starting from the record itself covers the cases where nothing is computed: a step with no
      // observations shows its zeros.
      std::copy(record, record + estimation::kTheilFields, shown);
      const double n = record[estimation::kTheilCount];
      // Statistics written over the sums by an earlier report are shown as they are.
      if (!s.reported && n != 0) {
        const double sse = record[estimation::kTheilSquared], nc = record[estimation::kTheilNoChange];
        shown[0] = record[estimation::kTheilErrors] / n;
        shown[1] = record[estimation::kTheilAbsolute] / n;
        shown[2] = std::sqrt(sse / n);
        // Root of the squared errors over those of the no-change forecast: sums of 4 and 25 give
        // 0.4, and a value below 1 beats no change. If the series never moved from its base the
        // ratio has no value and is shown as missing.
        shown[3] = nc != 0 ? std::sqrt(sse / nc) : MissingValue();
        shown[4] = n;
        if (replace) std::copy(shown, shown + estimation::kTheilFields, record);
      }
      ++row;
      r->PutInteger(row, 0, 0, j + 1);
      for (int c = 0; c < 4; ++c) r->PutReal(row, c + 1, 0, shown[c]);
      r->PutInteger(row, 5, 0, static_cast<std::int64_t>(shown[4]));
    }
    r->AutoFormatRange(first_row, row, 1, 3, 10);
  }
  // Set only after the loop, because the loop tests this flag to decide whether the records still
  // hold sums.
  if (replace) s.reported = true;
  // Theil's U has no units, so its column gets a fixed format, while the error columns were
  // formatted for each equation's own scale.
  r->SetFormatAllRows(4, 4, "%10.4lf");
  r->FitColumnWidth(language::kReportAllColumns);
  if (window == nullptr && title != nullptr) r->SetPrintTitle(true);
  PublishStatistics(s);
  // A named window shows the report even when printing is switched off; with neither option
  // written it is shown as well.
  const bool shown = window != nullptr || !interp::OptionWritten(kThePri) || interp::OptionOn(kThePri);
  if (shown) transform::OutputReport(r, window);
}

}  // namespace

// Set-up wins if both switches are on, and a call with neither accumulates.
void InstrTHE() {
  TheilState& s = estimation::GetTheilState();
  if (interp::OptionOn(kTheSet)) SetUp(s);
  else if (interp::OptionOn(kTheDum)) Report(s);
  else AccumulateErrors(s);
}

}  // namespace quob::timeseries
