// DLM estimation: the criterion, numerical derivatives for BFGS, the preliminary and main
// phases, the final pass, the report and the estimation's reserved variables.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "estimation/optimise/constrained_gauss_newton.h"
#include "estimation/optimise/constrained_step.h"
#include "estimation/optimise/derivative_free.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/instruction_options.h"
#include "estimation/optimise/optimization_report.h"
#include "estimation/least_squares/regression_results.h"
#include "instructions/timeseries/statespace/dlm_context.h"
#include "instructions/timeseries/statespace/dlm_options.h"
#include "language/frml_parmset.h"
#include "language/parmset.h"
#include "language/reserved_variables.h"
#include "language/sample.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using estimation::Optimizer;
using estimation::OptimizerMethod;
using namespace dlm;

constexpr int kErrSingularStart = 1701;
constexpr int kErrMissingStart = 1702;
constexpr int kWarnUnresolvedDiffuse = 1705;

// METHOD choices BFG SIM GEN ANN GA CG GAU SOL; PMETHOD the same without SOL.
constexpr std::int32_t kMethodCodes[] = {1, 4, 5, 9, 10, 8, 6, 11};
constexpr std::int32_t kSolve = 11, kGauss = 6;

bool Valid(double v) { return runtime::IsValidValue(v); }

void RunPass(DlmContext& c) {
  KalmanModel& km = c.km;
  km.first_counted = c.start + c.skip;
  c.spoiled = false;
  std::optional<DlmPassSources> fixed;
  if (c.type == kDlmFilter || c.type == kDlmSmooth) fixed.emplace(c);
  switch (c.type) {
    case kDlmSmooth:
      if (c.final_pass) {
        km.pass_kind = kPassSmoother;
        KalmanSmootherPass(km, c.range);
        break;
      }
      [[fallthrough]];
    case kDlmFilter:
      km.pass_kind = kPassFilter;
      KalmanFilterPass(km, c.range);
      break;
    case kDlmControl:
      km.pass_kind = kPassControl;
      km.SolveControl(c.range);
      break;
    case kDlmSimulate:
      km.pass_kind = kPassSimulate;
      km.Simulate(c.range);
      break;
    default:
      km.pass_kind = kPassConditional;
      KalmanConditionalSimulate(km, c.range);
      break;
  }
  // A system matrix that could not be formed at some entry leaves no valid value.
  if (c.spoiled) km.function_value = runtime::MissingValue();
}

// The gradient's points: x, then each parameter stepped by h (and on iteration 1 also by
// -h), all in one pass over the entries where the model allows it.
bool LaneDifferences(DlmContext& c, const std::vector<double>& x, bool first, std::vector<double>& values) {
  const std::int64_t n = c.record.n, per = first ? 2 : 1, lanes = 1 + per * n;
  thread_local std::vector<double> points;
  points.resize(static_cast<std::size_t>(lanes * n));
  for (std::int64_t l = 0; l < lanes; ++l) std::copy(x.begin(), x.end(), points.begin() + l * n);
  for (std::int64_t i = 0; i < n; ++i) {
    const double xi = x[static_cast<std::size_t>(i)], h = c.record.derivative_steps()[i];
    points[static_cast<std::size_t>((1 + i * per) * n + i)] = xi + h;
    if (first) points[static_cast<std::size_t>((2 + i * per) * n + i)] = xi - h;
  }
  values.resize(static_cast<std::size_t>(lanes));
  return DlmLaneValues(c, points.data(), lanes, values.data());
}

