// ERRORS: the standard errors of a linear model's multi-step forecasts and the shares of
// each orthogonalised shock in every forecast-error variance, over steps 1..n.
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
#include "language/matrix.h"
#include "language/spreadreport.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Squares the responses to each orthogonalised shock and sums them over the steps to get forecast
// standard errors and each shock's share of the variance. InstrERR fills one ForecastWork in
// stages that build on each other: range, equations, checks, presample, shock factor and labels,
// and only then runs the responses. One loop over the equations then computes the figures, writes
// them to series and arrays, and adds a block to the report. The enumerators are passed as option
// positions, so their order matters.
enum ErrorsOption : int { kPri, kWin, kFac, kCv, kMod, kSte, kImp, kSav, kRes, kLab, kStd, kAcc, kTit, kVar };

// Writes values (steps 1..n) into a series, cleared first.
void WriteSteps(language::SERIES* target, const ForecastWork& w, const std::vector<double>& values) {
  // A null target or an empty range writes nothing, so callers can pass optional outputs without a
  // test of their own.
  if (target == nullptr || w.last < w.first) return;
  language::SERIES::BeginOverwrite(target, {w.first, w.last});
  SeriesView out{target};
  // The view is refreshed after BeginOverwrite so that data and lo describe the storage now being
  // written.
  out.Refresh();
  for (std::int64_t t = w.first; t <= w.last; ++t)
    if (out.Holds(t)) out.data[t - out.lo] = values[static_cast<std::size_t>(t - w.first)];
}

}  // namespace

