// FORECAST and STEPS: dynamic, static and one-step-ahead solutions of a model over a range.
#include "instructions/timeseries/forecast/forecast_instructions.h"

#include "instructions/timeseries/forecast/forecast_services.h"
#include "instructions/timeseries/forecast/forecast_work.h"
#include "instructions/timeseries/forecast/shock_covariance_check.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/matrix.h"
#include "language/model.h"

namespace quob::timeseries {
namespace {

// The enumerators are the option numbers passed to the interpreter's option calls, so their order
// matters: a name inserted in the middle shifts all those after it. The same holds for
// StepsOption.
enum ForecastOption : int {
  kForPri, kForWin, kForMod, kForRes, kForSte, kForFro, kForTo, kForStd, kForErr, kForSta, kForIte, kForDam, kForCvc,
  kForTra, kForPat, kForInp, kForSho, kForMat, kForSki, kForTit, kForAcc,
};

enum StepsOption : int {
  kStePri, kSteWin, kSteMod, kSteRes, kSteErr, kSteSte, kSteFro, kSteTo, kSteIte, kSteDam, kSteCvc, kSteTra, kSteTit,
  kSteAcc,
};

// Tells an option that was left out from one written as 0, which the count alone would not show.
std::int64_t OptionEntry(int k) { return interp::OptionWritten(k) ? interp::OptionCount(k) : kNotGiven; }

// The FROM option wins over the third parameter. The result is kNotGiven when neither is present,
// and SetForecastRange then looks for a default.
std::int64_t StartOf(int from_option) {
  const std::int64_t from = OptionEntry(from_option);
  return from != kNotGiven ? from : ForecastParameter(3);
}

void SolverSettings(ForecastWork& w, int iters, int damp, int cvcrit) {
  ApplySolverSettings(w, interp::OptionCount(iters), interp::OptionWritten(damp), interp::OptionRealValue(damp),
                      interp::OptionWritten(cvcrit), interp::OptionRealValue(cvcrit));
}

}  // namespace

// Runs in up to two passes over one work area: the forecasts, and then, if standard errors are
// asked for, the responses to shocks. The second pass rebuilds the arrays of the first, so the
// forecasts are written and reported before it begins.
void InstrFOR() {
  ForecastWork w;
  // Options out of range are refused before the range variables or any series are written.
  RequireIterations(interp::OptionCount(kForIte));
  auto* model = static_cast<language::MODEL*>(interp::OptionPointer(kForMod));
  language::MATRIX* stderrs = interp::OptionArray(kForStd);
  if (stderrs != nullptr && model != nullptr) RequireSemiDefiniteCovariance(model->covariance, "FORECAST");
  SetForecastRange(w, "FORECAST", OptionEntry(kForSte), StartOf(kForFro), OptionEntry(kForTo), true);
  // The cards are read after the range is set, because the entry on a card becomes a shift from
  // the first entry.
  if (model == nullptr) ReadEquationCards(w, kCardsForecast, false);
  // LoadModel reads this flag while it looks for starting values, so it is set beforehand.
  w.warn_missing_start = interp::OptionOn(kForTra);
  SolverSettings(w, kForIte, kForDam, kForCvc);
  LoadModel(w, model, true);
  // The response runs behind standard errors have no meaning for formulas evaluated directly.
  if (stderrs != nullptr) RequireLinearModel(w, "FORECAST");
  CheckModelEquations(w);
  const bool is_static = interp::OptionOn(kForSta);
  w.static_mode = is_static;
  AnalyseModel(w, is_static ? kStatic : kDynamic);
  LoadPresample(w, is_static ? kStatic : kDynamic);
  BindTerms(w, is_static ? kStatic : kDynamic);
  // Shock arrays that moving average terms are bound to already exist here and are filled in
  // place, which keeps those bindings usable.
  ReadShockPaths(w, interp::OptionArray(kForSho), interp::OptionOn(kForInp), interp::OptionOn(kForPat),
                 interp::OptionArray(kForMat), kNotGiven, false);
  ReadAccumulateList(w, interp::OptionArray(kForAcc));
  SolveModel(w);
  Accumulate(w);
  w.skip = interp::OptionWritten(kForSki) ? std::max<std::int64_t>(interp::OptionCount(kForSki), 0) : 0;
  // Named results replace any series that came with the model or the cards. With no array the list
  // is empty and the earlier outputs stay.
  w.result_list = DimensionOutputs(interp::OptionArray(kForRes), w.count, 1);
  BindResultSeries(w, false);
  if (is_static) {
    const std::vector<language::SERIES*> errors = DimensionOutputs(interp::OptionArray(kForErr), w.count, 1);
    for (std::size_t i = 0; i < errors.size(); ++i) {
      w.Eq(static_cast<std::int64_t>(i)).errors_out = errors[i];
      w.Eq(static_cast<std::int64_t>(i)).errors_shift = 0;
      ReserveOutput(errors[i], w);
    }
  }
  WriteForecastOutputs(w);
  const char* window = interp::OptionString(kForWin);
  if (window != nullptr || interp::OptionOn(kForPri)) ShowForecastReport(w, kReportDates, window, interp::OptionString(kForTit));
  if (stderrs == nullptr) return;
  w.result_list = DimensionOutputs(stderrs, w.count, 1);
  PrepareShockArrays(w);
  AnalyseModel(w, kResponse);
  LoadPresample(w, kResponse);
  // With neither a covariance nor a factor passed, the factor comes from the model's covariance
  // matrix, or from the equations' own variances if there is none.
  BuildShockFactor(w, nullptr, nullptr);
  const auto responses = RunResponses(w);
  for (std::int64_t k = 0; k < w.count; ++k) {
    w.Eq(k).errors_out = nullptr;
    // The outputs now point at the standard error series, since WriteStandardErrors writes to each
    // equation's output.
    w.Eq(k).output = w.result_list[static_cast<std::size_t>(k)];
  }
  WriteStandardErrors(w, responses);
}

// Always solves in static mode, so that lags come from actual data and each forecast looks one
// step ahead. The rest follows the order used by InstrFOR, without shock input, accumulation or
// standard errors.
void InstrSTE() {
  ForecastWork w;
  w.static_mode = true;
  RequireIterations(interp::OptionCount(kSteIte));
  SetForecastRange(w, "STEPS", OptionEntry(kSteSte), StartOf(kSteFro), OptionEntry(kSteTo), true);
  auto* model = static_cast<language::MODEL*>(interp::OptionPointer(kSteMod));
  if (model == nullptr) ReadEquationCards(w, kCardsSteps, false);
  SolverSettings(w, kSteIte, kSteDam, kSteCvc);
  LoadModel(w, model, true);
  CheckModelEquations(w);
  AnalyseModel(w, kStatic);
  LoadPresample(w, kStatic);
  BindTerms(w, kStatic);
  PrepareShockArrays(w);
  SolveModel(w);
  // The array has two rows per equation, forecasts and then errors, and is listed column by
  // column. The equation at index 1 therefore takes elements 2 and 3.
  const std::vector<language::SERIES*> results = DimensionOutputs(interp::OptionArray(kSteRes), 2, w.count);
  for (std::int64_t k = 0; k < w.count && !results.empty(); ++k) {
    ForecastEquation& e = w.Eq(k);
    e.output = results[static_cast<std::size_t>(2 * k)];
    e.errors_out = results[static_cast<std::size_t>(2 * k + 1)];
    e.output_shift = e.errors_shift = 0;
    ReserveOutput(e.output, w);
    ReserveOutput(e.errors_out, w);
  }
  // A separate error array replaces the error series taken from the results or the cards.
  const std::vector<language::SERIES*> errors = DimensionOutputs(interp::OptionArray(kSteErr), w.count, 1);
  for (std::size_t k = 0; k < errors.size(); ++k) {
    ForecastEquation& e = w.Eq(static_cast<std::int64_t>(k));
    e.errors_out = errors[k];
    e.errors_shift = 0;
    ReserveOutput(e.errors_out, w);
  }
  w.skip = 0;
  WriteForecastOutputs(w);
  const char* window = interp::OptionString(kSteWin);
  if (window != nullptr || interp::OptionOn(kStePri))
    ShowForecastReport(w, kReportDates | kReportActual, window, interp::OptionString(kSteTit));
}

}  // namespace quob::timeseries
