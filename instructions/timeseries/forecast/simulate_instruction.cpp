// SIMULATE: a dynamic solution of a model with multivariate normal shocks.
#include <vector>

#include "instructions/timeseries/forecast/forecast_instructions.h"
#include "instructions/timeseries/forecast/forecast_services.h"
#include "instructions/timeseries/forecast/forecast_work.h"
#include "instructions/timeseries/forecast/shock_covariance_check.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "numerics/random_samplers.h"

namespace quob::timeseries {
namespace {

// Runs one simulated path of a model: it settles the range, loads the equations from a model or
// from cards, draws correlated normal shocks, solves, and writes the series. The state of the run
// lives in one ForecastWork that each engine step reads and extends, so the calls depend on their
// order. The shocks must be in place before the solution, and accumulation comes between the
// solution and the output.
enum SimulateOption : int {
  kSimPri, kSimWin, kSimFac, kSimCv, kSimMod, kSimSte, kSimFro, kSimTo, kSimIte, kSimDam, kSimCvc, kSimTra, kSimRes,
  kSimTit, kSimAcc,
};

// An option written as 0 stays distinct from one not written, which gives kNotGiven.
std::int64_t OptionEntry(int k) { return interp::OptionWritten(k) ? interp::OptionCount(k) : kNotGiven; }

// The covariance: the fourth parameter when given, else the CV option.
language::MATRIX* Covariance() {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  if (block.Count() >= 4 && block.Record(4).type != 0 && block.Record(4).Object() != nullptr)
    return static_cast<language::MATRIX*>(block.Record(4).Object());
  return interp::OptionArray(kSimCv);
}

}  // namespace

void InstrSIM() {
  ForecastWork w;
  // Options out of range, and the covariance the shocks are drawn with, are tested before
  // the range variables or any series are written.
  RequireIterations(interp::OptionCount(kSimIte));
  // A given factor skips this test. Otherwise the order is fourth parameter, CV option, then the
  // model's own covariance; with none of them the null passes.
  if (interp::OptionArray(kSimFac) == nullptr) {
    const auto* given_model = static_cast<language::MODEL*>(interp::OptionPointer(kSimMod));
    language::MATRIX* cv = Covariance();
    RequireSemiDefiniteCovariance(cv != nullptr ? cv : (given_model != nullptr ? given_model->covariance : nullptr),
                                  "SIMULATE");
  }
  const std::int64_t from = OptionEntry(kSimFro);
  // FROM takes precedence over the third parameter; the final true lets the second parameter
  // supply the steps.
  SetForecastRange(w, "SIMULATE", OptionEntry(kSimSte), from != kNotGiven ? from : ForecastParameter(3),
                   OptionEntry(kSimTo), true);
  auto* model = static_cast<language::MODEL*>(interp::OptionPointer(kSimMod));
  if (model == nullptr) ReadEquationCards(w, kCardsForecast, true);
  w.warn_missing_start = interp::OptionOn(kSimTra);
  ApplySolverSettings(w, interp::OptionCount(kSimIte), interp::OptionWritten(kSimDam), interp::OptionRealValue(kSimDam),
                      interp::OptionWritten(kSimCvc), interp::OptionRealValue(kSimCvc));
  LoadModel(w, model, true);
  CheckModelEquations(w);
  AnalyseModel(w, kDynamic);
  LoadPresample(w, kDynamic);
  BindTerms(w, kDynamic);
  // Must precede the draws, which are stored into the shock arrays by entry number without a range
  // check.
  PrepareShockArrays(w);
  BuildShockFactor(w, Covariance(), interp::OptionArray(kSimFac));
  const std::int64_t n = w.behavioural;
  // With no steps or only identities, no random numbers are consumed here.
  if (w.steps > 0 && n > 0) {
    std::vector<double> z(static_cast<std::size_t>(w.steps * n));
    numerics::RandomNormals(z.data(), w.steps * n);
    for (std::int64_t j = 0; j < w.steps; ++j)
      for (std::int64_t i = 0; i < n; ++i) {
        double s = 0.0;
        // Each step owns n consecutive normals: with n = 2, step j = 1 reads z[2] and z[3]. A
        // one-column factor (1, 3) uses z[2] alone and gives shocks z[2] and 3*z[2].
        for (std::int64_t k = 0; k < w.shock_columns; ++k) s += w.Factor(i, k) * z[static_cast<std::size_t>(j * n + k)];
        w.Eq(i).shocks[w.first + j] = s;
      }
  }
  ReadAccumulateList(w, interp::OptionArray(kSimAcc));
  SolveModel(w);
  // Summing before the solution would feed running sums into the lagged terms.
  Accumulate(w);
  w.result_list = DimensionOutputs(interp::OptionArray(kSimRes), w.count, 1);
  BindResultSeries(w, false);
  WriteForecastOutputs(w);
  const char* window = interp::OptionString(kSimWin);
  // A window name brings up the report even without the print option.
  if (window != nullptr || interp::OptionOn(kSimPri)) ShowForecastReport(w, kReportDates, window, interp::OptionString(kSimTit));
}

}  // namespace quob::timeseries
