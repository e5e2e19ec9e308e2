// The optimiser's view of BOXJENK: residuals of the chosen variant, their numerical
// derivatives, the criterion, and the passes of the methods.
#include <algorithm>
#include <cmath>

#include "estimation/arma_initial_estimates.h"
#include "estimation/autocorrelations.h"
#include "estimation/optimise/derivative_free.h"
#include "estimation/filter_weights.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/overflow_check.h"
#include "instructions/timeseries/arima/boxjenk_run.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

constexpr double kStep = 1e-6;

bool Evaluate(BoxJenkRun& run, const double* x) {
  ArimaModel& m = run.model;
  if (m.gls) return GLSResiduals(m, x);
  if (m.ml) return InnovationResiduals(m, x);
  return ConditionalResiduals(m, x);
}

// Autocovariances of the working series up to the largest AR plus MA lag, then the
// preliminary estimates of the regular AR and MA coefficients.
void InitialGuess(BoxJenkRun& run) {
  ArimaModel& m = run.model;
  const std::int64_t k = m.ar.Largest() + m.ma.Largest();
  std::vector<double> g(static_cast<std::size_t>(k + 1), 0.0);
  std::int64_t used = 0;
  estimation::ComputeAutocorrelations(m.w.values.data() - m.w.first, run.sample, k, true, g.data(), nullptr, nullptr,
                                      true, &used);
  estimation::FilterWeights ar{m.ar.lags, {}}, ma{m.ma.lags, {}};
  estimation::ArmaInitialEstimates(ar, ma, g.data(), k + 1, 50);
  double* x = run.record.x();
  for (std::size_t i = 0; i < ar.coefficients.size() && i < m.ar.lags.size(); ++i) x[m.ar.offset + static_cast<std::int64_t>(i)] = ar.coefficients[i];
  for (std::size_t i = 0; i < ma.coefficients.size() && i < m.ma.lags.size(); ++i) x[m.ma.offset + static_cast<std::int64_t>(i)] = ma.coefficients[i];
}

// g := J'e (half the gradient of the sum of squares) from the derivative series at x.
void HalfGradient(estimation::Optimizer& o, void* context) {
  estimation::GaussNewtonPart& gn = o.gn;
  std::fill_n(o.g(), o.n, 0.0);
  if (!BoxJenkResiduals(o.x(), gn.residuals, gn.sample, context)) return;
  for (std::int64_t i = 0; i < o.n; ++i) {
    double* d = gn.derivatives[static_cast<std::size_t>(i)];
    BoxJenkDerivative(o.x(), d, i, gn.residuals, gn.sample, context);
    double g = 0;
    for (std::int64_t t = gn.sample.start; t <= gn.sample.end; ++t) g += gn.residuals[t] * d[t];
    o.g()[i] = g;
  }
  BoxJenkResiduals(o.x(), gn.residuals, gn.sample, context);
}

void UpdateInverseHessian(estimation::Optimizer& o, void*) { estimation::Optimizer::BFGSUpdate(o); }

