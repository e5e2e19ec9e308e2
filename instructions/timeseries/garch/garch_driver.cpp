// The GARCH estimation driver: numerical (or exact analytic) derivatives of each entry's
// log likelihood, kept for the BHHH matrix, the robust covariance and DER; the optimiser
// passes; the covariance of the estimates.
#include "instructions/timeseries/garch/garch_driver.h"

#include <algorithm>
#include <cmath>

#include "estimation/optimise/constrained_step.h"
#include "estimation/optimise/derivative_free.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using estimation::Optimizer;
using estimation::OptimizerMethod;

double ObjectiveCallback(const double* x, void* context) {
  auto& run = *static_cast<GarchRun*>(context);
  return GarchObjective(run, x, nullptr);
}

void GradientCallback(Optimizer&, void* context) { GarchDerivatives(*static_cast<GarchRun*>(context), false, false, false); }

void RunHillClimbing(GarchRun& run, std::int32_t method, std::int64_t limit, bool trace) {
  Optimizer& o = run.record;
  const std::int64_t n = o.n;
  const bool constrained = run.binding.m > 0;
  const bool bhhh = method == static_cast<std::int32_t>(OptimizerMethod::kBhhh) && !constrained;
  o.method = constrained ? static_cast<std::int32_t>(OptimizerMethod::kBfgsInequalities) : method;
  Optimizer::AllocateHillClimbing(o, n, false);
  o.status = 0;
  o.subiteration_count = 0;
  double value = GarchObjective(run, o.x(), nullptr);
  for (std::int64_t j = 1; j <= limit; ++j) {
    std::copy_n(o.x(), n, o.x0());
    GarchDerivatives(run, j == 1, bhhh, false);
    if (j > 1 && !bhhh) {
      if (constrained) estimation::ConstrainedBFGSUpdate(o, run.binding);
      else Optimizer::BFGSUpdate(o);
    }
    estimation::HillClimbIteration(value, &ObjectiveCallback, o, run.binding, &run, j, constrained, trace);
    if (o.status != 0) break;
  }
}

// Sum over the entries in the likelihood of d(t) d(t)' (packed).
std::vector<double> OuterProducts(GarchRun& run) {
  const std::int64_t K = run.k;
  std::vector<double> w(static_cast<std::size_t>(K * (K + 1) / 2), 0.0), row(static_cast<std::size_t>(K));
  for (std::int64_t t = run.model->Skipped(); t < run.model->Length(); ++t) {
    for (std::int64_t i = 0; i < K; ++i) row[static_cast<std::size_t>(i)] = run.Derivative(i)[t];
    numerics::AddScaledOuterProduct(w.data(), row.data(), K, 1.0);
  }
  return w;
}

}  // namespace

double GarchObjective(GarchRun& run, const double* x, double* out) {
  if (run.binding.n > 0) estimation::ParmsetStore(run.binding, x);
  ++run.record.function_calls;
  return run.model->MinusLogLikelihood(x, out);
}

// W is the BHHH inverse, the inverted diagonal start of the first BFGS iteration or HES,
// when asked; g the gradient of minus the log likelihood.
void GarchDerivatives(GarchRun& run, bool first, bool bhhh, bool initial_steps) {
  Optimizer& o = run.record;
  GarchLikelihood& m = *run.model;
  const std::int64_t n = o.n, len = m.Length(), skipped = m.Skipped();
  const std::int32_t order = o.settings.derivative_order;
  double* W = o.hill.empty() ? nullptr : o.inverse_hessian();
  std::vector<double> x(o.x(), o.x() + n);
  Optimizer::DerivativeSteps(o, x.data(), initial_steps || first);
  const bool from_hes = first && !bhhh && !run.hessian.empty() && W != nullptr;
  const bool diagonal = first && !bhhh && !from_hes && W != nullptr;
  if (from_hes)
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = 0; j <= i; ++j) W[numerics::PackedIndex(i, j)] = run.hessian[static_cast<std::size_t>(i + j * n)];
  if ((bhhh || diagonal) && W != nullptr) std::fill_n(W, o.PackedSize(), 0.0);
  std::fill_n(o.g(), n, 0.0);
  const auto L = static_cast<std::size_t>(len);
  for (auto* v : {&run.base, &run.plus, &run.minus, &run.plus2, &run.minus2}) v->assign(L, runtime::MissingValue());
  if (run.analytic) {
    ++o.function_calls;
    if (!m.AnalyticScores(x.data(), run.derivatives.data(), run.base.data()))
      std::fill(run.derivatives.begin(), run.derivatives.end(), 0.0);
  } else {
    GarchObjective(run, x.data(), run.base.data());
  }
  for (std::int64_t i = 0; i < n; ++i) {
    double* column = run.Derivative(i);
    if (!run.analytic) {
      const double h = o.derivative_steps()[i];
      const double xi = x[static_cast<std::size_t>(i)];
      x[static_cast<std::size_t>(i)] = xi + h;
      GarchObjective(run, x.data(), run.plus.data());
      if (order >= 2) {
        x[static_cast<std::size_t>(i)] = xi - h;
        GarchObjective(run, x.data(), run.minus.data());
      }
      if (order == 3) {
        x[static_cast<std::size_t>(i)] = xi + 2 * h;
        GarchObjective(run, x.data(), run.plus2.data());
        x[static_cast<std::size_t>(i)] = xi - 2 * h;
        GarchObjective(run, x.data(), run.minus2.data());
      }
      x[static_cast<std::size_t>(i)] = xi;
      for (std::size_t t = 0; t < L; ++t) {
        double d;
        if (order == 2) d = (run.plus[t] - run.minus[t]) / (2 * h);
        else if (order == 3) d = (8 * run.plus[t] - run.plus2[t] - 8 * run.minus[t] + run.minus2[t]) / (12 * h);
        else d = (run.plus[t] - run.base[t]) / h;
        if (!runtime::IsValidValue(d) || !std::isfinite(d)) d = 0;
        column[t] = d;
      }
    }
    double gi = 0, wii = 0;
    for (std::size_t t = 0; t < L; ++t) {
      // Entries left out of the likelihood are left out of its gradient.
      if (static_cast<std::int64_t>(t) >= skipped) gi -= column[t];
      wii += column[t] * column[t];
    }
    o.g()[i] = gi;
    if (diagonal) W[numerics::PackedIndex(i, i)] = wii;
  }
  if (run.binding.n > 0) estimation::ParmsetStore(run.binding, o.x());
  if (bhhh && W != nullptr) {
    const std::vector<double> w = OuterProducts(run);
    std::copy(w.begin(), w.end(), W);
  }
  if ((bhhh || diagonal) && W != nullptr) numerics::CholeskyFactor(W, n, numerics::kCholeskyInverse);
}

