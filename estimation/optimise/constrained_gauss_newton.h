// Gauss-Newton under a parameter set's constraints: BFGS with inequalities started from the
// Gauss-Newton cross products of the optimiser's callbacks.
#pragma once
#include <cstdint>
#include <functional>

#include "estimation/optimise/optimizer.h"
#include "estimation/optimise/parmset_binding.h"

namespace quob::estimation {

//! What an estimator adds around each iteration i: before it (STARTUP-like formulas), the
//! half gradient (J'u, or its GMM form) from the current derivative rows, after it (weight
//! updates). Empty functions do nothing; the default half gradient is X'u of the rows.
struct ConstrainedGaussNewtonHooks {
  std::function<void(std::int64_t)> before;
  std::function<void(Optimizer&)> half_gradient;
  std::function<void(std::int64_t)> after;
};

//! Iterations first..limit. Gauss-Newton's (J'J)^-1 and J'u are twice the inverse Hessian
//! and half the gradient of the criterion: both are rescaled so that the BFGS updates compare
//! gradients of one scale. Stops when converged (from iteration 1) or failed.
void RunConstrainedGaussNewton(Optimizer& o, ParmsetBinding& binding, void* context, std::int64_t first,
                               std::int64_t limit, bool trace, const ConstrainedGaussNewtonHooks& hooks = {});

//! The covariance under constraints: the Gauss-Newton (J'J)^-1 at the current coefficients,
//! projected onto the constraints active there (packed, n(n+1)/2).
void ConstrainedGaussNewtonCovariance(double* out, Optimizer& o, ParmsetBinding& binding, void* context);

}  // namespace quob::estimation