// Numerical derivatives: forward differences; on iteration 1 also the diagonal of the
// inverse Hessian from second differences, the step raised a hundredfold (up to three
// tries) where the second difference is zero. The first try's points come from one pass
// where the model allows it, the values bit for bit those of separate passes.
void NumericalDerivatives(DlmContext& c, std::int64_t iteration) {
  Optimizer& o = c.record;
  const std::int64_t n = o.n;
  double* H = o.inverse_hessian();
  if (iteration == 1) std::fill_n(H, o.PackedSize(), 0.0);
  std::vector<double> x(o.x(), o.x() + n);
  Optimizer::DerivativeSteps(o, x.data(), iteration == 1);
  thread_local std::vector<double> lane;
  const bool one_pass = LaneDifferences(c, x, iteration == 1, lane);
  const std::int64_t per = iteration == 1 ? 2 : 1;
  const double f0 = one_pass ? lane[0] : DLMFunctionValue(x.data(), &c);
  for (std::int64_t i = 0; i < n; ++i) {
    double h = o.derivative_steps()[i];
    const double xi = x[static_cast<std::size_t>(i)];
    const int tries = iteration == 1 ? 3 : 1;
    for (int k = 0; k < tries; ++k) {
      const bool from_lanes = one_pass && k == 0;
      x[static_cast<std::size_t>(i)] = xi + h;
      const double f1 = from_lanes ? lane[static_cast<std::size_t>(1 + i * per)] : DLMFunctionValue(x.data(), &c);
      o.g()[i] = Valid(f1) && Valid(f0) ? (f1 - f0) / h : 0.0;
      if (iteration != 1) break;
      x[static_cast<std::size_t>(i)] = xi - h;
      const double f2 = from_lanes ? lane[static_cast<std::size_t>(2 + i * per)] : DLMFunctionValue(x.data(), &c);
      const double second = Valid(f1) && Valid(f2) && Valid(f0) ? f1 - 2 * f0 + f2 : 0.0;
      if (second != 0.0 && std::isfinite(second)) {
        H[numerics::PackedIndex(i, i)] = std::fabs(h * h / second);
        break;
      }
      H[numerics::PackedIndex(i, i)] = 0.0;
      h *= 100.0;
    }
    x[static_cast<std::size_t>(i)] = xi;
  }
  estimation::ParmsetStore(c.binding, o.x());
}

void GradientCallback(Optimizer&, void* context) { NumericalDerivatives(*static_cast<DlmContext*>(context), 2); }

// Entry-indexed destination of one element per entry.
double* EntryIndexed(std::int64_t entry, void* data) { return static_cast<double*>(data) + entry; }

// The prediction errors of the one observable scaled by exp(mean log F / 2) / sqrt(F(t)),
// so that their sum of squares is the concentrated criterion up to a constant; entries
// without an error or a positive variance (and those not counted) contribute zero.
bool DLMScaledResiduals(const double* x, double* residuals, const estimation::ESample& sample, void* context) {
  auto& c = *static_cast<DlmContext*>(context);
  KalmanModel& km = c.km;
  const KalmanDestination vhat = km.VHAT, svhat = km.SVHAT;
  const double missing = runtime::MissingValue();
  for (std::int64_t t = sample.start; t <= sample.end; ++t) residuals[t] = missing;
  km.VHAT = {&EntryIndexed, residuals};
  km.SVHAT = {&EntryIndexed, c.gauss_variances.data()};
  const double f = DLMFunctionValue(x, &c);
  km.VHAT = vhat;
  km.SVHAT = svhat;
  if (!Valid(f)) return false;
  const double scale = std::exp(0.5 * km.mean_log_det);
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    double& e = residuals[t];
    const double v = c.gauss_variances[static_cast<std::size_t>(t)];
    if (t >= c.start + c.skip && Valid(e) && Valid(v) && v > 0) e *= scale / std::sqrt(v);
    else e = 0.0;
  }
  return true;
}