void GarchRunPass(GarchRun& run, std::int32_t method, std::int64_t limit, double t0, bool trace) {
  Optimizer& o = run.record;
  o.settings.iterations = limit;
  o.status = 0;
  o.iteration = 0;
  switch (static_cast<OptimizerMethod>(method)) {
    case OptimizerMethod::kBfgs: case OptimizerMethod::kBhhh: RunHillClimbing(run, method, limit, trace); break;
    case OptimizerMethod::kConjugateGradient:
      o.method = method;
      Optimizer::AllocateHillClimbing(o, o.n, false);
      o.line_function = &ObjectiveCallback;
      o.gradient = &GradientCallback;
      Optimizer::ConjugateGradient(o, &run);
      break;
    case OptimizerMethod::kEvaluateOnly: o.method = method; break;
    default:
      if (limit > 0) estimation::RunDerivativeFree(method, o, &ObjectiveCallback, &run, t0);
      else o.method = method;
      break;
  }
  if (run.binding.n > 0) estimation::ParmsetStore(run.binding, o.x());
}

std::vector<double> GarchCovariance(GarchRun& run, bool robust, const std::vector<double>& windowed) {
  Optimizer& o = run.record;
  const std::int64_t K = run.k;
  std::vector<double> covariance;
  if (o.method == static_cast<std::int32_t>(OptimizerMethod::kBhhh)) {
    covariance = OuterProducts(run);
    numerics::CholeskyFactor(covariance.data(), K, numerics::kCholeskyInverse);
  } else {
    covariance.assign(static_cast<std::size_t>(o.PackedSize()), 0.0);
    if (run.binding.m > 0) estimation::ProjectInverseHessian(covariance.data(), run.binding, o);
    else std::copy_n(o.inverse_hessian(), o.PackedSize(), covariance.data());
  }
  if (robust) {
    // Sandwich W (sum of d d') W with the scores of the entries in the likelihood.
    const std::vector<double> middle = windowed.empty() ? OuterProducts(run) : windowed, bread = covariance;
    numerics::MultiplySymSandwich(middle.data(), bread.data(), covariance.data(), K);
  }
  if (run.integrated_groups.empty()) return covariance;
  // Integrated variances: each group's first coefficient is one minus the sum of the
  // others, so V becomes T V T' with that row of T holding -1 at the others.
  const auto at = [&](std::int64_t i, std::int64_t j) { return covariance[numerics::PackedIndex(std::max(i, j), std::min(i, j))]; };
  std::vector<double> tm(static_cast<std::size_t>(K * K), 0.0), tv(static_cast<std::size_t>(K * K), 0.0);
  for (std::int64_t i = 0; i < K; ++i) tm[static_cast<std::size_t>(i * K + i)] = 1;
  for (const auto& group : run.integrated_groups) {
    const std::int64_t last = group.front();
    tm[static_cast<std::size_t>(last * K + last)] = 0;
    for (std::size_t g = 1; g < group.size(); ++g) tm[static_cast<std::size_t>(last * K + group[g])] = -1;
  }
  for (std::int64_t i = 0; i < K; ++i)
    for (std::int64_t b = 0; b < K; ++b) {
      double s = 0;
      for (std::int64_t a = 0; a < K; ++a) s += tm[static_cast<std::size_t>(i * K + a)] * at(a, b);
      tv[static_cast<std::size_t>(i * K + b)] = s;
    }
  for (std::int64_t i = 0; i < K; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      double s = 0;
      for (std::int64_t b = 0; b < K; ++b) s += tv[static_cast<std::size_t>(i * K + b)] * tm[static_cast<std::size_t>(j * K + b)];
      covariance[numerics::PackedIndex(i, j)] = s;
    }
  return covariance;
}

}  // namespace quob::timeseries
