// Newton steps J delta = f on the formulas' residuals at the steady state.
#include "instructions/timeseries/dsge/dsge_steady_state.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "instructions/timeseries/dsge/dsge_element_hooks.h"
#include "instructions/timeseries/dsge/dsge_evaluation.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "numerics/lu.h"
#include "numerics/svd.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/cleanup_handlers.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Finds values at which every formula equals its dependent, by Newton steps that overwrite x0. The
// evaluator and the series hooks both point into x0, so each step is seen by the next evaluation
// without copying. Each pass fills the Jacobian and residuals, solves for the step by LU or SVD,
// applies it and compares its largest element with the criterion. Equation i fills row i, so the
// model needs as many formulas as variables.
constexpr int kMissingValue = 1313;
constexpr int kNotConverged = 1314;
constexpr int kSingularJacobian = 1316;
constexpr double kSingularValueFloor = 1e-8;
constexpr double kPivotFloor = 1e-10;

void IterationContext(void* argument) {
  runtime::FormatOutput("On iteration %d of solution for steady state\n", *static_cast<int*>(argument));
}

// delta = V S+ U' f, singular values of magnitude 1e-8 or less giving a zero reciprocal.
void SolveBySvd(std::vector<double>& j, const std::vector<double>& f, std::int64_t nv, std::vector<double>& delta) {
  std::vector<double> w(static_cast<std::size_t>(nv)), v(static_cast<std::size_t>(nv * nv)), work(static_cast<std::size_t>(nv));
  numerics::SingularValueDecompose(j.data(), nv, nv, w.data(), v.data(), work.data());
  std::vector<double> utf(static_cast<std::size_t>(nv), 0.0);
  for (std::int64_t c = 0; c < nv; ++c) {
    double sum = 0.0;
    for (std::int64_t r = 0; r < nv; ++r) sum += j[static_cast<std::size_t>(r + c * nv)] * f[static_cast<std::size_t>(r)];
    const double s = w[static_cast<std::size_t>(c)];
    utf[static_cast<std::size_t>(c)] = std::fabs(s) <= kSingularValueFloor ? 0.0 : sum / s;
  }
  for (std::int64_t r = 0; r < nv; ++r) {
    double sum = 0.0;
    for (std::int64_t c = 0; c < nv; ++c) sum += v[static_cast<std::size_t>(r + c * nv)] * utf[static_cast<std::size_t>(c)];
    delta[static_cast<std::size_t>(r)] = sum;
  }
}

}  // namespace