void InstrERR() {
  ForecastWork w;
  const std::int64_t steps = interp::OptionWritten(kSte) ? interp::OptionCount(kSte) : kNotGiven;
  SetForecastRange(w, "ERRORS", steps, 1, kNotGiven, true);
  // A model given as an option takes the place of the equation cards, which are then not read.
  auto* model = static_cast<language::MODEL*>(interp::OptionPointer(kMod));
  if (model == nullptr) ReadEquationCards(w, kCardsErrors, true);
  LoadModel(w, model, true);
  RequireLinearModel(w, "ERRORS");
  CheckModelEquations(w);
  AnalyseModel(w, kResponse);
  LoadPresample(w, kResponse);
  PrepareShockArrays(w);
  language::MATRIX* covariance = transform::MatrixParameter(3);
  language::MATRIX* cv_option = interp::OptionArray(kCv);
  // The covariance given as third parameter wins over the one in the option.
  BuildShockFactor(w, covariance != nullptr ? covariance : cv_option, interp::OptionArray(kFac));
  ReadAccumulateList(w, interp::OptionArray(kAcc));
  ApplyShockLabels(w, interp::OptionArray(kLab));
  ApplyVariableLabels(w, interp::OptionArray(kVar));
  const std::int64_t B = w.behavioural, n = w.count, T = w.steps;
  const std::vector<language::SERIES*> results = DimensionOutputs(interp::OptionArray(kRes), n, B);
  const char* window = interp::OptionString(kWin);
  // With a single shock each defined share is 1, and kPri alone then prints no table; it takes
  // kWin, or kPri together with kCv.
  const bool table = window != nullptr || (interp::OptionOn(kPri) && (B >= 2 || cv_option != nullptr));

  const auto responses = RunResponses(w);
  const auto S = static_cast<std::int64_t>(responses.size());
  std::vector<std::string> labels;
  for (std::int64_t s = 0; s < B; ++s) labels.push_back(ShockLabel(w, s));
  if (interp::OptionOn(kImp)) {
    for (std::int64_t s = 0; s < S; ++s) {
      // A separate report for each shock, with the step in column 0 and equation k in column k +
      // 1.
      language::SPREADREPORT* r = transform::NewTemporaryReport();
      std::vector<std::string> heads{"Entry"};
      std::vector<std::vector<double>> columns;
      for (std::int64_t k = 0; k < n; ++k) {
        heads.emplace_back(w.Eq(k).dependent->Name());
        columns.push_back(responses[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)].values);
      }
      const std::string title = "Responses to Shock in " + labels[static_cast<std::size_t>(s)];
      PutStepBlock(*r, 0, title.c_str(), heads, columns);
      for (std::int64_t k = 1; k <= n; ++k) r->AutoFormatColumns(k, k, 11);
      r->FitColumnWidth(language::kReportAllColumns);
      transform::OutputReport(r, nullptr);
    }
  }
  language::MATRIX* sav = interp::OptionArray(kSav);
  // An n x 1 array of matrices: element k + 1 becomes a T x B matrix of shares, one column per
  // shock.
  if (sav != nullptr) language::MATRIX::Dimension(sav, n, 1);
  const std::vector<language::SERIES*> stderrs = DimensionOutputs(interp::OptionArray(kStd), n, 1);
  language::SPREADREPORT* report = table ? transform::NewTemporaryReport() : nullptr;
  std::int64_t row = 0;

  for (std::int64_t k = 0; k < n; ++k) {
    // V(k, s, t) accumulated over steps in a fixed order; shares of the total at each step.
    std::vector<std::vector<double>> share(static_cast<std::size_t>(B), std::vector<double>(static_cast<std::size_t>(T), 0.0));
    std::vector<double> se(static_cast<std::size_t>(T), 0.0);
    // v is declared outside the step loop because it carries the sums forward. Responses of 3 and
    // 4 at step 1 give v = (9, 16), total 25, standard error 5 and shares 0.36 and 0.64. Responses
    // of 0 and 5 at step 2 give v = (9, 41), total 50 and shares 0.18 and 0.82.
    std::vector<double> v(static_cast<std::size_t>(B), 0.0);
    for (std::int64_t t = 0; t < T; ++t) {
      double total = 0.0;
      for (std::int64_t s = 0; s < S && s < B; ++s) {
        const double x = responses[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)][w.first + t];
        v[static_cast<std::size_t>(s)] += x * x;
      }
      for (std::int64_t s = 0; s < B; ++s) total += v[static_cast<std::size_t>(s)];
      // Shares need the total over all shocks, so this loop must follow the summing loop. When the
      // total is zero the standard error is still 0, but the shares are missing.
      for (std::int64_t s = 0; s < B; ++s)
        share[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)] =
            total != 0.0 ? v[static_cast<std::size_t>(s)] / total : runtime::MissingValue();  // no variance to share
      se[static_cast<std::size_t>(t)] = std::sqrt(total);
    }
    WriteSteps(w.Eq(k).output, w, se);
    if (!stderrs.empty()) WriteSteps(stderrs[static_cast<std::size_t>(k)], w, se);
    if (sav != nullptr) {
      auto* m = static_cast<language::MATRIX*>(language::MATRIX::VectorElementAddress(sav, k + 1));
      // The matrix is column-major, so shock s starts at s * T and its steps lie next to each
      // other.
      auto* data = static_cast<double*>(language::MATRIX::Dimension(m, T, B));
      for (std::int64_t s = 0; s < B; ++s)
        std::copy(share[static_cast<std::size_t>(s)].begin(), share[static_cast<std::size_t>(s)].end(), data + s * T);
    }
    for (std::int64_t s = 0; s < B && !results.empty(); ++s)
      WriteSteps(results[static_cast<std::size_t>(k + s * n)], w, share[static_cast<std::size_t>(s)]);
    if (report != nullptr) {
      std::vector<std::string> heads{"Step", "Std Error"};
      heads.insert(heads.end(), labels.begin(), labels.end());
      std::vector<std::vector<double>> columns{se};
      for (std::int64_t s = 0; s < B; ++s) {
        columns.push_back(share[static_cast<std::size_t>(s)]);
        // Only the report's copy is scaled to percent; the series and matrices hold fractions, so
        // 0.36 is stored and 36.000 printed.
        for (double& x : columns.back()) x *= 100.0;
      }
      const std::string title = std::string("Decomposition of Variance for Series ") + w.Eq(k).dependent->Name();
      // The block's first two rows hold its title and headings, so the share format starts below
      // them. It covers columns 2 to B + 1, while the standard errors in column 1 are formatted
      // after the loop.
      const std::int64_t first_row = row + 2;
      row = PutStepBlock(*report, row, title.c_str(), heads, columns);
      for (std::int64_t r = first_row; r < row - 1; ++r)
        for (std::int64_t c = 2; c <= B + 1; ++c) report->SetCellPicture(r, c, "%7.3lf");
    }
  }
  // All series and arrays have been written by now; only the printed table depends on what
  // follows.
  if (report == nullptr) return;
  report->AutoFormatColumns(1, 1, 10);
  report->FitColumnWidth(language::kReportAllColumns);
  if (const char* title = interp::OptionString(kTit)) {
    report->SetTitle(title);
    report->SetPrintTitle(true);
  }
  transform::OutputReport(report, window);
}

}  // namespace quob::timeseries
