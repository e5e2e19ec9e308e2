// SUMMARIZE: value, standard error and significance of a linear combination of the last
// regression's coefficients, or of a function of them by the delta method.
#include <cmath>
#include <vector>

#include "estimation/instruction_options.h"
#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/hypotheses/hypothesis_instructions.h"
#include "instructions/regression/hypotheses/test_frame.h"
#include "interpreter/machine/derivative_machine.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/machine/parmset_parameters.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "numerics/distributions.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/text/number_picture.h"

namespace quob::regression {
namespace {

constexpr int kParmsetCount = 909;
enum SummarizeOption : int { kEnt = 4, kAll = 5, kVec = 6, kVal = 7, kNum = 8, kPar = 9, kDer = 10 };

// The function's value at the current coefficients.
double Evaluate(std::int64_t* code) {
  std::int64_t type = 0;
  interp::EvalExpr(&type, code);
  const interp::EvalSlot* slot = interp::ResultSlot();
  return type == language::kTypeInteger ? static_cast<double>(slot->integer) : slot->real;
}

// f and its gradient g with respect to the K coefficient cells.
double FunctionAndGradient(std::int64_t* code, const std::vector<double*>& b, std::int64_t k, const double* v,
                           double sc, bool numeric, double* g) {
  code[interp::kCodeWordMode] = interp::kModeOwnTempLevel;
  if (numeric) {
    const double f = Evaluate(code);
    for (std::int64_t i = 0; i < k; ++i) {
      // The step is a ten-thousandth of the coefficient's standard error, so it follows the
      // coefficient's scale: variance 4 with sc 0.25 gives 0.0001. With zero variance there is no
      // step to divide by and the derivative is set to 0; a coefficient without variance adds
      // nothing to the variance of f.
      const double step = std::sqrt(std::fabs(v[numerics::PackedIndex(i, i)] * sc)) * 1e-4;
      if (step == 0.0) {
        g[i] = 0.0;
        continue;
      }
      double& cell = *b[static_cast<std::size_t>(i)];
      // The cell is live storage that the function reads, so it is moved both ways and put back
      // before the next coefficient's turn. For b squared at b = 3 the two values differ by 12
      // steps, which over 2 steps gives 6.
      const double keep = cell;
      cell = keep + step;
      const double up = Evaluate(code);
      cell = keep - step;
      const double down = Evaluate(code);
      cell = keep;
      g[i] = (up - down) / (2.0 * step);
    }
    return f;
  }
  std::vector<double> rows(static_cast<std::size_t>(interp::kGradientRowCount * std::max<std::int64_t>(k, 1)));
  std::vector<const void*> cells(static_cast<std::size_t>(k));
  for (std::int64_t i = 0; i < k; ++i) cells[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i)];
  // The derivatives are written to this local buffer, with the gradient in its first k elements.
  // The registration is withdrawn before the return, as the pointer would otherwise outlive the
  // buffer.
  interp::SetDerivativeRows(rows.data(), k);
  std::int64_t type = 0;
  interp::EvalExprDerivs(&type, code, cells.data(), k);
  const interp::EvalSlot* slot = interp::ResultSlot();
  const double f = type == language::kTypeInteger ? static_cast<double>(slot->integer) : slot->real;
  std::copy(rows.begin(), rows.begin() + k, g);
  interp::SetDerivativeRows(nullptr, 0);
  return f;
}

// The cells the function is differentiated by: the free parameters of the PARMSET option,
// holding the coefficients (error 909 when their count is not K), or the coefficients.
std::vector<double*> CoefficientCells(double* coefficients, std::int64_t k) {
  std::vector<double*> cells;
  if (interp::OptionWritten(kPar)) {
    auto* set = estimation::OptionObject<language::PARMSET>(kPar);
    std::vector<interp::ParmsetParameter> parameters;
    interp::CollectParmsetParameters(set, parameters);
    // Coefficients are matched to parameters by position, so the counts have to agree before the
    // first one is written.
    if (static_cast<std::int64_t>(parameters.size()) != k)
      runtime::ReportError(kParmsetCount, static_cast<long>(parameters.size()), static_cast<long>(k));
    for (std::int64_t i = 0; i < k; ++i) {
      *parameters[static_cast<std::size_t>(i)].value = coefficients[i];
      cells.push_back(parameters[static_cast<std::size_t>(i)].value);
    }
    // Runs after the loop so that the updates see the complete set of new values.
    interp::RunParmsetUpdates(set);
    return cells;
  }
  // These are the record's own cells, so numeric derivatives move the last regression's
  // coefficients for a moment.
  for (std::int64_t i = 0; i < k; ++i) cells.push_back(coefficients + i);
  return cells;
}

}  // namespace