bool DLMResidualDerivatives(const double* x, double* derivative, std::int64_t i, const double* residuals,
                            const estimation::ESample& sample, void* context) {
  auto& c = *static_cast<DlmContext*>(context);
  std::vector<double> trial(x, x + c.record.n);
  trial[static_cast<std::size_t>(i)] += 1e-6;
  c.gauss_scratch.assign(static_cast<std::size_t>(sample.end + 1), 0.0);
  const bool ok = DLMScaledResiduals(trial.data(), c.gauss_scratch.data(), sample, context);
  estimation::ParmsetStore(c.binding, x);
  if (!ok) return false;
  for (std::int64_t t = sample.start; t <= sample.end; ++t)
    derivative[t] = (c.gauss_scratch[static_cast<std::size_t>(t)] - residuals[t]) * 1000000.0;
  return true;
}

// Every coefficient's derivative of the scaled residuals from one pass of the filter at all
// the stepped points, each as DLMResidualDerivatives forms it; false where the lanes cannot
// run or a stepped point has no value (the derivatives are then taken one at a time).
bool DLMResidualDerivativeSet(const double* x, double* const* derivatives, std::int64_t n, const double* residuals,
                              const estimation::ESample& sample, void* context) {
  auto& c = *static_cast<DlmContext*>(context);
  DlmLanes& s = c.lanes;
  const auto k = static_cast<std::size_t>(n), len = static_cast<std::size_t>(sample.end + 1);
  thread_local std::vector<double> points, values;
  thread_local std::vector<double*> errors, variances;
  points.resize(k * k);
  for (std::size_t i = 0; i < k; ++i) {
    std::copy_n(x, k, points.begin() + static_cast<std::ptrdiff_t>(i * k));
    points[i * k + i] += 1e-6;
  }
  const double missing = runtime::MissingValue();
  s.residuals.assign(k * len, 0.0);
  s.variances.assign(k * len, 0.0);
  errors.resize(k);
  variances.resize(k);
  for (std::size_t i = 0; i < k; ++i) {
    errors[i] = s.residuals.data() + i * len;
    variances[i] = s.variances.data() + i * len;
    std::fill(errors[i] + sample.start, errors[i] + sample.end + 1, missing);
  }
  values.resize(k);
  const DlmLaneOutputs outputs{errors.data(), variances.data()};
  if (!DlmLaneValues(c, points.data(), n, values.data(), &outputs)) return false;
  for (std::size_t i = 0; i < k; ++i)
    if (!Valid(values[i])) {
      c.record.function_calls -= n;
      estimation::ParmsetStore(c.binding, x);
      return false;
    }
  for (std::size_t i = 0; i < k; ++i) {
    const double scale = std::exp(0.5 * s.mean_log_dets[i]);
    double* e = errors[i];
    const double* v = variances[i];
    for (std::int64_t t = sample.start; t <= sample.end; ++t) {
      if (t >= c.start + c.skip && Valid(e[t]) && Valid(v[t]) && v[t] > 0) e[t] *= scale / std::sqrt(v[t]);
      else e[t] = 0.0;
      derivatives[i][t] = (e[t] - residuals[t]) * 1000000.0;
    }
  }
  // What the last of the separate passes leaves: its scaled residuals and variances.
  c.gauss_scratch.assign(errors[k - 1], errors[k - 1] + len);
  std::copy(variances[k - 1] + c.start, variances[k - 1] + c.end + 1, c.gauss_variances.begin() + c.start);
  estimation::ParmsetStore(c.binding, x);
  return true;
}

double GaussSumOfSquares(const double* x, void* context) {
  auto& c = *static_cast<DlmContext*>(context);
  estimation::GaussNewtonPart& gn = c.record.gn;
  if (!DLMScaledResiduals(x, gn.residuals, gn.sample, context)) return runtime::MissingValue();
  return estimation::SumOfSquaresValue(gn.residuals, gn.sample, nullptr);
}

