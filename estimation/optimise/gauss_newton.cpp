// The Gauss-Newton iteration of residual-based objectives: the evaluation with derivative
// series and cross products, the step with step control (or its Marquardt form) and the
// driver loop.
#include <algorithm>
#include <cmath>

#include "estimation/least_squares/cross_products.h"
#include "estimation/optimise/optimizer.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"
#include "runtime/order_statistics.h"

namespace quob::estimation {
namespace {

// Minimises a function of residuals by repeated linearisation. RunGaussNewton alternates
// EvaluateWithDerivatives, which leaves the cross products, gradient and direction in the record,
// with GaussNewtonStep, which searches along that direction or hands over to MarquardtStep. The
// steps keep the start in x0 and overwrite x and the residuals during trials, so the evaluation
// must run again before the next step. SetSampleRange sizes the arrays, and BindDerivativeRows
// ties the derivative series to the row source the cross products use.
bool Valid(double v) { return runtime::IsValidValue(v); }

// The objective at the record's x: residuals, then the value callback (NA when they fail).
double TrialValue(Optimizer& o, void* context) {
  GaussNewtonPart& gn = o.gn;
  if (!gn.residual(o.x(), gn.residuals, gn.sample, context)) return runtime::MissingValue();
  return gn.value(gn.residuals, gn.sample, gn.extra);
}

struct ExactLine {
  Optimizer* record;
  void* context;
};

// LineMinimize callback: writes the trial point into the record's x, so the caller must rebuild x
// from x0 afterwards.
double ExactLineAt(double step, void* data) {
  auto* line = static_cast<ExactLine*>(data);
  Optimizer& o = *line->record;
  for (std::int64_t i = 0; i < o.n; ++i) o.x()[i] = o.x0()[i] - step * o.d()[i];
  ++o.function_calls;
  return o.line_function(o.x(), line->context);
}

}  // namespace

std::int64_t LeastSquaresCrossProducts(double* h, double* g, double* d, double* diagonal, const RowSource& rows,
                                       const double* residuals, std::int64_t n, double* work,
                                       const ESample& sample, void*) {
  return OLSStep(h, g, diagonal, d, rows, n, work, sample, residuals);
}

double SumOfSquaresValue(const double* residuals, const ESample& sample, void*) {
  return SampleWeightedSums(residuals, sample);
}

void Optimizer::SetSampleRange(Optimizer& o, std::int64_t n, const ESample& sample, bool with_series) {
  GaussNewtonPart& gn = o.gn;
  gn.sample = sample;
  gn.derivatives.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)), nullptr);
  gn.diagonal.assign(gn.derivatives.size(), 0.0);
  gn.work.assign(gn.derivatives.size(), 0.0);
  // Without series the derivative pointers stay null and no rows are bound; they must be set, and
  // BindDerivativeRows run, before an evaluation.
  if (!with_series) return;
  gn.residuals = runtime::NewZeroedRange(sample.start, sample.end);
  for (auto& series : gn.derivatives) series = runtime::NewZeroedRange(sample.start, sample.end);
  BindDerivativeRows(gn);
}

void BindDerivativeRows(GaussNewtonPart& gn) {
  std::vector<ColumnReader> columns;
  for (double* series : gn.derivatives)
    columns.push_back(ColumnReader::OfArray(series, gn.sample.start, gn.sample.end, 0));
  ColumnRows rows;
  ColumnRows::BuildFromColumns(rows, std::move(columns), &gn.sample);
  gn.columns = std::move(rows.columns);
  gn.rows = rows.source;
  // The row source must point at the columns in their new home in gn, because the local rows
  // object ends with this function.
  gn.rows.element_data = gn.columns.data();
}

std::int64_t Optimizer::EvaluateWithDerivatives(double& value, Optimizer& o, void* context) {
  GaussNewtonPart& gn = o.gn;
  const bool ok = gn.residual(o.x(), gn.residuals, gn.sample, context);
  value = ok ? gn.value(gn.residuals, gn.sample, gn.extra) : runtime::MissingValue();
  ++o.function_calls;
  if (o.n <= 0) return 0;
  // The joint callback is tried after good residuals; if it is absent or returns false, the
  // derivatives are computed one parameter at a time.
  const bool together = ok && gn.derivative_set != nullptr &&
                        gn.derivative_set(o.x(), gn.derivatives.data(), o.n, gn.residuals, gn.sample, context);
  if (!together) {
    for (std::int64_t i = 0; i < o.n; ++i)
      gn.derivative(o.x(), gn.derivatives[static_cast<std::size_t>(i)], i, gn.residuals, gn.sample, context);
  }
  gn.rank = gn.cross_products(o.inverse_hessian(), o.g(), o.d(), gn.diagonal.data(), gn.rows, gn.residuals, o.n,
                              gn.work.data(), gn.sample, gn.extra);
  return gn.rank;
}

