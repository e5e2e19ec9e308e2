// The GARCH estimation driver: numerical (or exact analytic) derivatives of each entry's
// log likelihood, kept for the BHHH matrix, the robust covariance and DER; the optimiser
// passes; the covariance of the estimates.
#include "instructions/timeseries/garch/garch_driver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

double FiniteOrZero(double d) { return std::isfinite(d) ? d : 0.0; }

// Derivative i from the per-entry values of the formula's points (a value that is missing
// or infinite gives 0).
void DifferenceColumn(GarchRun& run, std::int64_t i, std::int32_t order, const double* base, const double* plus,
                      const double* minus, const double* plus2, const double* minus2) {
  double* column = run.Derivative(i);
  const double h = run.record.derivative_steps()[i];
  const std::int64_t len = run.model->Length();
  // Every value a missing value's pattern takes is also not finite: the one test covers both.
  if (order == 2) {
    for (std::int64_t t = 0; t < len; ++t) column[t] = FiniteOrZero((plus[t] - minus[t]) / (2 * h));
  } else if (order == 3) {
    for (std::int64_t t = 0; t < len; ++t)
      column[t] = FiniteOrZero((8 * plus[t] - plus2[t] - 8 * minus[t] + minus2[t]) / (12 * h));
  } else {
    for (std::int64_t t = 0; t < len; ++t) column[t] = FiniteOrZero((plus[t] - base[t]) / h);
  }
}

// The points of the difference formula of parameter i, in the order of its passes.
int FormulaPoints(std::int32_t order) { return order == 3 ? 4 : (order == 2 ? 2 : 1); }
double FormulaPoint(double xi, double h, int r) {
  switch (r) {
    case 0: return xi + h;
    case 1: return xi - h;
    case 2: return xi + 2 * h;
    default: return xi - 2 * h;
  }
}

// The numerical derivatives by one pass of the likelihood per point: the base, then each
// parameter's points (each point's entries into the array of its place in the formula, so
// that an evaluation that stops early leaves the previous parameter's values behind).
void SeparateDifferences(GarchRun& run, std::vector<double>& x, std::int32_t order) {
  const std::int64_t n = run.record.n;
  const auto L = static_cast<std::size_t>(run.model->Length());
  std::vector<double>* arrays[] = {&run.plus, &run.minus, &run.plus2, &run.minus2};
  run.base.assign(L, runtime::MissingValue());
  for (auto* v : arrays) v->assign(L, runtime::MissingValue());
  GarchObjective(run, x.data(), run.base.data());
  for (std::int64_t i = 0; i < n; ++i) {
    const double h = run.record.derivative_steps()[i];
    const double xi = x[static_cast<std::size_t>(i)];
    for (int r = 0; r < FormulaPoints(order); ++r) {
      x[static_cast<std::size_t>(i)] = FormulaPoint(xi, h, r);
      GarchObjective(run, x.data(), arrays[r]->data());
    }
    x[static_cast<std::size_t>(i)] = xi;
    DifferenceColumn(run, i, order, run.base.data(), run.plus.data(), run.minus.data(), run.plus2.data(),
                     run.minus2.data());
  }
}

// The same derivatives from every point's likelihood in one pass over the data (the model's
// lanes), where the model runs its vectors side by side; false, with nothing done, elsewhere.
// What a separate pass would have left of an earlier point in its array is copied to the
// entries a point that stopped early did not reach.
bool OnePassDifferences(GarchRun& run, const std::vector<double>& x, std::int32_t order) {
  Optimizer& o = run.record;
  const std::int64_t n = o.n, len = run.model->Length();
  const int per = FormulaPoints(order);
  const std::int64_t lanes = 1 + per * n;
  std::vector<double>& points = run.lane_points;
  points.resize(static_cast<std::size_t>(lanes * n));
  for (std::int64_t l = 0; l < lanes; ++l) std::copy(x.begin(), x.end(), points.begin() + l * n);
  for (std::int64_t i = 0; i < n; ++i)
    for (int r = 0; r < per; ++r)
      points[static_cast<std::size_t>((1 + i * per + r) * n + i)] = FormulaPoint(x[static_cast<std::size_t>(i)], o.derivative_steps()[i], r);
  if (order != 2 && order != 3) {
    // Forward differences formed as the pass goes, where every lane runs through; from the
    // values kept of the last pass at x (the point need not run again), else from lane 0.
    std::vector<double*> columns(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) columns[static_cast<std::size_t>(i)] = run.Derivative(i);
    const bool kept = run.kept && n > 0 && run.kept_point.size() == x.size() &&
                      std::memcmp(run.kept_point.data(), x.data(), x.size() * sizeof(double)) == 0 &&
                      run.kept_values.size() == static_cast<std::size_t>(len);
    // (Where the perturbed points cannot take them with the kept values, they cannot with
    // lane 0 either.)
    const bool taken =
        kept ? run.model->ForwardDifferenceColumns(points.data() + n, n, lanes - 1, o.derivative_steps(), columns.data(),
                                                   run.kept_values.data())
             : run.model->ForwardDifferenceColumns(points.data(), n, lanes, o.derivative_steps(), columns.data(), nullptr);
    if (taken) {
      o.function_calls += lanes;
      return true;
    }
  }
  std::vector<double>& values = run.lane_values;
  values.resize(static_cast<std::size_t>(lanes * len));
  std::vector<double*> outs(static_cast<std::size_t>(lanes));
  for (std::int64_t l = 0; l < lanes; ++l) outs[static_cast<std::size_t>(l)] = values.data() + l * len;
  std::vector<double> sums(static_cast<std::size_t>(lanes));
  std::vector<std::int64_t> written(static_cast<std::size_t>(lanes));
  if (!run.model->MinusLogLikelihoods(points.data(), n, lanes, outs.data(), sums.data(), written.data())) return false;
  o.function_calls += lanes;
  const double missing = runtime::MissingValue();
  for (std::int64_t l = 0; l < lanes; ++l) {
    // The lane of the same array before this one: the previous parameter's point in it.
    const std::int64_t before = l == 0 ? -1 : l - per;
    double* out = outs[static_cast<std::size_t>(l)];
    const std::int64_t from = written[static_cast<std::size_t>(l)];
    if (before < 1) std::fill(out + from, out + len, missing);
    else std::copy(outs[static_cast<std::size_t>(before)] + from, outs[static_cast<std::size_t>(before)] + len, out + from);
  }
  for (std::int64_t i = 0; i < n; ++i) {
    const auto at = [&](int r) { return outs[static_cast<std::size_t>(1 + i * per + std::min(r, per - 1))]; };
    DifferenceColumn(run, i, order, outs[0], at(0), at(1), at(2), at(3));
  }
  return true;
}