// The inverse of the Hessian of minus the log likelihood at x by central second
// differences (steps 1e-3 relative); empty when a value is missing or the Hessian is not
// positive definite. The Gauss-Newton cross products leave out the curvature that the
// scaling of the residuals by the concentrated variance carries, so they cannot serve.
std::vector<double> CurvatureCovariance(DlmContext& c, const double* x) {
  const std::int64_t n = c.record.n;
  std::vector<double> point(x, x + n), h(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) h[static_cast<std::size_t>(i)] = 1e-3 * std::max(std::fabs(x[i]), 1e-2);
  auto at = [&](std::int64_t i, double si, std::int64_t j, double sj) {
    point[static_cast<std::size_t>(i)] += si * h[static_cast<std::size_t>(i)];
    point[static_cast<std::size_t>(j)] += sj * h[static_cast<std::size_t>(j)];
    const double f = DLMFunctionValue(point.data(), &c);
    std::copy(x, x + n, point.begin());
    return f;
  };
  const double f0 = DLMFunctionValue(point.data(), &c);
  std::vector<double> hessian(static_cast<std::size_t>(n * (n + 1) / 2));
  bool ok = Valid(f0);
  for (std::int64_t i = 0; i < n && ok; ++i)
    for (std::int64_t j = 0; j <= i && ok; ++j) {
      const double hi = h[static_cast<std::size_t>(i)], hj = h[static_cast<std::size_t>(j)];
      double v;
      if (i == j) {
        const double up = at(i, 1, i, 0), down = at(i, -1, i, 0);
        ok = Valid(up) && Valid(down);
        v = (up - 2 * f0 + down) / (hi * hi);
      } else {
        const double pp = at(i, 1, j, 1), pm = at(i, 1, j, -1), mp = at(i, -1, j, 1), mm = at(i, -1, j, -1);
        ok = Valid(pp) && Valid(pm) && Valid(mp) && Valid(mm);
        v = (pp - pm - mp + mm) / (4 * hi * hj);
      }
      hessian[static_cast<std::size_t>(numerics::PackedIndex(i, j))] = v;
    }
  DLMFunctionValue(x, &c);
  if (!ok || numerics::CholeskyFactor(hessian.data(), n, numerics::kCholeskyStrictInverse) != n) return {};
  return hessian;
}

void RunGauss(DlmContext& c, std::int64_t limit) {
  Optimizer& o = c.record;
  estimation::ESample s;
  s.start = c.start;
  s.end = c.end;
  language::ESample::AllocateMask(s);
  for (std::int64_t t = c.start; t <= c.end; ++t)
    if (c.mask[static_cast<std::size_t>(t)] == 0) s.Exclude(t);
  c.gauss_variances.assign(static_cast<std::size_t>(c.end + 1), 0.0);
  Optimizer::AllocateHillClimbing(o, o.n, false);
  Optimizer::SetSampleRange(o, o.n, s, true);
  o.gn.residual = &DLMScaledResiduals;
  o.gn.derivative = &DLMResidualDerivatives;
  o.gn.derivative_set = &DLMResidualDerivativeSet;
  o.gn.value = &estimation::SumOfSquaresValue;
  o.gn.cross_products = &estimation::LeastSquaresCrossProducts;
  o.gn.extra = &c;
  o.line_function = &GaussSumOfSquares;
  o.settings.iterations = limit;
  if (c.binding.m > 0) {
    // Under constraints: BFGS with inequalities from the Gauss-Newton cross products; the
    // report projects (J'J)^-1 at the estimates onto the active constraints.
    estimation::RunConstrainedGaussNewton(o, c.binding, &c, 1, limit, o.trace != 0);
    double value = 0;
    Optimizer::EvaluateWithDerivatives(value, o, &c);
  } else {
    int result = 0;
    Optimizer::RunGaussNewton(result, o, &c);
  }
  // (J'J)^-1 times the residual variance is the inverse Hessian of minus the concentrated
  // log likelihood, N/2 log(e'e).
  const double ssr = GaussSumOfSquares(o.x(), &c);
  const auto terms = static_cast<double>(c.km.counted_components);
  c.gauss_scale = Valid(ssr) && terms > 0 ? ssr / terms : runtime::MissingValue();
  c.gauss_covariance.clear();
  if (c.binding.m == 0 && o.iteration > 0) c.gauss_covariance = CurvatureCovariance(c, o.x());
}

