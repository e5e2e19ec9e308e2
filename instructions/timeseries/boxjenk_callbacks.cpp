// The optimiser's view of BOXJENK: residuals of the chosen variant, their numerical
// derivatives, the criterion, and the passes of the methods.
#include <algorithm>
#include <cmath>

#include "estimation/derivative_free.h"
#include "instructions/timeseries/boxjenk_run.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Each callback gets the run through its context pointer and evaluates the model at a trial
// vector, which refills the model's residual series e; the callback then copies, differences or
// sums e over the entries the model includes. BindBoxJenkCallbacks puts these functions in the
// optimiser's record, and the Gauss-Newton loop of RunBoxJenkMethod works through them. The
// derivative-free methods get the criterion directly.
constexpr double kStep = 1e-6;

// The GLS flag is tested first, so it wins when ml is set as well.
bool Evaluate(BoxJenkRun& run, const double* x) {
  ArimaModel& m = run.model;
  if (m.gls) return GLSResiduals(m, x);
  if (m.ml) return InnovationResiduals(m, x);
  return ConditionalResiduals(m, x);
}

}  // namespace

bool BoxJenkResiduals(const double* x, double* residuals, const estimation::ESample& sample, void* context) {
  auto& run = *static_cast<BoxJenkRun*>(context);
  if (!Evaluate(run, x)) return false;
  const ArimaModel& m = run.model;
  // An excluded entry gets zero, so it adds nothing to sums of squares or cross products.
  for (std::int64_t t = sample.start; t <= sample.end; ++t) residuals[t] = m.Included(t) ? m.e[t] : 0.0;
  return true;
}

// A forward difference: residuals must hold the values at the unshifted x. A residual of 0.5 that
// becomes 0.500002 gives 0.000002 / 1e-6 = 2. Afterwards the model's e belongs to the shifted
// point, not to x.
bool BoxJenkDerivative(const double* x, double* derivative, std::int64_t i, const double* residuals,
                       const estimation::ESample& sample, void* context) {
  auto& run = *static_cast<BoxJenkRun*>(context);
  std::vector<double> trial(x, x + run.record.n);
  trial[static_cast<std::size_t>(i)] += kStep;
  const bool ok = Evaluate(run, trial.data());
  const ArimaModel& m = run.model;
  for (std::int64_t t = sample.start; t <= sample.end; ++t)
    derivative[t] = ok && m.Included(t) ? (m.e[t] - residuals[t]) / kStep : 0.0;
  return ok;
}

double BoxJenkCriterion(const double* x, void* context) {
  auto& run = *static_cast<BoxJenkRun*>(context);
  if (!Evaluate(run, x)) return runtime::MissingValue();
  const ArimaModel& m = run.model;
  double s = 0.0;
  for (std::int64_t t = m.start; t <= m.end; ++t)
    if (m.Included(t) && runtime::IsValidValue(m.e[t])) s += m.e[t] * m.e[t];
  return s;
}

void BindBoxJenkCallbacks(BoxJenkRun& run) {
  estimation::Optimizer& o = run.record;
  estimation::Optimizer::SetSampleRange(o, o.n, run.sample, true);
  o.gn.residual = &BoxJenkResiduals;
  o.gn.derivative = &BoxJenkDerivative;
  o.gn.value = &estimation::SumOfSquaresValue;
  o.gn.cross_products = &estimation::LeastSquaresCrossProducts;
  o.gn.extra = nullptr;
  o.line_function = &BoxJenkCriterion;
}

void RunBoxJenkMethod(BoxJenkRun& run, std::int32_t method, std::int64_t limit, double t0) {
  using estimation::Optimizer;
  using estimation::OptimizerMethod;
  Optimizer& o = run.record;
  o.status = 0;
  o.iteration = 0;
  o.method = method;
  o.settings.iterations = limit;
  if (method == static_cast<std::int32_t>(OptimizerMethod::kEvaluateOnly)) return;
  if (method == static_cast<std::int32_t>(OptimizerMethod::kGaussNewton)) {
    // Allocated on the first Gauss-Newton run only; later runs on the same record find it filled.
    if (o.hill.empty()) Optimizer::AllocateHillClimbing(o, o.n, false);
    for (std::int64_t i = 1; i <= limit; ++i) {
      double value = 0;
      Optimizer::EvaluateWithDerivatives(value, o, &run);
      // With nothing to estimate, one evaluation is enough and the run ends with status 1.
      if (o.n <= 0) {
        o.status = 1;
        o.final_criterion = 0;
        return;
      }
      o.iteration = i;
      bool ok = true;
      Optimizer::GaussNewtonStep(ok, value, o, &run);
      if (o.status != 0) break;
    }
    // The covariance of the last step's point: (J'J)^-1 at the estimates.
    double value = 0;
    if (o.n > 0) Optimizer::EvaluateWithDerivatives(value, o, &run);
    return;
  }
  // A zero limit or an empty coefficient vector leaves x as it was, with status 0.
  if (limit > 0 && o.n > 0) estimation::RunDerivativeFree(method, o, &BoxJenkCriterion, &run, t0);
}

}  // namespace quob::timeseries
