/*
 * Runs a constrained BFGS search whose first inverse Hessian comes from Gauss-Newton cross
 * products, and projects the final covariance onto the active constraints. The first iteration
 * evaluates everything at once; later ones refresh residuals, derivatives and gradient, then
 * update the inverse Hessian before stepping. Coefficients are stored in the binding before and
 * after each step.
 */
#include "estimation/optimise/constrained_gauss_newton.h"

#include <algorithm>

#include "estimation/optimise/constrained_step.h"
#include "estimation/least_squares/cross_products.h"
#include "runtime/missing_value.h"

namespace quob::estimation {

void RunConstrainedGaussNewton(Optimizer& o, ParmsetBinding& binding, void* context, std::int64_t first,
                               std::int64_t limit, bool trace, const ConstrainedGaussNewtonHooks& hooks) {
  const std::int64_t n = o.n;
  o.method = static_cast<std::int32_t>(OptimizerMethod::kBfgsInequalities);
  double value = 0;
  for (std::int64_t i = first; i <= limit; ++i) {
    if (hooks.before) hooks.before(i);
    if (i == first) {
      Optimizer::EvaluateWithDerivatives(value, o, context);
      // Together with the doubling of g this leaves H g as it was: with J'J 4 and J'u 1, 0.25 * 1
      // equals 0.125 * 2.
      for (std::int64_t k = 0; k < o.PackedSize(); ++k) o.inverse_hessian()[k] *= 0.5;
    } else {
      const bool evaluated = o.gn.residual(o.x(), o.gn.residuals, o.gn.sample, context);
      value = evaluated ? o.gn.value(o.gn.residuals, o.gn.sample, o.gn.extra) : runtime::MissingValue();
      for (std::int64_t k = 0; k < n; ++k)
        o.gn.derivative(o.x(), o.gn.derivatives[static_cast<std::size_t>(k)], k, o.gn.residuals, o.gn.sample, context);
      std::fill_n(o.g(), n, 0.0);
      if (hooks.half_gradient) hooks.half_gradient(o);
      else AccumulateXTv(o.g(), o.gn.rows, n, o.gn.work.data(), o.gn.sample, o.gn.residuals);
    }
    for (std::int64_t k = 0; k < n; ++k) o.g()[k] *= 2.0;
    ParmsetStore(binding, o.x());
    // Needs the coefficients and gradient saved by the previous HillClimbIteration, and g already
    // doubled like the saved one.
    if (i > first) ConstrainedBFGSUpdate(o, binding);
    HillClimbIteration(value, o.line_function, o, binding, context, i, true, trace);
    ParmsetStore(binding, o.x());
    if ((o.status == 1 && i >= 1) || o.status == 2) break;
    if (hooks.after) hooks.after(i);
  }
}

void ConstrainedGaussNewtonCovariance(double* out, Optimizer& o, ParmsetBinding& binding, void* context) {
  double value = 0;
  Optimizer::EvaluateWithDerivatives(value, o, context);
  ProjectInverseHessian(out, binding, o);
}

}  // namespace quob::estimation
