// The constrained BFGS iteration: active constraints linearised by their Jacobian A,
// multipliers mu from a penalised system, the step controlled on the merit function
// objective + c'c / rho, and the update with the Lagrangian gradient.
#include "estimation/optimise/constrained_step.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "interpreter/reader/debug_switches.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/application_hooks.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

constexpr double kEps = 4.440892098500626e-16;

double Dot(const double* a, const double* b, std::int64_t n) {
  double s = 0;
  for (std::int64_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

double SquaredNorm(const std::vector<double>& c, std::int64_t k) { return Dot(c.data(), c.data(), k); }

// out (n) := A v, A n x k by rows.
void TimesA(const ParmsetBinding& b, const double* v, double* out) {
  const std::int64_t n = b.n, k = b.active_count;
  for (std::int64_t i = 0; i < n; ++i) {
    double s = 0;
    // The Jacobian holds the n derivatives of one constraint together, element (i, c) at i + c *
    // n: with n 3, coefficient 1 of constraint 2 is at 7.
    for (std::int64_t c = 0; c < k; ++c) s += b.jacobian[static_cast<std::size_t>(i + c * n)] * v[c];
    out[i] = s;
  }
}

// The multipliers of the last step (k), kept between the step and the update.
std::vector<double>& Multipliers(ParmsetBinding& b) { return b.multipliers; }

}  // namespace

// Finds the active constraints at x, solves for their multipliers, and searches along d = H (g - A
// mu) for a lower merit value. Steps are subtracted from x, so a positive slope means descent. On
// return value is the objective alone, without the penalty, and the binding holds the multipliers
// and A mu that ConstrainedBFGSUpdate reads.
void ConstrainedStep(double& value, LineFunction objective, Optimizer& o, ParmsetBinding& b, void* context) {
  runtime::PumpMessages(1);
  const std::int64_t n = o.n;
  // A fading score of poor progress: 0.7 is added when the slope stays at 90% or more of the last
  // one, 0.3 when the accepted step is below 0.25.
  o.diagnostic *= 0.6;
  ParmsetStore(b, o.x());
  const std::int64_t k = ParmsetActiveConstraints(b);
  ParmsetActiveValues(b);
  ParmsetConstraintJacobian(b, o.x());
  const double q = SquaredNorm(b.active_values, k);
  if (interp::GetDebugSwitches().activity_trace) {
    runtime::FormatOutput("Active Correction\n");
    for (std::int64_t c = 0; c < k; ++c) runtime::FormatOutput("%lf ", b.active_values[static_cast<std::size_t>(c)]);
    runtime::FormatOutput("\n");
  }
  // The ratio is the current c'c over the mu'mu of the last step that had active constraints:
  // penalty 0.5, c'c 0.04 and mu'mu 4 give 2 * 0.5 * 0.1 = 0.1. When c'c is 0 the earlier
  // normalizer stays, because rho is a divisor below.
  if (b.previous_norm > 0 && q != 0) b.penalty_normalizer = 2 * o.settings.penalty * std::sqrt(q / b.previous_norm);
  const double rho = b.penalty_normalizer;
  const double* H = o.inverse_hessian();
  double* d = o.d();
  numerics::MultiplySymVector(H, o.g(), d, n);
  std::vector<double>& mu = Multipliers(b);
  std::fill(mu.begin(), mu.end(), 0.0);
  std::fill(b.lagrange.begin(), b.lagrange.end(), 0.0);
  b.maximize = o.maximize;
  std::vector<double> t(static_cast<std::size_t>(n), 0.0);
  if (k > 0) {
    std::vector<double> w(static_cast<std::size_t>(k));
    // Right-hand side A'H g - c; at this point d still holds the unconstrained direction H g.
    for (std::int64_t c = 0; c < k; ++c) {
      double s = 0;
      for (std::int64_t i = 0; i < n; ++i) s += b.jacobian[static_cast<std::size_t>(i + c * n)] * d[i];
      w[static_cast<std::size_t>(c)] = s - b.active_values[static_cast<std::size_t>(c)];
    }
    std::vector<double> m(static_cast<std::size_t>(k * (k + 1) / 2)), work(static_cast<std::size_t>(n));
    numerics::MultiplyXtSX(H, b.jacobian.data(), m.data(), work.data(), n, k);
    // Turns A'HA into the system of the penalised problem; a positive rho also keeps it invertible
    // when active constraints have dependent gradients. With H 1, A 1, g 3, c -1 and rho 2, the
    // system is 1 + 1 = 2, the right side 3 + 1 = 4, mu 2 and d 3 - 2 = 1.
    for (std::int64_t c = 0; c < k; ++c) m[static_cast<std::size_t>(numerics::PackedIndex(c, c))] += rho / 2;
    numerics::CholeskyFactor(m.data(), k, numerics::kCholeskyInverse);
    numerics::MultiplySymVector(m.data(), w.data(), mu.data(), k);
    b.previous_norm = Dot(mu.data(), mu.data(), k);
    for (std::int64_t c = 0; c < k; ++c) {
      const double v = mu[static_cast<std::size_t>(c)];
      // Goes from the position among the active constraints to the position among all of them;
      // inactive ones keep the 0 filled in above. The sign is turned back when maximising.
      b.lagrange[static_cast<std::size_t>(b.active_index[static_cast<std::size_t>(c)])] = o.maximize ? -v : v;
    }
    TimesA(b, mu.data(), t.data());
  }
  // Kept for ConstrainedBFGSUpdate, which takes it off the old gradient after the Jacobian has
  // been replaced by that of the new point.
  std::copy(t.begin(), t.end(), b.work.begin());
  std::vector<double> gt(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) gt[static_cast<std::size_t>(i)] = o.g()[i] - t[static_cast<std::size_t>(i)];
  numerics::MultiplySymVector(H, gt.data(), d, n);
  std::vector<double> ac(static_cast<std::size_t>(n), 0.0);
  if (k > 0) TimesA(b, b.active_values.data(), ac.data());
  // Derivative of objective + c'c / rho along d. In the example above it is (2 / 2) * (-1) * 1 + 3
  // = 2.
  double slope = (2 / rho) * Dot(ac.data(), d, n) + Dot(o.g(), d, n);
  if (slope >= 0.9 * o.gradient_norm) o.diagnostic += 0.7;
  o.gradient_norm = slope;
  o.slope = slope;
  std::copy_n(o.x(), n, o.x0());
  const double f0 = objective(o.x0(), context);
  b.objective_value = f0;
  b.penalty_value = q / rho;
  const double m0 = f0 + q / rho;
  Optimizer::ResetStepControl(o, m0, 1.0);
  o.subiteration_count = 0;
  // A slope of 0 offers no descent and would be a zero divisor in the ratio.
  if (slope != 0) {
    for (std::int64_t s = 1; s <= o.settings.subiterations; ++s) {
      o.subiteration_count = static_cast<std::int32_t>(s);
      const double step = o.step.trial_step;
      for (std::int64_t i = 0; i < n; ++i) o.x()[i] = o.x0()[i] - step * d[i];
      const double f = objective(o.x(), context);
      ++o.function_calls;
      double trial = f, ratio = 0, penalty = 0;
      if (runtime::IsValidValue(f)) {
        // The set of active constraints stays as found at the start of the step, so each trial is
        // measured with the same merit function.
        ParmsetActiveValues(b);
        penalty = SquaredNorm(b.active_values, k) / rho;
        trial = f + penalty;
        // Achieved decrease over the decrease the slope predicts. On a quadratic merit function
        // with exact curvature it is 1 - step / 2, so 0.5 at a full step.
        ratio = (m0 - trial) / (slope * step);
      }
      const double best_before = o.step.best_value;
      o.step.trial_value = trial;
      const int r = Optimizer::StepControl(ratio, false, o);
      // Objective and penalty are recorded only when this trial became the best, as the last trial
      // need not be the one accepted.
      if (o.step.best_value != best_before && o.step.best_step == step) {
        b.objective_value = f;
        b.penalty_value = penalty;
      }
      if (r == 0) break;
    }
  }
  const double best = o.step.best_step;
  // Rebuilds x from the best step, because x still holds the last trial.
  for (std::int64_t i = 0; i < n; ++i) {
    o.dx()[i] = best * d[i];
    o.x()[i] = o.x0()[i] - o.dx()[i];
  }
  o.distance_scale = best;
  if (best < 0.25) o.diagnostic += 0.3;
  Optimizer::ConvergenceTest(o);
  value = b.objective_value;
}

// Updates H from the change in the Lagrangian gradient g - A mu, with the same mu at both points.
// It must run after g is computed at the new point and before the next HillClimbIteration saves
// over the old values; it reuses the old gradient and old coefficients as storage for y and s.
void ConstrainedBFGSUpdate(Optimizer& o, ParmsetBinding& b) {
  const std::int64_t n = o.n, k = b.active_count;
  double* old_g = o.old_gradient();
  for (std::int64_t i = 0; i < n; ++i) old_g[i] -= b.work[static_cast<std::size_t>(i)];
  ParmsetStore(b, o.new_coefficients());
  ParmsetActiveValues(b);
  ParmsetConstraintJacobian(b, o.new_coefficients());
  std::vector<double> am(static_cast<std::size_t>(n), 0.0);
  if (k > 0) TimesA(b, b.multipliers.data(), am.data());
  double* y = old_g;
  double* s = o.old_coefficients();
  for (std::int64_t i = 0; i < n; ++i) {
    y[i] = (o.g()[i] - am[static_cast<std::size_t>(i)]) - y[i];
    s[i] = o.new_coefficients()[i] - s[i];
  }
  double* H = o.inverse_hessian();
  std::vector<double> h(static_cast<std::size_t>(n)), v(static_cast<std::size_t>(n));
  numerics::MultiplySymVector(H, y, h.data(), n);
  double sy = Dot(s, y, n);
  const double yhy = Dot(h.data(), y, n);
  // Written so that a NaN also returns, leaving H as it was.
  if (!(yhy > 0)) return;
  ++o.bfgs_updates;
  // Blends s with H y so that s'y is 1% of y'Hy, since a positive s'y keeps H positive definite.
  // With y'Hy 1 and s'y -0.98, f is 0.99 / 1.98 = 0.5 and the new s'y is -0.49 + 0.5 = 0.01.
  if (sy <= 0.01 * yhy) {
    const double f = 0.99 * yhy / (yhy - sy);
    for (std::int64_t i = 0; i < n; ++i) s[i] = f * s[i] + (1 - f) * h[static_cast<std::size_t>(i)];
    sy = 0.01 * yhy;
  }
  // v'y is 1 - 1 = 0, so the last term of the update does not disturb the condition that the new H
  // times y equals s.
  for (std::int64_t i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = s[i] / sy - h[static_cast<std::size_t>(i)] / yhy;
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j)
      H[numerics::PackedIndex(i, j)] += s[i] * s[j] / sy - h[static_cast<std::size_t>(i)] * h[static_cast<std::size_t>(j)] / yhy +
                                        yhy * v[static_cast<std::size_t>(i)] * v[static_cast<std::size_t>(j)];
}

void HillClimbIteration(double& value, LineFunction objective, Optimizer& o, ParmsetBinding& binding,
                        void* context, std::int64_t j, bool constrained, bool trace) {
  const std::int64_t n = o.n;
  // Saved before the step overwrites x; the next BFGS update takes its differences from these.
  std::copy_n(o.x(), n, o.old_coefficients());
  std::copy_n(o.g(), n, o.old_gradient());
  o.iteration = j;
  const double old_value = value;
  if (constrained) ConstrainedStep(value, objective, o, binding, context);
  else Optimizer::HillClimbStep(value, objective, o, context);
  std::copy_n(o.x(), n, o.new_coefficients());
  if (!trace) return;
  if (constrained) ConstrainedIterationReport(binding, o);
  else Optimizer::PrintIteration(o, old_value, value);
}

void ConstrainedIterationReport(const ParmsetBinding& b, const Optimizer& o) {
  // Objective and multipliers are printed in the sense of the problem being maximised; the
  // penalty, a sum of squares over rho, keeps its sign.
  const double sign = o.maximize ? -1.0 : 1.0;
  runtime::FormatOutput("\nRestricted Non-Linear Optimization, Iteration %ld. Function Calls %ld.\n",
                        static_cast<long>(o.iteration), static_cast<long>(o.function_calls));
  runtime::FormatOutput(" Subiterations %ld. Distance scale %10.6lf\n", static_cast<long>(o.subiteration_count),
                        o.distance_scale);
  runtime::FormatOutput(" Function value %lf. Penalty function %lf. Penalty normalizer %14.8lf.\n",
                        sign * b.objective_value, b.penalty_value, b.penalty_normalizer);
  if (b.active_count == 0) {
    runtime::FormatOutput("  No active constraints\n");
  } else {
    for (std::int64_t c = 0; c < b.active_count; ++c) {
      runtime::FormatOutput(" LM%d - %14.7lf", static_cast<int>(b.active_index[static_cast<std::size_t>(c)] + 1),
                            sign * b.multipliers[static_cast<std::size_t>(c)]);
      if ((c + 1) % 5 == 0 || c + 1 == b.active_count) runtime::FormatOutput("\n");
    }
  }
  Optimizer::PrintCoefficients(o);
}

// Removes from H the variation along the active constraints, reading the Jacobian and active count
// left in the binding. Unlike the step, it adds no rho to A'HA, so the active constraints need
// independent gradients. With H diagonal 2 and 3 and A = (1, 0), the correction is 2 * 0.5 * 2 =
// 2, leaving variances 0 and 3.
void ProjectInverseHessian(double* out, const ParmsetBinding& b, Optimizer& o) {
  const std::int64_t n = o.n, k = b.active_count;
  const double* H = o.inverse_hessian();
  const std::int64_t packed = n * (n + 1) / 2;
  std::copy_n(H, packed, out);
  if (k == 0) return;
  // C = H A (A'HA)^-1 A'H, with B = H A (n x k).
  std::vector<double> ha(static_cast<std::size_t>(n * k)), m(static_cast<std::size_t>(k * (k + 1) / 2)),
      work(static_cast<std::size_t>(n));
  numerics::MultiplySymMatrix(H, b.jacobian.data(), ha.data(), n, k);
  numerics::MultiplyXtSX(H, b.jacobian.data(), m.data(), work.data(), n, k);
  numerics::CholeskyFactor(m.data(), k, numerics::kCholeskyInverse);
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j <= i; ++j) {
      double c = 0;
      for (std::int64_t p = 0; p < k; ++p)
        for (std::int64_t r = 0; r < k; ++r)
          c += ha[static_cast<std::size_t>(i + p * n)] * numerics::SymmetricAt(m.data(), p, r) *
               ha[static_cast<std::size_t>(j + r * n)];
      const std::int64_t at = numerics::PackedIndex(i, j);
      const double v = H[at] - c;
      // A difference that is only rounding beside H becomes an exact 0, so a coefficient fixed by
      // a constraint gets no tiny or negative variance.
      out[at] = std::fabs(v) <= 100 * kEps * std::fabs(H[at]) ? 0.0 : v;
    }
  }
}

}  // namespace quob::estimation
