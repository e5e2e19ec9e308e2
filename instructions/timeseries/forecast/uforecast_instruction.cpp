// UFORECAST: a forecast of one equation (the last regression's by default), dynamic, static
// or simulated, with its errors and standard errors.
#include <cmath>
#include <vector>

#include "instructions/timeseries/forecast/forecast_instructions.h"
#include "instructions/timeseries/forecast/forecast_services.h"
#include "instructions/timeseries/forecast/forecast_work.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/predefined_types.h"
#include "numerics/random_samplers.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Forecasts a single equation by filling a ForecastWork with one entry and passing it through the
// shared steps: range, loading, analysis, presample, binding, shocks, solution and output. Static
// or dynamic mode is chosen once and given to each preparing step alike. Simulated or bootstrapped
// shocks must be in place before the solution. If standard errors are asked for, the same work is
// used again at the end with its output pointed at another series.
enum UforecastOption : int { kUfoPri, kUfoWin, kUfoEqu, kUfoSte, kUfoFro, kUfoTo, kUfoSta, kUfoStd, kUfoErr, kUfoSim, kUfoBoo, kUfoTit };

std::int64_t OptionEntry(int k) { return interp::OptionWritten(k) ? interp::OptionCount(k) : kNotGiven; }

language::SERIES* SeriesOption(int k) {
  return static_cast<language::SERIES*>(interp::OptionObjectOf(k, language::kCatSeries));
}

}  // namespace

void InstrUFO() {
  ForecastWork w;
  const bool is_static = interp::OptionOn(kUfoSta), simulate = interp::OptionOn(kUfoSim),
             bootstrap = interp::OptionOn(kUfoBoo);
  w.static_mode = is_static;
  w.solver_kind = kAllLinear;
  auto* equation = static_cast<language::EQUATION*>(interp::OptionPointer(kUfoEqu));
  if (equation == nullptr) {
    equation = language::EQUATION::Create(0);
    equation->FromLastRegression();
  }
  // Options come before the positional parameters, which start at 2 because the first one names
  // the output series.
  std::int64_t start = OptionEntry(kUfoFro), end = OptionEntry(kUfoTo);
  if (start == kNotGiven) start = ForecastParameter(2);
  if (end == kNotGiven) end = ForecastParameter(3);
  language::EntryRange fitted{};
  language::SERIES* residuals = equation->residuals;
  // The order of the tests matters: the pointer and the storage are checked before the defined
  // range is read. Entries count from 1, so a first entry of 0 means there are no residuals.
  const bool has_residuals = residuals != nullptr && residuals->HasStorage() && residuals->DefinedFirst() > 0;
  // These kinds of forecast can run over the sample of the fit, so the residuals' range becomes
  // the default; a plain dynamic forecast gets none. The work keeps a pointer to the local range,
  // which therefore has to live as long as the work does.
  if ((is_static || simulate || bootstrap) && has_residuals) {
    fitted = {residuals->DefinedFirst(), residuals->DefinedLast()};
    w.default_range = &fitted;
  }
  SetForecastRange(w, "UFORECAST", OptionEntry(kUfoSte), start, end, false);
  w.count = 1;
  w.equations.assign(1, ForecastEquation{});
  ForecastEquation& e = w.Eq(0);
  LoadSingleEquation(e, equation, w);
  const interp::ParameterBlock& block = interp::CurrentParameters();
  // The output series is optional, and the type is tested before the record is read as a series.
  if (block.Count() >= 1 && block.Record(1).type != 0) e.card_series = static_cast<language::SERIES*>(block.Record(1).Object());
  e.output = e.card_series;
  ReserveOutput(e.output, w);
  e.errors_out = SeriesOption(kUfoErr);
  ReserveOutput(e.errors_out, w);
  e.vcv_column = 0;
  CheckModelEquations(w);
  AnalyseModel(w, is_static ? kStatic : kDynamic);
  LoadPresample(w, is_static ? kStatic : kDynamic);
  BindTerms(w, is_static ? kStatic : kDynamic);
  PrepareShockArrays(w);
  if (e.has_shocks && w.steps > 0) {
    // Bootstrapping takes precedence over normal draws. The integers drawn are entry numbers
    // within the residuals' range: a draw of 17 for j = 0 puts the residual of entry 17 into the
    // shock of the first forecast entry.
    if (bootstrap && has_residuals) {
      const std::int64_t a = residuals->DefinedFirst(), b = residuals->DefinedLast();
      std::vector<std::int64_t> draws(static_cast<std::size_t>(w.steps));
      numerics::RandomIntegers(draws.data(), w.steps, a, b, 1);
      for (std::int64_t j = 0; j < w.steps; ++j) e.shocks[w.first + j] = residuals->Value(draws[static_cast<std::size_t>(j)]);
    } else if (simulate) {
      std::vector<double> z(static_cast<std::size_t>(w.steps));
      numerics::RandomNormals(z.data(), w.steps);
      // A missing, zero or negative variance gives zero shocks rather than an invalid root. With
      // variance 4 the deviation is 2, and a draw of -0.5 becomes a shock of -1.
      const double sd = runtime::IsValidValue(e.variance) && e.variance > 0 ? std::sqrt(e.variance) : 0.0;
      for (std::int64_t j = 0; j < w.steps; ++j) e.shocks[w.first + j] = sd * z[static_cast<std::size_t>(j)];
    }
  }
  SolveModel(w);
  WriteForecastOutputs(w);
  const char* window = interp::OptionString(kUfoWin);
  if (window != nullptr || interp::OptionOn(kUfoPri))
    ShowForecastReport(w, is_static ? kReportDates | kReportActual : kReportDates, window, interp::OptionString(kUfoTit));
  language::SERIES* stderrs = SeriesOption(kUfoStd);
  if (stderrs == nullptr) return;
  // Done after the forecasts have been written and shown, since the lines below redirect the
  // equation's output.
  BuildShockFactor(w, nullptr, nullptr);
  const auto responses = RunResponses(w);
  // The standard errors take the forecast's place as output, and the error series is detached so
  // that this second use of the work does not refer to it.
  e.output = stderrs;
  e.errors_out = nullptr;
  WriteStandardErrors(w, responses);
}

}  // namespace quob::timeseries