void Estimate(DlmContext& c) {
  double scratch = 0;
  if (!c.est.empty()) EvaluateOptionScalar(c.est, c.start, &scratch);
}

void RunBfgs(DlmContext& c, std::int64_t limit) {
  Optimizer& o = c.record;
  const std::int64_t n = o.n;
  const bool constrained = c.binding.m > 0;
  o.method = static_cast<std::int32_t>(constrained ? OptimizerMethod::kBfgsInequalities : OptimizerMethod::kBfgs);
  Optimizer::AllocateHillClimbing(o, n, false);
  o.status = 0;
  o.subiteration_count = 0;
  double value = DLMFunctionValue(o.x(), &c);
  for (std::int64_t k = 1; k <= limit; ++k) {
    std::copy_n(o.x(), n, o.x0());
    std::copy_n(o.x(), n, o.new_coefficients());
    if (k > 1 && !c.est.empty()) {
      Estimate(c);
      value = DLMFunctionValue(o.x(), &c);
    }
    NumericalDerivatives(c, k);
    if (k > 1) {
      if (constrained) estimation::ConstrainedBFGSUpdate(o, c.binding);
      else Optimizer::BFGSUpdate(o);
    }
    const double old_value = value;
    std::copy_n(o.x(), n, o.old_coefficients());
    std::copy_n(o.g(), n, o.old_gradient());
    o.iteration = k;
    if (constrained) estimation::ConstrainedStep(value, &DLMFunctionValue, o, c.binding, &c);
    else Optimizer::HillClimbStep(value, &DLMFunctionValue, o, &c);
    std::copy_n(o.x(), n, o.new_coefficients());
    estimation::ParmsetStore(c.binding, o.x());
    if (o.trace) {
      if (constrained) estimation::ConstrainedIterationReport(c.binding, o);
      else Optimizer::PrintIteration(o, old_value, value);
    }
    if (o.status != 0) break;
  }
}

// One phase: the first evaluation (errors 1701 and 1702, warnings 1701 and 1705), then
// the method's iterations.
void RunPhase(DlmContext& c, std::int32_t method, std::int64_t limit, double t0) {
  Optimizer& o = c.record;
  const double first = DLMFunctionValue(o.n > 0 ? o.x() : nullptr, &c);
  if (Valid(first)) c.evaluated_ok = true;
  if (c.has_y && !Valid(first) && !c.evaluated_ok) {
    if (method == kSolve) runtime::ReportWarning(kErrSingularStart);
    else if (c.km.failure == 2) runtime::ReportError(kErrSingularStart);
    else runtime::ReportError(kErrMissingStart);
  }
  if (c.has_y && c.km.diffuse_rank > 0 && c.type != kDlmControl) runtime::ReportWarning(kWarnUnresolvedDiffuse);
  o.settings.iterations = limit;
  o.status = 0;
  o.iteration = 0;
  o.method = method;
  if (method == kSolve || o.n == 0) return;
  c.reject_constraints = estimation::RejectsActiveConstraints(method) && c.binding.m > 0;
  switch (static_cast<OptimizerMethod>(method)) {
    case OptimizerMethod::kBfgs: RunBfgs(c, limit); break;
    case OptimizerMethod::kGaussNewton: RunGauss(c, limit); break;
    case OptimizerMethod::kConjugateGradient:
      Optimizer::AllocateHillClimbing(o, o.n, false);
      o.line_function = &DLMFunctionValue;
      o.gradient = &GradientCallback;
      Optimizer::ConjugateGradient(o, &c);
      break;
    default: estimation::RunDerivativeFree(method, o, &DLMFunctionValue, &c, t0); break;
  }
  c.reject_constraints = false;
  estimation::ParmsetStore(c.binding, o.x());
}

