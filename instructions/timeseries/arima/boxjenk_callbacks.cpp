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
  run.lanes_ready = false;
  if (m.gls) return GLSResiduals(m, x);
  if (m.ml) return InnovationResiduals(m, x);
  return ConditionalResiduals(m, x);
}

// The derivative series of every coefficient at x in one pass of the companion filter's
// lanes, where the exact likelihood would take that filter coefficient by coefficient: each
// lane is set up as Evaluate sets up its trial vector, in the same order, so the model is
// left as the last of the separate evaluations would leave it, and the series are the same
// bit for bit. False (nothing kept) where the filter is another or a lane fails: the
// derivatives are then made one by one.
bool DerivativeLanes(BoxJenkRun& run, const double* x, const double* residuals, const estimation::ESample& sample) {
  ArimaModel& m = run.model;
  estimation::GaussNewtonPart& gn = run.record.gn;
  const std::int64_t n = run.record.n;
  if (!m.ml || m.gls || m.mask != nullptr || m.has_missing || m.engine_filter || m.differencing_in_model || m.r <= 0 ||
      n < 2 || static_cast<std::int64_t>(gn.derivatives.size()) < n || sample.start != m.start || sample.end != m.end)
    return false;
  run.lanes.resize(static_cast<std::size_t>(n));
  std::vector<double> trial(x, x + n);
  for (std::int64_t i = 0; i < n; ++i) {
    trial[static_cast<std::size_t>(i)] += kStep;
    SetTrialCoefficients(m, trial.data());
    trial[static_cast<std::size_t>(i)] = x[i];
    if (!FilterInputDenominators(m) || !ArmaStateSpace(m)) return false;
    NoiseSeries(m, m.start, true);
    PrepareLane(m, run.lanes[static_cast<std::size_t>(i)], gn.derivatives[static_cast<std::size_t>(i)]);
  }
  if (!CompanionLanes(m, run.lanes)) return false;
  KalmanModel& k = m.kalman;
  for (std::int64_t i = 0; i < n; ++i) {
    const ArimaLane& lane = run.lanes[static_cast<std::size_t>(i)];
    k.ssr = lane.ssr;
    k.logdet_sum = lane.logdet;
    k.counted_components = lane.count;
    k.constant = -static_cast<double>(lane.count) * 0.9189385332046728;
    k.free_states = 0;
    k.FinishLikelihood(m.final_mode && !m.fixed_variance ? kVarianceConcentrated : kVarianceKnown);
    if (!runtime::IsValidValue(k.function_value)) return false;
  }
  // The model's figures are the last lane's; each lane's series scaled and differenced.
  m.mean_log_det = k.mean_log_det;
  m.log_likelihood = k.function_value;
  m.innovation_ssr = k.ssr;
  m.likelihood_count = k.counted_components;
  for (std::int64_t i = 0; i < n; ++i) {
    const ArimaLane& lane = run.lanes[static_cast<std::size_t>(i)];
    double* d = lane.out;
    double mean_log_det = 0.0;
    {
      const double nn = static_cast<double>(lane.count);
      mean_log_det = nn > 0 ? lane.logdet / nn : 0.0;
    }
    double g = std::exp(0.5 * mean_log_det);
    if (m.final_mode) g = m.fixed_variance ? std::sqrt(m.variance) : 1.0;
    const bool scaled = g != 1.0, last = i == n - 1;
    for (std::int64_t t = m.start; t <= m.end; ++t) {
      double e = d[t];
      if (scaled && runtime::IsValidValue(e)) e *= g;
      if (last) m.e[t] = e;
      d[t] = (e - residuals[t]) / kStep;
    }
  }
  run.lane_point.assign(x, x + n);
  run.lane_residuals = residuals;
  run.lanes_ready = true;
  return true;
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

// J'J (packed, refused on overflow) and J'e over the entries entry(0..count-1): each pass
// forms up to four elements side by side, each its own sum in entry order (J'e in long
// double).
template <typename Entry>
void JacobianProducts(double* h, double* g, const estimation::GaussNewtonPart& gn, const double* residuals,
                      std::int64_t n, Entry entry, std::int64_t count) {
  double largest = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double* di = gn.derivatives[static_cast<std::size_t>(i)];
    for (std::int64_t p = 0; p < count; ++p) {
      const std::int64_t t = entry(p);
      if (std::isfinite(di[t]) && std::fabs(di[t]) > largest) largest = std::fabs(di[t]);
    }
    for (std::int64_t j = 0; j <= i; j += 4) {
      const std::int64_t width = std::min<std::int64_t>(4, i + 1 - j);
      const double* d0 = gn.derivatives[static_cast<std::size_t>(j)];
      const double* d1 = width > 1 ? gn.derivatives[static_cast<std::size_t>(j + 1)] : d0;
      const double* d2 = width > 2 ? gn.derivatives[static_cast<std::size_t>(j + 2)] : d0;
      const double* d3 = width > 3 ? gn.derivatives[static_cast<std::size_t>(j + 3)] : d0;
      double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
      for (std::int64_t p = 0; p < count; ++p) {
        const std::int64_t t = entry(p);
        const double v = 1.0 * di[t];
        s0 += v * d0[t];
        s1 += v * d1[t];
        s2 += v * d2[t];
        s3 += v * d3[t];
      }
      const double sums[4] = {s0, s1, s2, s3};
      for (std::int64_t w = 0; w < width; ++w) h[numerics::PackedIndex(i, j + w)] = sums[w];
    }
  }
  estimation::RefuseOverflow(h, n * (n + 1) / 2, largest);
  for (std::int64_t i = 0; i < n; i += 4) {
    const std::int64_t width = std::min<std::int64_t>(4, n - i);
    const double* d0 = gn.derivatives[static_cast<std::size_t>(i)];
    const double* d1 = width > 1 ? gn.derivatives[static_cast<std::size_t>(i + 1)] : d0;
    const double* d2 = width > 2 ? gn.derivatives[static_cast<std::size_t>(i + 2)] : d0;
    const double* d3 = width > 3 ? gn.derivatives[static_cast<std::size_t>(i + 3)] : d0;
    long double s0 = 0.0L, s1 = 0.0L, s2 = 0.0L, s3 = 0.0L;
    for (std::int64_t p = 0; p < count; ++p) {
      const std::int64_t t = entry(p);
      const long double e = static_cast<long double>(1.0) * residuals[t];
      s0 += e * d0[t];
      s1 += e * d1[t];
      s2 += e * d2[t];
      s3 += e * d3[t];
    }
    const long double sums[4] = {s0, s1, s2, s3};
    for (std::int64_t w = 0; w < width; ++w) g[i + w] = static_cast<double>(0.0 + sums[w]);
  }
}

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
  const bool whole = static_cast<std::int64_t>(entries.size()) == sample.end - sample.start + 1;
  if (whole) JacobianProducts(h, g, gn, residuals, n, [first = sample.start](std::int64_t p) { return first + p; },
                              static_cast<std::int64_t>(entries.size()));
  else JacobianProducts(h, g, gn, residuals, n, [&entries](std::int64_t p) { return entries[static_cast<std::size_t>(p)]; },
                        static_cast<std::int64_t>(entries.size()));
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
  if (i == 0 && !run.record.gn.derivatives.empty() && derivative == run.record.gn.derivatives.front())
    DerivativeLanes(run, x, residuals, sample);
  // The series of the lanes' pass where it was made at this point for these residuals.
  if (run.lanes_ready && i < run.record.n && residuals == run.lane_residuals &&
      derivative == run.record.gn.derivatives[static_cast<std::size_t>(i)] &&
      std::equal(x, x + run.record.n, run.lane_point.begin()))
    return true;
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