// g[i] = minus the sum of derivative column i over entries [from, to), in entry order; up to
// eight columns side by side (their chains of additions overlap), each sum as its own loop
// would form it.
template <int W>
void SideBySideSums(const double* const* columns, std::int64_t from, std::int64_t to, double* g) {
  double sum[W];
  for (int w = 0; w < W; ++w) sum[w] = 0;
  for (std::int64_t t = from; t < to; ++t)
    for (int w = 0; w < W; ++w) sum[w] -= columns[w][t];
  for (int w = 0; w < W; ++w) g[w] = sum[w];
}

void ColumnSums(GarchRun& run, std::int64_t from, std::int64_t to, double* g) {
  const std::int64_t n = run.record.n;
  const double* columns[8];
  for (std::int64_t i0 = 0; i0 < n; i0 += 8) {
    const std::int64_t count = std::min<std::int64_t>(n - i0, 8);
    for (std::int64_t w = 0; w < count; ++w) columns[w] = run.Derivative(i0 + w);
    switch (count) {
      case 8: SideBySideSums<8>(columns, from, to, g + i0); break;
      case 7: SideBySideSums<7>(columns, from, to, g + i0); break;
      case 6: SideBySideSums<6>(columns, from, to, g + i0); break;
      case 5: SideBySideSums<5>(columns, from, to, g + i0); break;
      case 4: SideBySideSums<4>(columns, from, to, g + i0); break;
      case 3: SideBySideSums<3>(columns, from, to, g + i0); break;
      case 2: SideBySideSums<2>(columns, from, to, g + i0); break;
      default: SideBySideSums<1>(columns, from, to, g + i0); break;
    }
  }
}

}  // namespace

double GarchObjective(GarchRun& run, const double* x, double* out) {
  if (run.binding.n > 0) estimation::ParmsetStore(run.binding, x);
  ++run.record.function_calls;
  double value = 0;
  // Without an output of its own, the pass keeps its per-entry values for a gradient at x.
  run.kept = false;
  double* values = out;
  if (out == nullptr) {
    run.kept_values.resize(static_cast<std::size_t>(run.model->Length()));
    values = run.kept_values.data();
  }
  if (run.model->MinusLogLikelihoods(x, run.k, 1, &values, &value, nullptr)) {
    if (out == nullptr && runtime::IsValidValue(value)) {
      run.kept_point.assign(x, x + run.k);
      run.kept = true;
    }
    return value;
  }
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
  if (run.analytic) {
    run.base.assign(static_cast<std::size_t>(len), runtime::MissingValue());
    ++o.function_calls;
    if (!m.AnalyticScores(x.data(), run.derivatives.data(), run.base.data()))
      std::fill(run.derivatives.begin(), run.derivatives.end(), 0.0);
  } else if (!OnePassDifferences(run, x, order)) {
    SeparateDifferences(run, x, order);
  }
  // Entries left out of the likelihood are left out of its gradient.
  ColumnSums(run, skipped, len, o.g());
  if (diagonal) {
    for (std::int64_t i = 0; i < n; ++i) {
      const double* column = run.Derivative(i);
      double wii = 0;
      for (std::int64_t t = 0; t < len; ++t) wii += column[t] * column[t];
      W[numerics::PackedIndex(i, i)] = wii;
    }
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