void Report(DlmContext& c, std::int32_t method, double function_value) {
  Optimizer& o = c.record;
  const std::int64_t k = c.binding.n;
  const bool has_cov = (method == 1 || method == kGauss) && o.iteration > 0 && k > 0;
  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  r.regressor_count = k;
  estimation::RegressionResults::Allocate(r, 0);
  if (k > 0) std::memset(r.labels, 0, static_cast<std::size_t>(k) * estimation::kLabelSize);
  for (std::int64_t i = 0; i < k; ++i)
    std::snprintf(r.labels + i * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize, "%s",
                  c.binding.parameters[static_cast<std::size_t>(i)].label);
  std::copy_n(o.x(), k, r.coefficients);
  std::fill_n(r.covariance, k * (k + 1) / 2, 0.0);
  if (has_cov) {
    if (c.binding.m > 0) estimation::ProjectInverseHessian(r.covariance, c.binding, o);
    else std::copy_n(o.inverse_hessian(), o.PackedSize(), r.covariance);
    if (method == kGauss && !c.gauss_covariance.empty())
      std::copy(c.gauss_covariance.begin(), c.gauss_covariance.end(), r.covariance);
    else if (method == kGauss)
      for (std::int64_t i = 0; i < o.PackedSize(); ++i) r.covariance[i] *= c.gauss_scale;
  }
  r.covariance_switch = has_cov ? 1 : 0;
  r.covariance_mode = 2;
  r.state = has_cov ? 0x43 : 0x03;
  r.function_value = function_value;
  r.log_likelihood = function_value;
  r.sample.start = c.start + c.skip;
  r.sample.end = c.end;
  r.FreeParameters() = k + (c.km.variance_mode != kVarianceKnown ? 1 : 0);
  const bool print = estimation::OptionSwitch(kPri);
  const std::string method_name(Optimizer::MethodName(o));
  estimation::REGOUT report(print);
  report.Header(r, estimation::OptionText(kTit), "DLM", method_name.c_str());
  report.Convergence(o);
  report.AddDateRange(c.start + c.skip, c.end);
  report.AddCount("Usable Observations", c.end - (c.start + c.skip) + 1);
  report.AddCount("Rank of Observables", c.km.counted_components);
  report.AddStatistic(c.type == kDlmControl ? "Function Value" : "Log Likelihood", function_value,
                      estimation::kPictureLogLikelihood);
  if (c.km.variance_mode == kVarianceConcentrated)
    report.AddStatistic("Concentrated Variance", c.km.variance_estimate, estimation::kPictureLogLikelihood);
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.count = k;
  table.mode = 2;
  table.show_errors = has_cov;
  report.CoefficientTable(table);
  report.Output();
  const bool vcv = estimation::OptionSwitch(kVcv);
  if (vcv && has_cov) estimation::ShowRegressionCovariance(r);
  estimation::PublishRegression(r, vcv,
                                estimation::kPublishCoefficients | estimation::kPublishStdErrors |
                                    estimation::kPublishSaveLast);
  language::SetReservedScalar("%NREG", k);
  estimation::PublishConvergence(o);
  if (c.binding.m > 0) language::SetReservedArray("%LAGRANGE", c.binding.m, 1, c.binding.lagrange.data());
}

}  // namespace

