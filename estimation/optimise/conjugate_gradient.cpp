// Polak-Ribiere conjugate gradients with an exact line search in every iteration.
#include <algorithm>
#include <cmath>

#include "estimation/optimise/optimizer.h"
#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// The coefficient criterion of the convergence test on dx and x.
double CoefficientCriterion(const Optimizer& o) {
  double c = 0;
  for (std::int64_t i = 0; i < o.n; ++i) {
    const double xi = o.x()[i];
    // Relative change for a coefficient of magnitude 1 or more, absolute change below that, so
    // nothing is divided by a value near 0: x 200 with dx 0.02 and x 0.01 with dx 0.0001 both give
    // 0.0001.
    c = std::max(c, std::fabs(xi) >= 1 ? std::fabs(o.dx()[i] / xi) : std::fabs(o.dx()[i]));
  }
  return c;
}

}  // namespace

void Optimizer::ConjugateGradient(Optimizer& o, void* context) {
  const std::int64_t n = o.n;
  LineContext line{&o, o.line_function, context};
  double f = o.line_function(o.x(), context);
  ++o.function_calls;
  o.gradient(o, context);
  std::copy_n(o.g(), n, o.d());
  std::copy_n(o.g(), n, o.old_gradient());
  // Product of the positive steps so far, by which d stays multiplied: steps of 0.5 and then 2
  // make it 0.5 and then 1.
  double product = 1;
  int count = 0;
  o.status = 0;
  for (std::int64_t i = 1; i <= o.settings.iterations; ++i) {
    runtime::PumpMessages(1);
    std::copy_n(o.x(), n, o.x0());
    ResetStepControl(o, f, 1.0);
    for (std::int64_t k = 1; k <= o.settings.subiterations; ++k) {
      o.step.trial_value = LineFunctionAt(o.step.trial_step, &line);
      if (StepControl(0.0, true, o) == 0) break;
    }
    double s = 0;
    double value = LineMinimize(&s, o.step.lower_step, o.step.upper_step, &LineFunctionAt, 1e-5, &line);
    // The refined minimum gives way to the best step already tried when it is missing or higher
    // than that one.
    if (!runtime::IsValidValue(value) || (runtime::IsValidValue(o.step.best_value) && o.step.best_value < value)) {
      s = o.step.best_step;
      value = o.step.best_value;
    }
    o.subiteration_count = -1;
    o.distance_scale = s;
    if (s > 0) {
      product *= s;
      for (std::int64_t k = 0; k < n; ++k) o.d()[k] *= s;
      std::copy_n(o.d(), n, o.dx());
    } else {
      std::fill_n(o.dx(), n, 0.0);
      value = f;
    }
    for (std::int64_t k = 0; k < n; ++k) o.x()[k] = o.x0()[k] - o.dx()[k];
    o.iteration = i;
    if (o.trace) PrintIteration(o, f, value);
    f = value;
    o.status = 0;
    o.final_criterion = CoefficientCriterion(o);
    const bool met = o.final_criterion <= o.settings.criterion;
    // Three moving steps in a row must meet the criterion. A zero step has dx 0 and would meet it
    // at once, so it ends the run only after a moving step has met it.
    if (s > 1e-4) {
      if (met) {
        if (++count == 3) {
          o.status = 1;
          break;
        }
      } else {
        count = 0;
      }
    } else if (met && count > 0) {
      // A step that met the criterion, and now no step that moves: the line search is
      // down to the noise of the function at its minimum.
      o.status = 1;
      break;
    } else {
      count = 0;
    }
    o.gradient(o, context);
    double num = 0, den = 0;
    for (std::int64_t k = 0; k < n; ++k) {
      num += (o.g()[k] - o.old_gradient()[k]) * o.g()[k];
      den += o.old_gradient()[k] * o.old_gradient()[k];
    }
    const double b = den != 0 ? num / den : 0.0;
    std::copy_n(o.g(), n, o.old_gradient());
    // d already carries product, so g must be scaled too for the two to combine: after a first
    // step of 0.5, d is 0.5 g0 and becomes 0.5 (g1 + b g0). An unchanged gradient gives b 0 and
    // restarts along g.
    for (std::int64_t k = 0; k < n; ++k) o.d()[k] = product * o.g()[k] + b * o.d()[k];
  }
}

}  // namespace quob::estimation
