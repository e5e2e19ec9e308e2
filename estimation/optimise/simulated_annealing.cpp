// Simulated annealing with per-coordinate step sizes adjusted to the acceptance rate.
#include <algorithm>
#include <cmath>

#include "estimation/optimise/derivative_free.h"
#include "interpreter/reader/debug_switches.h"
#include "numerics/random_generator.h"
#include "runtime/application_hooks.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// Minimises an objective by random moves, mostly one coordinate at a time. AnnealingInit must come
// first: it sizes the arrays and sets the starting steps, and AnnealingRun then ties the state to
// an Optimizer and an objective. Each trial point is written into current and judged by Accept,
// which updates the values and the best point but leaves it to the caller to undo a rejected move.
// Every cycle ends by cooling and going back to the best point.
constexpr double kStepLimit = 10000;

bool Debug() { return interp::GetDebugSwitches().activity_trace; }

}  // namespace

void AnnealingInit(AnnealingState& s, std::int64_t n, const double* x, double start_temperature) {
  s.n = n;
  const auto size = static_cast<std::size_t>(n);
  for (auto* v : {&s.steps, &s.counts, &s.current, &s.best, &s.best_steps, &s.improving_sum, &s.other_sum,
                  &s.mean_move})
    v->assign(size, 0.0);
  std::copy_n(x, n, s.current.data());
  // A tenth of the coefficient's size, so 4 starts with step 0.4. A zero coefficient would get
  // step 0 and could not move, since later adjustments only multiply or divide the step; it gets
  // 0.01 instead.
  for (std::int64_t i = 0; i < n; ++i) s.steps[i] = x[i] == 0 ? 0.01 : std::fabs(0.1 * x[i]);
  s.temperature = start_temperature;
}

// Returns 2 for a value below the current one, 1 for a worse or equal value let through by chance,
// and 0 for a rejection.
int AnnealingState::Accept(const double* point) {
  const double f = objective(point, context);
  ++record->function_calls;
  int result = 0;
  // An undefined value is rejected, but if the current value is itself undefined, any valid point
  // counts as an improvement, so a run can leave an undefined start. With current 10, trial 12 and
  // temperature 2 the chance is exp(-1), about 0.37.
  if (!runtime::IsValidValue(f)) result = 0;
  else if (f < current_value || !runtime::IsValidValue(current_value)) result = 2;
  else result = numerics::UniformRandom() < std::exp((current_value - f) / temperature) ? 1 : 0;
  if (Debug())
    runtime::FormatOutput("%ld at %lf gives us %lf so we %d\n", static_cast<long>(record->function_calls), temperature,
                          f, result);
  if (result == 0) return 0;
  if (f < best_value || !runtime::IsValidValue(best_value)) {
    const double old_best = best_value;
    std::copy_n(point, n, best.data());
    // The steps are kept with the point because AnnealingRun blends them into the next cycle's
    // steps.
    best_steps = steps;
    best_value = f;
    if (record->trace) {
      std::copy_n(point, n, record->x());
      const double sign = record->maximize ? -1.0 : 1.0;
      runtime::FormatOutput("\nAnnealing Optimization, Temperature %lf. Function Calls: %ld\n", temperature,
                            static_cast<long>(record->function_calls));
      runtime::FormatOutput("Old Function = %lf%32tNew Function = %lf\n", sign * old_best, sign * f);
      Optimizer::PrintCoefficients(*record);
    }
  }
  current_value = f;
  return result;
}

void AnnealingRun(AnnealingState& s, Optimizer& o, LineFunction objective, int kind, void* context) {
  const std::int64_t n = s.n;
  s.record = &o;
  s.objective = objective;
  s.context = context;
  s.best = s.current;
  s.best_steps = s.steps;
  // This call bypasses Accept, so function_calls is set to 1 below to count it.
  s.current_value = s.best_value = objective(s.current.data(), context);
  if (!runtime::IsValidValue(s.temperature) || s.temperature <= 0)
    s.temperature = DefaultTemperature(kind, n, s.best_value);
  const double schedule = o.settings.annealing_schedule;
  const std::int64_t outer =
      std::max<std::int64_t>(static_cast<std::int64_t>(static_cast<double>(n) * o.settings.annealing_outer), 25);
  const std::int64_t inner = o.settings.annealing_inner;
  const double adjust = o.settings.annealing_step;
  o.function_calls = 1;
  double* x = s.current.data();
  for (std::int64_t cycle = 0; cycle < o.settings.iterations; ++cycle) {
    runtime::PumpMessages(1);
    // In the first cycle mean_move is still all zeros and there is no direction to try. Later
    // cycles use the one left by the last adjustment pass, with a single u scaling all coordinates
    // together.
    if (cycle > 0) {
      long accepted = 0;
      for (std::int64_t k = 0; k < inner; ++k) {
        const double u = numerics::UniformRandom();
        for (std::int64_t i = 0; i < n; ++i) x[i] += u * s.mean_move[i];
        if (s.Accept(x) == 0) {
          for (std::int64_t i = 0; i < n; ++i) x[i] -= u * s.mean_move[i];
        } else {
          ++accepted;
        }
      }
      if (Debug()) runtime::FormatOutput("Had %ld acceptances\n", accepted);
    }
    for (std::int64_t j = 0; j < outer; ++j) {
      std::fill(s.counts.begin(), s.counts.end(), 0.0);
      std::fill(s.improving_sum.begin(), s.improving_sum.end(), 0.0);
      std::fill(s.other_sum.begin(), s.other_sum.end(), 0.0);
      for (std::int64_t k = 0; k < inner; ++k) {
        for (std::int64_t i = 0; i < n; ++i) {
          const double d = (2 * numerics::UniformRandom() - 1) * s.steps[i];
          x[i] += d;
          const int r = s.Accept(x);
          if (r > 0) {
            s.counts[i] += 1;
            (r == 2 ? s.improving_sum : s.other_sum)[i] += d;
          } else {
            x[i] -= d;
            // Rejected moves join the accepted non-improving ones, so mean_move points towards
            // moves that helped and away from those that did not.
            s.other_sum[i] += d;
          }
        }
      }
      for (std::int64_t i = 0; i < n; ++i) {
        // Acceptance between 0.4 and 0.6 leaves the step alone. With adjust 2, a rate of 0.8
        // multiplies it by 1 + 2.5 * 2 * 0.2 = 2, and 0.2 halves it.
        const double a = s.counts[i] / static_cast<double>(inner);
        if (a > 0.6) s.steps[i] *= 1 + 2.5 * adjust * (a - 0.6);
        else if (a < 0.4) s.steps[i] /= 1 + 2.5 * adjust * (0.4 - a);
        s.steps[i] = std::min(s.steps[i], kStepLimit);
        if (Debug())
          runtime::FormatOutput("%ld got %ld now %lf %lf %lf\n", static_cast<long>(i), static_cast<long>(s.counts[i]),
                                s.steps[i], s.improving_sum[i] / static_cast<double>(inner),
                                s.other_sum[i] / static_cast<double>(inner));
        s.mean_move[i] = (s.improving_sum[i] - s.other_sum[i]) / static_cast<double>(inner);
      }
    }
    o.iteration = cycle;
    s.temperature *= schedule;
    s.current = s.best;
    x = s.current.data();
    // Geometric mean of the latest steps and those at the best point: 4 and 1 give 2.
    for (std::int64_t i = 0; i < n; ++i) s.steps[i] = std::sqrt(s.steps[i] * s.best_steps[i]);
    s.current_value = s.best_value;
  }
  std::copy_n(s.best.data(), n, o.x());
}

}  // namespace quob::estimation
