// BFGS with equality and inequality constraints: the active-set step with Lagrange
// multipliers and a merit function, the update with the Lagrangian gradient, the trace
// and the projection of the inverse Hessian onto the active constraints.
#pragma once

#include "estimation/optimise/optimizer.h"
#include "estimation/optimise/parmset_binding.h"

namespace quob::estimation {

//! One constrained iteration from value (f at x, gradient g, inverse Hessian H).
void ConstrainedStep(double& value, LineFunction objective, Optimizer& record, ParmsetBinding& binding,
                     void* context);
//! The inverse-Hessian update between constrained iterations.
void ConstrainedBFGSUpdate(Optimizer& record, ParmsetBinding& binding);
//! The "Restricted Non-Linear Optimization" trace of the last iteration.
void ConstrainedIterationReport(const ParmsetBinding& binding, const Optimizer& record);
//! One iteration j of a hill-climbing estimator from value: keeps the coefficients and
//! gradient it starts from, takes the plain or the constrained step, keeps the new
//! coefficients and, with trace, prints the iteration.
void HillClimbIteration(double& value, LineFunction objective, Optimizer& record, ParmsetBinding& binding,
                        void* context, std::int64_t j, bool constrained, bool trace);
//! The covariance: H projected onto the active constraints (packed, n(n+1)/2).
void ProjectInverseHessian(double* out, const ParmsetBinding& binding, Optimizer& record);

}  // namespace quob::estimation