// The Gauss-Newton cross products J'J and J'e (then the step) as LeastSquaresCrossProducts
// forms them, with the derivative series (extra: the optimiser's Gauss-Newton part) read in
// place a column pair at a time instead of row by row: each element still adds its terms in
// entry order, so the figures are the same bit for bit. A sample with weights, spreads or an
// entry map goes the shared way.
std::int64_t CrossProducts(double* h, double* g, double* d, double* diagonal, const estimation::RowSource& rows,
                           const double* residuals, std::int64_t n, double* work, const estimation::ESample& sample,
                           void* extra) {
  if (extra == nullptr || sample.spread != nullptr || sample.weight != nullptr || sample.entry_map != nullptr)
    return estimation::LeastSquaresCrossProducts(h, g, d, diagonal, rows, residuals, n, work, sample, nullptr);
  const auto& gn = *static_cast<const estimation::GaussNewtonPart*>(extra);
  runtime::PumpMessages(1);
  std::vector<std::int64_t> entries;
  entries.reserve(static_cast<std::size_t>(std::max<std::int64_t>(sample.end - sample.start + 1, 0)));
  for (std::int64_t t = sample.start; t <= sample.end; ++t)
    if (sample.Included(t)) entries.push_back(t);
  double largest = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double* di = gn.derivatives[static_cast<std::size_t>(i)];
    for (const std::int64_t t : entries)
      if (std::isfinite(di[t]) && std::fabs(di[t]) > largest) largest = std::fabs(di[t]);
    for (std::int64_t j = 0; j <= i; ++j) {
      const double* dj = gn.derivatives[static_cast<std::size_t>(j)];
      double s = 0.0;
      for (const std::int64_t t : entries) s += (1.0 * di[t]) * dj[t];
      h[numerics::PackedIndex(i, j)] = s;
    }
  }
  estimation::RefuseOverflow(h, n * (n + 1) / 2, largest);
  for (std::int64_t i = 0; i < n; ++i) {
    const double* di = gn.derivatives[static_cast<std::size_t>(i)];
    long double s = 0.0L;
    for (const std::int64_t t : entries) s += (static_cast<long double>(1.0) * residuals[t]) * di[t];
    g[i] = static_cast<double>(0.0 + s);
  }
  if (diagonal != nullptr)
    for (std::int64_t i = 0; i < n; ++i) diagonal[i] = h[numerics::PackedIndex(i, i)];
  const std::int64_t rank = numerics::CholeskyFactor(h, n, numerics::kCholeskyInverse);
  numerics::MultiplySymVector(h, g, d, n);
  return rank;
}

}  // namespace

bool BoxJenkResiduals(const double* x, double* residuals, const estimation::ESample& sample, void* context) {
  auto& run = *static_cast<BoxJenkRun*>(context);
  if (!Evaluate(run, x)) return false;
  const ArimaModel& m = run.model;
  for (std::int64_t t = sample.start; t <= sample.end; ++t) residuals[t] = m.Included(t) ? m.e[t] : 0.0;
  return true;
}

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
  o.gn.cross_products = &CrossProducts;
  o.gn.extra = &o.gn;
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
  if (method == static_cast<std::int32_t>(OptimizerMethod::kInitialGuess)) {
    InitialGuess(run);
    o.status = 1;
    return;
  }
  if (method == static_cast<std::int32_t>(OptimizerMethod::kGaussNewton)) {
    if (o.hill.empty()) Optimizer::AllocateHillClimbing(o, o.n, false);
    for (std::int64_t i = 1; i <= limit; ++i) {
      double value = 0;
      Optimizer::EvaluateWithDerivatives(value, o, &run);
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
  if (limit <= 0 || o.n <= 0) return;
  if (method == static_cast<std::int32_t>(OptimizerMethod::kBfgs) ||
      method == static_cast<std::int32_t>(OptimizerMethod::kConjugateGradient)) {
    // Hill climbing on the sum of squares: the gradient from the derivative series, the
    // start of the inverse Hessian from their squared sums.
    if (o.hill.empty()) Optimizer::AllocateHillClimbing(o, o.n, false);
    o.half_gradient = 1;
    o.gradient = &HalfGradient;
    o.derivative_rows = o.gn.rows;
    o.sample = &o.gn.sample;
    o.initial_hessian = &Optimizer::DiagonalOuterProducts;
    o.hessian_update = &UpdateInverseHessian;
    if (method == static_cast<std::int32_t>(OptimizerMethod::kBfgs)) Optimizer::RunHillClimbing(o, &run, nullptr);
    else Optimizer::ConjugateGradient(o, &run);
    return;
  }
  estimation::RunDerivativeFree(method, o, &BoxJenkCriterion, &run, t0);
}

}  // namespace quob::timeseries