void Optimizer::GaussNewtonStep(bool& ok, double value, Optimizer& o, void* context) {
  runtime::PumpMessages(1);
  ok = true;
  o.trace_flags &= ~(kTraceSignsSwitched | kTraceDirectionAdjusted);
  if (o.settings.marquardt) {
    MarquardtStep(ok, value, o, context);
    return;
  }
  const std::int64_t n = o.n;
  const double previous_norm = o.gradient_norm;
  o.slope = 2 * DirectionCheck(o.g(), o);
  if (o.gradient_norm > 0.9 * previous_norm && previous_norm > 0) o.diagnostic += 0.7;
  // Starts from 16 times the last step, held between 1e-6 and 1: 0.01 gives 0.16, and 0.1 gives
  // the full step.
  const double first = std::max(std::min(16 * o.step.previous_step, 1.0), 1e-6);
  ResetStepControl(o, value, first);
  std::copy_n(o.x(), n, o.x0());
  o.subiteration_count = 0;
  if (o.slope != 0) {
    const bool exact_switch = o.settings.exact_line_search != 0;
    const bool exact = exact_switch || o.near_convergence > 0;
    for (std::int32_t k = 1; k <= o.settings.subiterations; ++k) {
      const double step = o.step.trial_step;
      for (std::int64_t i = 0; i < n; ++i) o.x()[i] = o.x0()[i] - step * o.d()[i];
      const double trial = TrialValue(o, context);
      ++o.function_calls;
      o.step.trial_value = trial;
      o.subiteration_count = k;
      // Achieved decrease over slope times step: from 10 to 8 with slope 4 and step 0.5 is 1. An
      // NA trial counts as 0, no decrease.
      const double ratio = Valid(trial) ? (value - trial) / (o.slope * step) : 0.0;
      if (StepControl(ratio, exact, o) == 0) break;
      if (o.slope * o.step.trial_step < 1e-100) break;
    }
    if (exact_switch && o.line_function != nullptr) {
      ExactLine line{&o, context};
      double best = 0;
      const double v = LineMinimize(&best, o.step.lower_step, o.step.upper_step, &ExactLineAt, 1e-4, &line);
      // The exact search replaces the step-control result when its value is valid and either no
      // worse or the other is NA.
      if (Valid(v) && (!Valid(o.step.best_value) || v <= o.step.best_value)) {
        o.step.best_step = best;
        o.step.best_value = v;
      }
      o.subiteration_count = -1;
    }
  }
  // The trials leave x at the last point tried, so the best step is applied afresh from x0.
  const double step = o.step.best_step;
  if (step < 0.25) o.diagnostic += 0.3;
  for (std::int64_t i = 0; i < n; ++i) {
    o.dx()[i] = step * o.d()[i];
    o.x()[i] = o.x0()[i] - o.dx()[i];
  }
  o.distance_scale = o.step.previous_step = step;
  o.small_step = step < 0.01;
  ConvergenceTest(o);
  if (o.trace) PrintIteration(o, value, o.step.best_value);
}

// Raises damping on the diagonal until a trial lowers the value or the subiterations run out. The
// packed copy m keeps J'J, since each factorisation overwrites H, and the final damping is stored
// in distance_scale for the next call.
void Optimizer::MarquardtStep(bool& ok, double value, Optimizer& o, void* context) {
  ok = true;
  const std::int64_t n = o.n, packed = o.PackedSize();
  double* H = o.inverse_hessian();
  double* m = o.second_packed();
  std::copy_n(H, packed, m);
  numerics::CholeskyFactor(m, n, numerics::kCholeskyInverse);  // J'J again
  std::copy_n(o.x(), n, o.x0());
  const double factor = o.settings.marquardt_factor;
  // Begins one notch lower than last time: with factor 10 and a stored 0.01 the trials use 0.001,
  // 0.01, 0.1.
  double damping = o.distance_scale / factor;
  double trial = runtime::MissingValue();
  o.subiteration_count = 1;
  while (o.subiteration_count <= o.settings.subiterations) {
    std::copy_n(m, packed, H);
    for (std::int64_t i = 0; i < n; ++i)
      H[numerics::PackedIndex(i, i)] += damping * o.gn.diagonal[static_cast<std::size_t>(i)];
    numerics::CholeskyFactor(H, n, numerics::kCholeskyInverse);
    numerics::MultiplySymVector(H, o.g(), o.dx(), n);
    for (std::int64_t i = 0; i < n; ++i) o.x()[i] = o.x0()[i] - o.dx()[i];
    const bool evaluated = o.gn.residual(o.x(), o.gn.residuals, o.gn.sample, context);
    ++o.function_calls;
    if (evaluated) {
      trial = o.gn.value(o.gn.residuals, o.gn.sample, o.gn.extra);
      if (Valid(trial) && trial < value) break;
    }
    ++o.subiteration_count;
    damping *= factor;
  }
  double c = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    // The loop held in dx the amount subtracted; from here dx is the signed move x - x0.
    o.dx()[i] = o.x()[i] - o.x0()[i];
    const double xi = o.x()[i];
    // Relative change for coordinates of size 1 or more, absolute below: a move of 0.5 to x = 10
    // counts as 0.05.
    c = std::max(c, std::fabs(xi) >= 1 ? std::fabs(o.dx()[i] / xi) : std::fabs(o.dx()[i]));
  }
  o.distance_scale = o.step.previous_step = damping;
  o.final_criterion = c;
  o.status = c <= o.settings.criterion ? 1 : 0;
  o.step.best_value = trial;
  if (o.trace) PrintIteration(o, value, trial);
}

// The result is 1 on convergence, which includes having no parameters, and 0 when the iteration
// limit runs out. Storage is allocated only when the record has none.
void Optimizer::RunGaussNewton(int& result, Optimizer& o, void* context) {
  if (o.hill.empty()) AllocateHillClimbing(o, o.n, false);
  for (std::int64_t counter = 1; counter <= o.settings.iterations; ++counter) {
    double value = 0;
    EvaluateWithDerivatives(value, o, context);
    if (o.n <= 0) {
      o.status = 1;
      o.final_criterion = 0;
      result = 1;
      return;
    }
    o.iteration = counter;
    bool ok = true;
    GaussNewtonStep(ok, value, o, context);
    if (o.status != 0) {
      result = 1;
      return;
    }
  }
  result = 0;
}

}  // namespace quob::estimation
