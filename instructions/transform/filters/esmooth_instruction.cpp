// ESMOOTH: the sample and span, the candidate models, the simplex search over the internal
// parameters, the outputs and the parameter table.
#include "instructions/transform/filters/esmooth_instruction.h"

#include <cmath>
#include <vector>

#include "estimation/optimise/derivative_free.h"
#include "estimation/optimise/optimizer.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/filters/exponential_smoothing.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/lagged_range.h"
#include "instructions/transform/report_output.h"
#include "instructions/transform/series/series_access.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/spreadreport.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"
#include "runtime/text/number_picture.h"

namespace quob::transform {
namespace {

// Options of ESMOOTH, in the order of its option list.
enum EsmoothOption {
  kTre = 0, kSea = 1, kAlp = 2, kGam = 3, kDel = 4, kEst = 5, kSpa = 6, kSmo = 7, kFac = 8,
  kRes = 9, kFit = 10, kFor = 11, kPri = 12, kCon = 13, kIni = 14, kSte = 15, kWin = 16
};
// Not a model of its own: on either axis it makes the candidate loops try the individual choices.
constexpr int kSelect = 4;
enum InitialChoice { kFull = 1, kStart = 2 };

constexpr int kNoLogs = 1207, kFailedFit = 1208;
constexpr std::int64_t kSimplexIterations = 30;

// Both tables are indexed by the model code minus one, so their order has to follow the codes.
const char* const kTrendNames[] = {"None", "Linear", "Exponential"};
const char* const kSeasonalNames[] = {"None", "Additive", "Multiplicative"};

// Internal parameters of one model: a, g, d and which of them are searched.
struct Parameters {
  // Products of the user's parameters rather than the parameters themselves: a = alpha, g = alpha
  // * gamma and d = (1 - alpha) * delta.
  double a, g, d;
};

// Shared by the search and the final fits. start has to be rebuilt whenever model changes, and
// state is overwritten by each fit, so after a search it belongs to the last point tried, not to
// the best one.
struct SearchContext {
  SmoothingModel model;
  Parameters fixed;
  SmoothingStart start;
  SmoothingState state;
};

// The parameters of a search point: a, then g with a trend, then d with a seasonal.
Parameters FromPoint(const SearchContext& c, const double* x) {
  // Starting from fixed leaves parameters outside the search at their given values. The order of
  // reading has to agree with the dimension count in Estimate.
  Parameters p = c.fixed;
  std::int64_t k = 0;
  p.a = x[k++];
  if (c.model.trend != kTrendNone) p.g = x[k++];
  if (c.model.seasonal != kSeasonalNone) p.d = x[k++];
  return p;
}

double SearchObjective(const double* x, void* context) {
  auto* c = static_cast<SearchContext*>(context);
  const Parameters p = FromPoint(*c, x);
  // A point at which the recursion fails is handed to the search as a missing value instead of
  // stopping the instruction.
  if (!FitSmoothing(c->model, c->start, p.a, p.g, p.d, c->state)) return runtime::MissingValue();
  return c->state.sse;
}

// Simplex search from the fixed starting simplex; returns the best parameters.
Parameters Estimate(SearchContext& c) {
  // One dimension for the level, and one more each for a trend and a seasonal, so between 1 and 3.
  const std::int64_t k = 1 + (c.model.trend != kTrendNone ? 1 : 0) + (c.model.seasonal != kSeasonalNone ? 1 : 0);
  estimation::Optimizer o;
  estimation::Optimizer::Init(o, k, false);
  o.settings.iterations = kSimplexIterations;
  std::vector<double> start(static_cast<std::size_t>(k), 0.0);
  start[0] = 1.0;
  estimation::SimplexState s;
  estimation::SimplexInit(s, k, start.data());
  // Replaces the vertices from SimplexInit. With three parameters they are (1, 0, 0), (1, 0.5, 0),
  // (1, 0, 0.5) and, set after the loop, the origin; with one parameter just 1 and 0. The start
  // does not depend on ALPHA, GAMMA or DELTA.
  for (std::int64_t j = 0; j < k; ++j) {
    double* v = s.Vertex(j);
    for (std::int64_t i = 0; i < k; ++i) v[i] = i == 0 ? 1.0 : (i == j ? 0.5 : 0.0);
  }
  for (std::int64_t i = 0; i < k; ++i) s.Vertex(k)[i] = 0.0;
  const double* best = estimation::SimplexRun(s, o, &SearchObjective, &c);
  return FromPoint(c, best);
}

// One tried model. A failed fit stays in the list with ok false and missing statistics, so it
// still gets a row in the selection table.
struct Candidate {
  int trend, seasonal;
  double sse, sbc;
  Parameters p;
  bool ok;
};

void WriteOver(language::SERIES* series, std::int64_t first, const std::vector<double>& v, std::size_t from,
               std::size_t count) {
  // A null series means the output was not asked for, so callers pass optional targets without
  // testing them.
  if (series == nullptr || count == 0) return;
  double* out = WritableRange(series, first, first + static_cast<std::int64_t>(count) - 1);
  for (std::size_t i = 0; i < count; ++i) out[i] = v[from + i];
}

}  // namespace

// Settles the sample and span, then runs the trend and seasonal combinations allowed by the
// options through one SearchContext, fitting each with given or estimated parameters. The
// combination with the smallest SBC is fitted once more, and the series, forecasts, reserved
// variables and table are taken from that last fit.
void InstrESM() {
  language::SERIES* series = SeriesParameter(1);
  if (series == nullptr) runtime::ReportError(506);
  language::ESample s = FitRangeToSeries(EntryParameter(2), EntryParameter(3), series);
  if (s.start == kEmpty || s.end == kEmpty) runtime::ReportError(510);
  // The ends are checked before missing values are dropped, as that step needs a proper range;
  // CheckRange then catches a sample with no entry left.
  if (s.end < s.start) {
    if (s.start_defaulted || s.end_defaulted) runtime::ReportError(510);
    runtime::ReportError(511, static_cast<long>(s.start), static_cast<long>(s.end));
  }
  language::ESample::DropMissing(s, series, 0);
  CheckRange(s);
  const double* y = EntryIndexedInput(series, s.start, s.end);

  const runtime::ECalendar& cal = language::WorkingCalendar();
  std::int64_t span = OptionSet(kSpa) ? OptionInteger(kSpa) : 0;
  // Undated data have no season, so the span is 1; dated data take the calendar frequency.
  if (span < 1) span = cal.IsUndatedKind() ? 1 : std::max<std::int32_t>(cal.frequency, 1);
  int trend = OptionGiven(kTre) ? static_cast<int>(OptionInteger(kTre)) : kTrendNone;
  int seasonal = OptionGiven(kSea) ? static_cast<int>(OptionInteger(kSea)) : kSeasonalNone;
  // A season of one entry cannot be told from the level, so the seasonal is switched off, even
  // when selection was asked for.
  if (span == 1) seasonal = kSeasonalNone;
  bool no_logs = false;
  // One value that is not positive rules out the exponential and multiplicative forms; the negated
  // test also catches NaN. Requested forms are replaced by linear and additive with a warning,
  // while under selection they are passed over silently in the loops below.
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (s.Included(t) && !(y[t] > 0.0)) {
      no_logs = true;
      if (trend == kTrendExponential || seasonal == kSeasonalMultiplicative) {
        runtime::ReportWarning(kNoLogs);
        if (trend == kTrendExponential) trend = kTrendLinear;
        if (seasonal == kSeasonalMultiplicative) seasonal = kSeasonalAdditive;
      }
      break;
    }
  const bool select = trend == kSelect || seasonal == kSelect;
  const bool constrain = OptionSwitch(kCon);
  // Constraining and selecting both need a search, so either one turns estimation on.
  const bool estimate = OptionSwitch(kEst) || constrain || select;
  const double alpha = OptionSet(kAlp) ? OptionReal(kAlp) : 0.3;
  const double gamma = OptionSet(kGam) ? OptionReal(kGam) : 0.3;
  const double delta = OptionSet(kDel) ? OptionReal(kDel) : 0.3;

  SearchContext c;
  c.model.y = y;
  c.model.sample = s;
  c.model.span = span;
  c.model.start_only = OptionSet(kIni) && OptionInteger(kIni) == kStart;
  c.model.constrain = constrain;
  // With the defaults of 0.3 for all three this gives 0.3, 0.09 and 0.21.
  c.fixed = {alpha, alpha * gamma, (1.0 - alpha) * delta};

  const auto n = static_cast<double>(s.end - s.start + 1);
  std::vector<Candidate> candidates;
  // An axis with a fixed choice is passed once. With selection on both axes and a span above 1
  // there are 9 candidates, or 4 when the data rule out the exponential and multiplicative forms.
  for (int tr = kTrendNone; tr <= kTrendExponential; ++tr) {
    if (trend != kSelect && tr != trend) continue;
    if (trend == kSelect && no_logs && tr == kTrendExponential) continue;
    for (int se = kSeasonalNone; se <= kSeasonalMultiplicative; ++se) {
      if (seasonal != kSelect && se != seasonal) continue;
      if (seasonal == kSelect && (span == 1 && se != kSeasonalNone)) continue;
      if (seasonal == kSelect && no_logs && se == kSeasonalMultiplicative) continue;
      c.model.trend = tr;
      c.model.seasonal = se;
      // The starting values depend on the trend and seasonal type, so they are computed after both
      // are set and before the search reads them.
      c.start = InitialSmoothingState(c.model);
      Candidate cand{tr, se, runtime::MissingValue(), runtime::MissingValue(), c.fixed, false};
      if (estimate) cand.p = Estimate(c);
      // Run again at the chosen parameters, because the search leaves c.state at its last trial
      // point.
      cand.ok = FitSmoothing(c.model, c.start, cand.p.a, cand.p.g, cand.p.d, c.state);
      // With given parameters there is nothing else to try, so a failure is an error at once; with
      // estimation the candidate just drops out.
      if (!cand.ok && !estimate) runtime::ReportError(kFailedFit);
      if (cand.ok) {
        const double k = 1.0 + (tr != kTrendNone ? 1.0 : 0.0) + (se != kSeasonalNone ? 1.0 : 0.0);
        cand.sse = c.state.sse;
        // Weighs fit against the number of smoothing parameters. With n = 100, an sse of 50 and k
        // = 3 gives -69.3 + 13.8 = -55.5, while an sse of 52 and k = 1 gives -65.4 + 4.6 = -60.8,
        // so the smaller model wins.
        cand.sbc = n * std::log(cand.sse / n) + k * std::log(n);
      }
      candidates.push_back(cand);
    }
  }
  const Candidate* best = nullptr;
  // The strict comparison keeps the earlier candidate on a tie. best points into the vector, which
  // must not grow from here on.
  for (const Candidate& cand : candidates)
    if (cand.ok && (best == nullptr || cand.sbc < best->sbc)) best = &cand;
  if (best == nullptr) runtime::ReportError(kFailedFit);
  // The context still describes the last candidate tried, so model, start and state are rebuilt
  // for the winner before anything is written.
  c.model.trend = best->trend;
  c.model.seasonal = best->seasonal;
  c.start = InitialSmoothingState(c.model);
  FitSmoothing(c.model, c.start, best->p.a, best->p.g, best->p.d, c.state);
  const SmoothingState& st = c.state;

  // Outputs.
  const auto count = static_cast<std::size_t>(s.end - s.start + 1);
  // The seasonal array begins with one span of starting factors, which are skipped: with span 12,
  // element 12 goes to the first entry of the range.
  const std::int64_t shown_span = c.model.seasonal != kSeasonalNone ? span : 1;
  WriteOver(OptionSeries(kSmo), s.start, st.level, 0, count);
  WriteOver(OptionSeries(kFac), s.start, st.seasonal, static_cast<std::size_t>(shown_span), count);
  WriteOver(OptionSeries(kRes), s.start, st.errors, 0, count);
  WriteOver(OptionSeries(kFit), s.start, st.fitted, 0, count);
  std::int64_t steps = OptionSet(kSte) ? OptionInteger(kSte) : 0;
  // A fifth parameter of at least 1 takes precedence over STEPS.
  if (ParameterGiven(5) && EntryParameter(5) >= 1) steps = EntryParameter(5);
  language::SERIES* forecasts = OptionSeries(kFor);
  if (forecasts == nullptr) forecasts = SeriesParameter(4);
  if (steps > 0 && forecasts != nullptr) {
    std::vector<double> f(static_cast<std::size_t>(steps));
    SmoothingForecasts(c.model, st, steps, f.data());
    WriteOver(forecasts, s.end + 1, f, 0, f.size());
  }
  if (auto* resids = language::SpecialSeries(language::kSeriesResiduals)) {
    // Cleared first, so that residuals of an earlier instruction outside this range do not remain.
    resids->Clear();
    WriteOver(resids, s.start, st.errors, 0, count);
  }
  language::SetReservedScalar("%NOBS", static_cast<std::int64_t>(count));
  language::SetReservedScalar("%RSS", st.sse);
  language::SetReservedScalar("%SSERROR", st.sse);
  const Parameters& p = best->p;
  language::SetReservedScalar("%ESALPHA", p.a);
  // Undoes the products: 0.09 / 0.3 gives gamma 0.3, and 0.21 / 0.7 gives delta 0.3. When the
  // divisor would be zero the parameter is not defined, and the reserved variable keeps its former
  // value.
  if (p.a != 0.0) language::SetReservedScalar("%ESGAMMA", p.g / p.a);
  if (p.a != 1.0) language::SetReservedScalar("%ESDELTA", p.d / (1.0 - p.a));

  // The table reports estimates, so with given parameters nothing is printed even with PRINT on.
  if (!OptionSwitch(kPri) || !estimate) return;
  language::SPREADREPORT* r = NewTemporaryReport();
  char title[256];
  runtime::FormatString(title, sizeof title, "Exponential Smoothing for Series %s", series->Name());
  r->SetTitle(title);
  r->PutTextSpan(0, 0, 3, language::kFlagSpan, title);
  std::int64_t row = 1;
  if (select) {
    r->PutTextSpan(row++, 0, 3, language::kFlagSpan, "Model Selection");
    r->PutText(row, 0, 0, "TREND");
    r->PutText(row, 1, 0, "SEASONAL");
    r->PutText(row, 2, 0, "SumSquares");
    r->PutText(row++, 3, 0, "SBC");
    // Remembers the first model row; row has moved past the last one when the formats are set
    // below, hence row - 1.
    const std::int64_t first = row;
    std::vector<double> sse, sbc;
    for (const Candidate& cand : candidates) {
      r->PutText(row, 0, language::kFlagLeft, kTrendNames[cand.trend - 1]);
      r->PutText(row, 1, language::kFlagLeft, kSeasonalNames[cand.seasonal - 1]);
      r->PutReal(row, 2, 0, cand.sse);
      r->PutReal(row++, 3, 0, cand.sbc);
      sse.push_back(cand.sse);
      sbc.push_back(cand.sbc);
    }
    char picture[64];
    // One picture is chosen from the whole column, so the sums of squares line up over the models;
    // the SBC column gets its own.
    runtime::ChoosePicture(sse.data(), nullptr, false, static_cast<int>(sse.size()), 10, picture);
    r->SetFormat(first, row - 1, 2, 2, picture);
    runtime::ChoosePicture(sbc.data(), nullptr, false, static_cast<int>(sbc.size()), 7, picture);
    r->SetFormat(first, row - 1, 3, 3, picture);
  }
  char model[128];
  runtime::FormatString(model, sizeof model, "Model with TREND=%s , SEASONAL=%s", kTrendNames[best->trend - 1],
                        kSeasonalNames[best->seasonal - 1]);
  r->PutTextSpan(row++, 0, 3, language::kFlagSpan, model);
  r->PutText(row, 0, language::kFlagLeft, "Alpha (level)");
  r->PutReal(row++, 1, 0, p.a);
  if (best->trend != kTrendNone) {
    r->PutText(row, 0, language::kFlagLeft, "Gamma (trend)");
    // The same conversion as for %ESGAMMA, but the row is already there, so an undefined ratio is
    // shown as missing.
    r->PutReal(row++, 1, 0, p.a != 0.0 ? p.g / p.a : runtime::MissingValue());
  }
  if (best->seasonal != kSeasonalNone) {
    r->PutText(row, 0, language::kFlagLeft, "Delta (seasonal)");
    r->PutReal(row++, 1, 0, p.a != 1.0 ? p.d / (1.0 - p.a) : runtime::MissingValue());
  }
  r->FitColumns(0, 3);
  OutputReport(r, nullptr);
}

}  // namespace quob::transform