void SolveSteadyState(DsgeModel* model, double* x0, const SteadyStateOptions& options) {
  const auto nv = static_cast<std::int64_t>(model->variables.size());
  // A smaller or zero criterion is raised to 1e-10, so the test below can still be met.
  const double criterion = std::max(options.criterion, 1e-10);
  std::vector<const void*> cells(static_cast<std::size_t>(nv));
  for (std::int64_t j = 0; j < nv; ++j) cells[static_cast<std::size_t>(j)] = x0 + j;
  const HookScope hooks;
  for (std::int64_t j = 0; j < nv; ++j) HookSteadyStateCell(model->variables[static_cast<std::size_t>(j)].series, x0 + j);
  FormulaEvaluator evaluator(cells.data(), nv);

  std::vector<double> jacobian(static_cast<std::size_t>(nv * nv)), f(static_cast<std::size_t>(nv)), delta(static_cast<std::size_t>(nv));
  std::vector<double> scale(static_cast<std::size_t>(nv)), work(static_cast<std::size_t>(nv));
  std::vector<std::int64_t> perm(static_cast<std::size_t>(nv));
  // Stays missing if the loop body never runs, as with iterations = 1; this is how the end of the
  // function tells that no step was taken.
  double change = runtime::MissingValue();
  int counter = 1;
  runtime::PushCleanupHandler(&IterationContext, &counter);
  const DsgeEquation* current = nullptr;
  for (; counter < options.iterations; ++counter) {
    runtime::PumpMessages(1);  // a stop request ends the iterations
    if (options.trace) {
      runtime::FormatOutput("\nBefore Iteration %d\n", counter);
      for (std::int64_t j = 0; j < nv; ++j)
        runtime::FormatOutput("%s%20t%lg\n", model->variables[static_cast<std::size_t>(j)].series->Name(), x0[j]);
    }
    PushFormulaContext(&current);
    for (std::int64_t i = 0; i < nv; ++i) {
      DsgeEquation& e = model->equations[static_cast<std::size_t>(i)];
      current = &e;
      double value = evaluator.Evaluate(e.code);
      if (!runtime::IsValidValue(value)) runtime::ReportError(kMissingValue);
      const double* d = evaluator.Gradient();
      // The matrix is stored by columns. In logarithms the derivative by log x is the derivative
      // by x times x.
      for (std::int64_t j = 0; j < nv; ++j)
        jacobian[static_cast<std::size_t>(i + j * nv)] = options.logs ? d[j] * x0[j] : d[j];
      if (e.dependent_index >= 0) {
        const std::int64_t p = e.dependent_index;
        // Turns the formula's value into a residual. For y = 0.5*y + 1 at 0 the residual is 1 and
        // the slope 0.5 - 1 = -0.5, so delta = -2 and y moves to 2, the solution.
        value -= x0[p];
        jacobian[static_cast<std::size_t>(i + p * nv)] = options.logs ? (d[p] - 1.0) * x0[p] : d[p] - 1.0;
      }
      f[static_cast<std::size_t>(i)] = value;
    }
    // The solve concerns all equations together, so no single formula may be named as the culprit
    // from here on.
    runtime::PopCleanupHandler();
    if (options.svd) {
      SolveBySvd(jacobian, f, nv, delta);
    } else {
      std::int16_t status = 0;
      std::int32_t sign = 0;
      numerics::LUDecompose(&status, jacobian.data(), nv, perm.data(), scale.data(), &sign);
      if (status == 0) {
        PushFormulaContext(&current);
        for (std::int64_t r = 0; r < nv; ++r) {
          // Row exchanges reorder the equations; perm leads back from pivot row r to its formula,
          // so the error names the right one.
          current = &model->equations[static_cast<std::size_t>(perm[static_cast<std::size_t>(r)])];
          if (scale[static_cast<std::size_t>(r)] == 0.0 ||
              std::fabs(jacobian[static_cast<std::size_t>(r + r * nv)]) < kPivotFloor)
            runtime::ReportError(kSingularJacobian);
        }
        runtime::PopCleanupHandler();
      }
      // LUSolve replaces its right-hand side with the solution, so it works on a copy of the
      // residuals.
      delta = f;
      numerics::LUSolve(jacobian.data(), delta.data(), nv, perm.data(), work.data(), false);
    }
    change = 0.0;
    for (std::int64_t j = 0; j < nv; ++j) {
      const double dj = delta[static_cast<std::size_t>(j)];
      change = std::max(change, std::fabs(dj));
      // The logarithmic step multiplies, so a value keeps its sign and one that starts at zero
      // remains there.
      x0[j] = options.logs ? x0[j] * std::exp(-dj) : x0[j] - dj;
    }
    // The test follows the update, so x0 already includes the last step. It is strict: a change
    // equal to the criterion iterates on, though it counts as converged below.
    if (change < criterion) break;
  }
  runtime::PopCleanupHandler();
  if (!runtime::IsValidValue(change)) {
    // No step was taken: nothing is known about convergence.
    language::SetReservedScalar("%CVCRIT", runtime::MissingValue());
    language::SetReservedScalar("%CONVERGED", std::int64_t{0});
    return;
  }
  if (change > criterion) runtime::ReportWarning(kNotConverged, static_cast<long>(options.iterations), change);
  language::SetReservedScalar("%CVCRIT", change);
  language::SetReservedScalar("%CONVERGED", std::int64_t{change <= criterion ? 1 : 0});
}

}  // namespace quob::timeseries
