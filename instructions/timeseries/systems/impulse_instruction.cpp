// IMPULSE: the responses of a linear model to each orthogonalised shock (or to one chosen
// shock) over steps 1..n, from zero presample and without exogenous terms.
#include <algorithm>
#include <string>
#include <vector>

#include "instructions/timeseries/forecast/forecast_instructions.h"
#include "instructions/timeseries/forecast/forecast_services.h"
#include "instructions/timeseries/forecast/forecast_work.h"
#include "instructions/timeseries/systems/response_report.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/report_output.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/matrix.h"
#include "language/spreadreport.h"
#include "runtime/errors/error_report.h"

namespace quob::timeseries {
namespace {

// Traces how a linear model reacts to shocks and delivers the paths to series, a flat matrix and a
// report. InstrIMP prepares the model and then takes one of two routes: shocks supplied by the
// user are solved directly in one run, while otherwise a shock factor is built and RunResponses
// gives one run per shock. Both routes end in ShowResponses, which puts one run at a time into the
// shared ForecastWork, because the output functions work from there.
constexpr int kShockOutOfRange = 1501;

enum ImpulseOption : int {
  kPri, kWin, kFac, kCv, kMod, kSte, kPat, kInp, kSho, kMat, kFro, kRes, kLab, kCol, kFla, kAcc, kTit, kVar,
};

// The runs' outputs (all runs, or the chosen ones): RESULTS, the card series, FLATTEN and
// the report.
void ShowResponses(ForecastWork& w, const std::vector<std::vector<EntryArray>>& all, std::vector<std::int64_t> shocks) {
  // An empty list means every run. Outputs are placed by position in this list, so a single chosen
  // shock fills the first block whatever its number.
  if (shocks.empty())
    for (std::int64_t s = 0; s < static_cast<std::int64_t>(all.size()); ++s) shocks.push_back(s);
  const auto S = static_cast<std::int64_t>(shocks.size());

  const std::vector<language::SERIES*> results = DimensionOutputs(interp::OptionArray(kRes), w.count, S);
  double* flat = nullptr;
  if (language::MATRIX* fla = interp::OptionArray(kFla))
    flat = static_cast<double*>(language::MATRIX::Dimension(fla, w.count * S, w.steps));
  const char* window = interp::OptionString(kWin);
  language::SPREADREPORT* report = window != nullptr || interp::OptionOn(kPri) ? transform::NewTemporaryReport() : nullptr;
  std::int64_t row = 0;
  std::vector<std::string> heads{"Entry"};
  for (std::int64_t k = 0; k < w.count; ++k) heads.emplace_back(w.Eq(k).dependent->Name());

  for (std::int64_t i = 0; i < S; ++i) {
    const auto& run = all[static_cast<std::size_t>(shocks[static_cast<std::size_t>(i)])];
    // WriteForecastOutputs is given only w, so the run has to be copied into the solutions before
    // the call.
    for (std::int64_t k = 0; k < w.count; ++k) w.Eq(k).solution = run[static_cast<std::size_t>(k)];
    if (!results.empty()) {
      // RESULTS is column-major with one column per run, so run i owns the w.count series starting
      // at i * w.count.
      w.result_list.assign(results.begin() + i * w.count, results.begin() + (i + 1) * w.count);
      BindResultSeries(w, true);
    }
    // Several runs without RESULTS write no series, since all of them would go to the same card
    // series and only the last would remain.
    if (S == 1 || !results.empty()) WriteForecastOutputs(w);
    // Rows go through the variables within each shock, and columns are steps. With 2 variables and
    // 3 shocks, the second variable under the third shock is row 1 + 2 * 2 = 5 of 0..5, and step j
    // lies at 5 + 6 * j.
    for (std::int64_t k = 0; flat != nullptr && k < w.count; ++k)
      for (std::int64_t j = 0; j < w.steps; ++j)
        flat[(k + w.count * i) + j * w.count * S] = run[static_cast<std::size_t>(k)][w.first + j];
    if (report != nullptr) {
      std::vector<std::vector<double>> columns;
      for (std::int64_t k = 0; k < w.count; ++k) columns.push_back(run[static_cast<std::size_t>(k)].values);
      const std::string title = "Responses to Shock in " + ShockLabel(w, shocks[static_cast<std::size_t>(i)]);
      // The returned row is where the next block starts, so the runs are stacked in one report.
      row = PutStepBlock(*report, row, S > 1 ? title.c_str() : nullptr, heads, columns);
    }
  }
  if (report == nullptr) return;
  for (std::int64_t k = 1; k <= w.count; ++k) report->AutoFormatColumns(k, k, 10);
  report->FitColumnWidth(language::kReportAllColumns);
  if (const char* title = interp::OptionString(kTit)) {
    report->SetTitle(title);
    report->SetPrintTitle(true);
  }
  transform::OutputReport(report, window);
}

}  // namespace

void InstrIMP() {
  ForecastWork w;
  const std::int64_t steps = interp::OptionWritten(kSte) ? interp::OptionCount(kSte) : kNotGiven;
  SetForecastRange(w, "IMPULSE", steps, 1, kNotGiven, true);
  // Steps are counted from entry 1, so w.first + j in ShowResponses is step j + 1.
  w.first = w.start = 1;
  auto* model = static_cast<language::MODEL*>(interp::OptionPointer(kMod));
  if (model == nullptr) ReadEquationCards(w, kCardsImpulse, true);
  LoadModel(w, model, true);
  RequireLinearModel(w, "IMPULSE");
  CheckModelEquations(w);
  AnalyseModel(w, kResponse);
  LoadPresample(w, kResponse);
  PrepareShockArrays(w);
  const std::int64_t paths_start = interp::OptionWritten(kFro) ? interp::OptionCount(kFro) : kNotGiven;
  language::MATRIX* paths = interp::OptionArray(kMat);
  // The answer decides the route: given shocks need no factor, so the covariance and factor
  // options are used only when there are none.
  const bool explicit_shocks = ReadShockPaths(w, interp::OptionArray(kSho), interp::OptionOn(kInp), interp::OptionOn(kPat),
                                              paths, paths_start, true);
  language::MATRIX* covariance = transform::MatrixParameter(4);
  if (!explicit_shocks)
    BuildShockFactor(w, covariance != nullptr ? covariance : interp::OptionArray(kCv), interp::OptionArray(kFac));
  ReadAccumulateList(w, interp::OptionArray(kAcc));
  if (explicit_shocks) {
    // The same given shocks in every run: one run solved directly, repeated per column.
    BindTerms(w, kResponse);
    SolveModel(w);
    Accumulate(w);
    std::vector<EntryArray> run;
    for (std::int64_t k = 0; k < w.count; ++k) run.push_back(w.Eq(k).solution);
    // At least one run is shown even when the matrix has no columns or was not given.
    const std::int64_t runs = paths != nullptr ? std::max<std::int64_t>(paths->Cols(), 1) : 1;
    ShowResponses(w, std::vector<std::vector<EntryArray>>(static_cast<std::size_t>(runs), run), {});
    return;
  }
  ApplyShockLabels(w, interp::OptionArray(kLab));
  ApplyVariableLabels(w, interp::OptionArray(kVar));

  // The shock chosen by the third parameter or COLUMN, else every shock.
  std::int64_t chosen = -1;
  const std::int64_t third = ForecastParameter(3);
  const std::int64_t column = interp::OptionWritten(kCol) ? interp::OptionCount(kCol) : 0;
  // The third parameter wins whenever it is given: 2 there and 3 in COLUMN pick shock 2, stored as
  // 1. A third parameter of 0 is an error, while COLUMN at 0 with no third parameter means all
  // shocks.
  const std::int64_t choice = third != kNotGiven && (third != 0 || column != 0) ? third : column;
  if (third != kNotGiven || column != 0) {
    if (choice != 0 || third != kNotGiven) {
      if (choice < 1 || choice > w.shock_columns)
        runtime::ReportError(kShockOutOfRange, "shock to parameter/COLUMN option", static_cast<long>(choice), 1L,
                             static_cast<long>(w.shock_columns));
      chosen = choice - 1;
    }
  }
  // All shocks are solved even when one was chosen; the choice only selects which runs are shown.
  const auto all = RunResponses(w);
  std::vector<std::int64_t> shocks;
  if (chosen >= 0) shocks.push_back(chosen);
  ShowResponses(w, all, shocks);
}

}  // namespace quob::timeseries