// Builds weights g from a function's gradient, a given vector or ones at the chosen regressors,
// and treats the three alike from there: the variance is g' V g, scaled by seesq in the F form.
// The four reserved variables are set even when printing is off.
void InstrSUM() {
  const interp::ParameterRecord& function = interp::CurrentParameters().Record(1);
  auto* code = function.type != 0 ? static_cast<std::int64_t*>(function.Object()) : nullptr;
  auto* vec = interp::OptionArray(kVec);
  const bool all = interp::OptionOn(kAll);
  const bool combination_by_number = vec != nullptr || all || code != nullptr;
  estimation::RegressionResults& r = estimation::MutableLastRegressionRecord();
  TestedRegression(combination_by_number ? kTestFunctions : kTestPairs, "SUMMARIZE Instruction");
  const TestSettings settings = ReadTestSettings();
  const double sc = settings.f_form ? r.seesq : 1.0;
  const std::int64_t k = r.regressor_count;
  const double* v = r.covariance;
  std::vector<double> scratch(static_cast<std::size_t>(k), 0.0);
  double* g = scratch.data();
  double f = 0.0;
  TestFrame& frame = GetTestFrame();
  if (code != nullptr) {
    if (auto* der = interp::OptionArray(kDer)) g = static_cast<double*>(language::MATRIX::Dimension(der, k, 1));
    f = FunctionAndGradient(code, CoefficientCells(r.coefficients, k), k, v, sc, interp::OptionOn(kNum), g);
  } else {
    if (vec != nullptr) {
      const double* given = interp::CoefficientValues(vec, k);
      std::copy(given, given + k, g);
    } else {
      if (all) SelectAllCoefficients(k);
      else ReadTestRegressors(interp::OptionCount(kEnt));
      // g starts at zero and is set, not added to, so a regressor listed twice still has weight 1.
      for (std::int64_t c : frame.index) g[c] = 1.0;
    }
    for (std::int64_t i = 0; i < k; ++i) f += g[i] * r.coefficients[i];
  }
  const bool value_given = interp::OptionWritten(kVal);
  // Replaces the numerator of t alone: the variance still comes from the g found above.
  if (value_given) f = interp::OptionRealValue(kVal);
  // With g = (1, 1), variances 0.04 and 0.09, covariance -0.01 and sc = 1 this is 0.04 + 0.09 -
  // 0.02 = 0.11, a standard error of about 0.33.
  double var = numerics::QuadraticForm(v, g, k) * sc;
  double se = 0.0;
  // Rounding can push a variance that should be zero slightly below it. A result not above zero,
  // NaN included, becomes 0, and t is then 0 instead of a division by zero.
  if (var > 0.0) se = std::sqrt(var);
  else var = 0.0;
  const double t = se > 0.0 ? f / se : 0.0;
  const double ndf = static_cast<double>(r.DegreesOfFreedom());
  // Outside the F form the same t is referred to a chi-square with one degree of freedom by its
  // square: t = 1.5 is tested as 2.25.
  const double signif = settings.f_form ? numerics::TTestSignif(t, ndf) : numerics::ChiSquareSignif(t * t, 1.0);
  if (settings.print) {
    if (settings.title != nullptr) runtime::FormatOutput("\n%s\n", settings.title);
    else if (code != nullptr || value_given) runtime::FormatOutput("\nSummary of Function of Coefficients\n");
    else runtime::FormatOutput("\nSummary of Linear Combination of Coefficients\n");
    if (vec != nullptr || code != nullptr) {
      runtime::FormatOutput("\n");
    } else {
      std::vector<estimation::Pair> listed;
      for (std::int64_t c : frame.index) listed.push_back(r.Pairs()[c]);
      estimation::PrintLagList(listed.data(), static_cast<std::int64_t>(listed.size()));
    }
    char picture[runtime::kPictureSize];
    // One picture is chosen from both numbers, so the value and its standard error print in the
    // same format.
    runtime::ChoosePictureV(12, picture, 2, f, se);
    runtime::FormatOutput("Value%16t%Y%36tt-Statistic%54t%12.5lg\n", picture, f, t);
    runtime::FormatOutput("Standard Error  %Y%36tSignif Level%57t%9.7lf\n\n", picture, se, signif);
  }
  language::SetReservedScalar("%SUMLC", f);
  language::SetReservedScalar("%VARLC", var);
  language::SetReservedScalar("%CDSTAT", t);
  language::SetReservedScalar("%SIGNIF", signif);
}

}  // namespace quob::regression
