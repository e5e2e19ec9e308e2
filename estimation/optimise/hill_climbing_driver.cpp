// The generic hill-climbing driver of the instructions that supply their own gradient
// and Hessian callbacks, and the stock Hessian callbacks.
#include <algorithm>
#include <vector>

#include "estimation/optimise/optimizer.h"
#include "estimation/least_squares/regression_results.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"

namespace quob::estimation {

// Runs the iterations for callers that supply gradient and Hessian callbacks: gradient, then
// Hessian, then one HillClimbStep, until status becomes nonzero or the limit is reached. The
// Hessian update must see the previous point and gradient, so these are replaced only after it has
// run. The iteration number is set before the step because the convergence test reads it. Results
// are optional, and the final H is copied out as the covariance.
void Optimizer::RunHillClimbing(Optimizer& o, void* context, RegressionResults* results) {
  const std::int64_t n = o.n;
  double value = o.line_function(o.x(), context);
  for (o.gn_iteration = 1; o.gn_iteration <= o.settings.iterations; ++o.gn_iteration) {
    std::copy_n(o.x(), n, o.x0());
    o.gradient(o, context);
    o.trace_flags = 0;
    if (o.gn_iteration == 1) {
      if (o.initial_hessian != nullptr) o.initial_hessian(o, context);
    } else if (o.hessian_update != nullptr) {
      std::copy_n(o.x(), n, o.new_coefficients());
      o.hessian_update(o, context);
    }
    std::copy_n(o.x(), n, o.old_coefficients());
    std::copy_n(o.g(), n, o.old_gradient());
    const double old_value = value;
    o.iteration = o.gn_iteration;
    HillClimbStep(value, o.line_function, o, context);
    std::copy_n(o.x(), n, o.new_coefficients());
    if (o.trace) PrintIteration(o, old_value, value);
    if (o.status != 0) break;
  }
  if (results == nullptr) return;
  std::copy_n(o.x(), n, results->coefficients);
  std::copy_n(o.inverse_hessian(), o.PackedSize(), results->covariance);
  results->covariance_switch = 1;
  results->covariance_mode = 2;
}

// For methods whose H needs no change between steps.
void Optimizer::KeepInverseHessian(Optimizer& o, void*) { o.trace_flags = 0; }

// Builds H from the squared derivatives summed over the usable entries, then inverts it in place;
// cross products are left at zero.
void Optimizer::DiagonalOuterProducts(Optimizer& o, void*) {
  o.trace_flags = 0;
  const std::int64_t n = o.n;
  double* H = o.inverse_hessian();
  std::fill_n(H, o.PackedSize(), 0.0);
  std::vector<double> row(static_cast<std::size_t>(n));
  if (o.sample != nullptr) {
    for (std::int64_t t = o.sample->start; t <= o.sample->end; ++t) {
      // FetchRow can refuse an entry, which then adds nothing.
      if (!o.sample->Included(t) || !RowSource::FetchRow(o.derivative_rows, t, row.data())) continue;
      for (std::int64_t i = 0; i < n; ++i) H[numerics::PackedIndex(i, i)] += row[static_cast<std::size_t>(i)] * row[static_cast<std::size_t>(i)];
    }
  }
  numerics::CholeskyFactor(H, n, numerics::kCholeskyInverse);
}

}  // namespace quob::estimation