double DLMFunctionValue(const double* x, void* context) {
  auto& c = *static_cast<DlmContext*>(context);
  // The pass as a single lane where the model allows it: its fixed formulas evaluated once
  // and its plain variables read where they are stored, the value the same.
  double value = 0;
  if (x != nullptr && DlmLaneValues(c, x, 1, &value)) return value;
  ++c.record.function_calls;
  runtime::PushTemp(0);
  if (x != nullptr && c.binding.n > 0) estimation::ParmsetStore(c.binding, x);
  const double missing = runtime::MissingValue();
  double v = 0;
  double result = missing;
  bool rejected = false;
  if (!c.onl.empty() && (!EvaluateOptionScalar(c.onl, c.start, &v) || !Valid(v) || v == 0)) rejected = true;
  if (!rejected && !c.sta.empty()) EvaluateOptionScalar(c.sta, c.start, &v);
  if (!rejected && !c.rej.empty() && EvaluateOptionScalar(c.rej, c.start, &v) && Valid(v) && v != 0) rejected = true;
  if (!rejected && c.reject_constraints && estimation::ParmsetAnyActive(c.binding)) rejected = true;
  if (!rejected) {
    RunPass(c);
    if (Valid(c.km.function_value)) result = -c.km.function_value;
  } else {
    c.km.function_value = missing;
  }
  runtime::MemPopTemp();
  return result;
}

void RunDlmEstimation(DlmContext& c) {
  const bool simulation = c.type == kDlmSimulate || c.type == kDlmConditional;
  const bool method_given = estimation::OptionSet(kMet) && estimation::OptionInteger(kMet) >= 1 &&
                            estimation::OptionInteger(kMet) != 8;
  const bool estimating = method_given && !simulation;
  std::int64_t piters = estimation::OptionSet(kPit) ? estimation::OptionInteger(kPit) : 0;
  std::int32_t method = method_given ? kMethodCodes[std::clamp<std::int64_t>(estimation::OptionInteger(kMet), 1, 8) - 1] : kSolve;
  std::int32_t pmethod =
      kMethodCodes[std::clamp<std::int64_t>(estimation::OptionSet(kPme) ? estimation::OptionInteger(kPme) : 2, 1, 7) - 1];
  if (simulation) {
    method = kSolve;
    piters = 0;
  }
  // Without estimation nothing is bound: the formulas use the parameters as they stand.
  if (!estimating) piters = 0;
  // Gauss-Newton serves one observable only; with more the estimation is by BFGS.
  if (method == kGauss && c.km.p > 1) method = 1;
  if (pmethod == kGauss && c.km.p > 1) pmethod = 1;
  Optimizer& o = c.record;
  if (estimating) {
    auto* parmset = estimation::OptionObject<language::PARMSET>(kPar);
    estimation::ParmsetBind(parmset != nullptr ? parmset : language::DefaultParmset(), c.binding);
  }

  Optimizer::Init(o, c.binding.n, false);
  o.trace = estimation::OptionSwitch(kTra) ? 1 : 0;
  o.maximize = c.type == kDlmControl ? 0 : 1;  // traces show the log likelihood, not its negative
  o.settings.subiterations = static_cast<std::int32_t>(estimation::OptionInteger(kSub));
  if (estimation::OptionSet(kCvc) && Valid(estimation::OptionReal(kCvc))) o.settings.criterion = estimation::OptionReal(kCvc);
  if (c.binding.n > 0) std::copy(c.binding.start.begin(), c.binding.start.end(), o.x());
  const double t0 = estimation::OptionSet(kT0) ? estimation::OptionReal(kT0) : 0.0;
  if (estimating) Estimate(c);
  c.AttachOutputs(false);
  c.final_pass = !estimating;
  if (!estimating) c.AttachOutputs(true);
  if (piters > 0) RunPhase(c, pmethod, piters, t0);
  RunPhase(c, method, estimation::OptionInteger(kIte), t0);
  double function_value = c.km.function_value;
  if (estimating) {
    // The final pass at the estimates, with the outputs (and with SMOOTH the smoother).
    c.final_pass = true;
    c.AttachOutputs(true);
    const double f = DLMFunctionValue(o.n > 0 ? o.x() : nullptr, &c);
    function_value = Valid(f) ? -f : runtime::MissingValue();
    Report(c, method, function_value);
  }
}

}  // namespace quob::timeseries
