// The optimizer record: settings, initialisation, derivative steps, convergence test, traces.
#include "estimation/optimise/optimizer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/text/formatter.h"

namespace quob::estimation {
namespace {

// Keeps the settings that new optimizer records start from, and prepares, tests and prints those
// records. Init copies the settings, so later changes to the shared ones do not reach a record
// already initialised. AllocateHillClimbing adds the storage for H, which DerivativeSteps then
// uses to scale its steps. After each step ConvergenceTest sets the status that ends the
// iterations, and the near-convergence count it keeps also makes the next line search exact.
OptimizerSettings global_settings;

struct MethodRow {
  std::int32_t code;
  const char* name;
};

constexpr MethodRow kMethodNames[] = {
    {1, "BFGS"},          {2, "BFGS with inequalities"},
    {3, "BHHH"},          {4, "Simplex"},
    {5, "Genetic"},       {6, "Gauss-Newton"},
    {7, "Newton-Raphson"}, {8, "Conjugate Gradient"},
    {9, "Simulated Annealing"}, {10, "Genetic Annealing"},
    {11, "Evaluate Only"}, {12, "Grid search"},
    {13, "Initial Guess"},
};

constexpr int kHillVectors = 9;
constexpr int kNearConvergenceLimit = 3;

}  // namespace

OptimizerSettings& GlobalOptimizerSettings() { return global_settings; }

void ResetOptimizerSettings() { global_settings = OptimizerSettings{}; }

// An unknown code gives an empty name.
std::string_view OptimizerMethodName(std::int32_t code) {
  for (const MethodRow& row : kMethodNames)
    if (row.code == code) return row.name;
  return {};
}

double DerivativeBaseStep(std::int32_t order) {
  // Orders 2 and 3 use the doubles just below 1e-5 and 1e-4.
  if (order == 2) return 9.999999999999999e-6;
  if (order == 3) return 9.999999999999999e-5;
  return 1e-6;
}

// A negative parameter count gives an empty block. The previous step of 1 lets the first inexact
// line search try a full step.
void Optimizer::Init(Optimizer& record, std::int64_t parameters, bool /*permanent*/) {
  record.settings = global_settings;
  record.n = parameters;
  record.block.assign(static_cast<std::size_t>(4 * std::max<std::int64_t>(parameters, 0)), 0.0);
  record.function_calls = 0;
  record.status = 0;
  record.iteration = 0;
  record.gradient_norm = 0;
  record.diagnostic = 0;
  record.near_convergence = 0;
  record.subiteration_count = 0;
  record.step.previous_step = 1.0;
  record.distance_scale = record.settings.initial_distance_scale;
}

// Resets counters and flags and detaches the row callbacks and sample; the storage, the parameter
// count and the settings stay as they are.
void Optimizer::Clear(Optimizer& record) {
  record.iteration = record.gn_iteration = record.function_calls = 0;
  record.status = 0;
  record.final_criterion = 0;
  record.subiteration_count = 0;
  record.trace = record.maximize = record.half_gradient = record.small_step = 0;
  record.trace_flags = record.near_convergence = 0;
  record.method = 0;
  RowSource& rows = record.derivative_rows;
  rows.skip = rows.mapped_skip = nullptr;
  rows.skip_data = rows.mapped_skip_data = nullptr;
  rows.map = nullptr;
  rows.map_data = nullptr;
  rows.transform = nullptr;
  rows.transform_data = nullptr;
  record.sample = nullptr;
  record.gn.sample = ESample{};
}

void Optimizer::AllocateHillClimbing(Optimizer& record, std::int64_t parameters, bool /*permanent*/) {
  record.n = parameters;
  const std::int64_t n = std::max<std::int64_t>(parameters, 0);
  // Room for two packed triangles, H and the second one used by Marquardt steps, plus the work
  // vectors: n = 3 takes 12 + 27 = 39 values. Any earlier H is lost.
  record.hill.assign(static_cast<std::size_t>(n * (n + 1) + kHillVectors * n), 0.0);
  record.trace_flags = 0;
  record.half_gradient = 0;
  record.bfgs_updates = 0;
  std::fill_n(record.step_scale(), n, 1.0);
}

// Steps follow the scale of each parameter, using the square root of its diagonal in H unless
// fixed is set. With base 1e-6, a diagonal of 4 gives 2e-5, but a coefficient of 100 raises the
// step to 1e-4. The base is a floor when H is not used.
void Optimizer::DerivativeSteps(Optimizer& record, const double* coefficients, bool fixed) {
  const double base = DerivativeBaseStep(record.settings.derivative_order);
  const bool have_h = !record.hill.empty();
  double* steps = record.derivative_steps();
  const double* scale = record.step_scale();
  for (std::int64_t i = 0; i < record.n; ++i) {
    double d = base;
    if (!fixed && have_h) {
      const double hii = record.inverse_hessian()[i * (i + 1) / 2 + i];
      if (hii > 0) d = 10 * base * std::sqrt(hii);
    }
    steps[i] = std::max(d, base * std::fabs(coefficients[i])) * scale[i];
  }
}

// Sets status to 1 on convergence, or to 2 when small changes keep being refused. Returns 1 only
// for a refused small change, so callers must read status to know whether to stop.
int Optimizer::ConvergenceTest(Optimizer& record) {
  record.status = 0;
  double c = 0;
  for (std::int64_t i = 0; i < record.n; ++i) {
    const double xi = record.x()[i];
    // Relative for coefficients of size 1 or more, absolute below that, which avoids dividing by
    // values near zero: a change of 0.002 at 200 counts as 1e-5.
    const double change = std::fabs(xi) >= 1 ? std::fabs(record.dx()[i] / xi) : std::fabs(record.dx()[i]);
    c = std::max(c, change);
  }
  record.final_criterion = c;
  // Written as a negation so that a NaN criterion also counts as not converged.
  if (!(c <= record.settings.criterion)) {
    record.near_convergence = 0;
    return 0;
  }
  // A small change proves little when the recent steps went badly or the gradient is still large,
  // so such a result is refused and the iterations go on.
  const bool refused = record.diagnostic > 1 || record.gradient_norm > 1;
  // On the fourth small change in a row, a negligible gradient is accepted despite a high
  // diagnostic; otherwise the count passes 3 and status becomes 2.
  const bool excused = record.near_convergence == kNearConvergenceLimit && record.gradient_norm <= 1e-6;
  if (refused && !excused) {
    if (++record.near_convergence > kNearConvergenceLimit) record.status = 2;
    return 1;
  }
  if (record.iteration > 0) record.status = 1;
  record.near_convergence = 0;
  return 0;
}

std::string_view Optimizer::MethodName(const Optimizer& record) { return OptimizerMethodName(record.method); }

void Optimizer::PrintIteration(const Optimizer& record, double old_value, double new_value) {
  using runtime::FormatOutput;
  const std::string name(MethodName(record));
  FormatOutput("\n%s Optimization, Iteration %ld. Function Calls %ld.\n", name.c_str(),
               static_cast<long>(record.iteration), static_cast<long>(record.function_calls));
  if (record.method == static_cast<std::int32_t>(OptimizerMethod::kConjugateGradient)) {
    FormatOutput(" Distance scale %12.9lg\n", record.distance_scale);
  } else if (record.settings.marquardt) {
    FormatOutput(" Marquardt Subiterations %ld. Distance scale %12.9lg\n",
                 static_cast<long>(record.subiteration_count), record.distance_scale);
  } else {
    FormatOutput(" Cosine of Angle between Direction and Gradient %10.7lf. Alpha used was %lf\n", record.cosine,
                 record.alpha_used);
    if (record.trace_flags & kTraceSignsSwitched)
      FormatOutput(" Signs switched on negative diagonal elements of inverse Hessian\n");
    if (record.trace_flags & kTraceDirectionAdjusted) FormatOutput(" Direction vector adjusted.\n");
    if (record.trace_flags & kTraceUpdateAdjusted) FormatOutput(" BFGS update adjusted.\n");
    FormatOutput(" Adjusted squared norm of gradient %.7lg\n", record.gradient_norm);
    FormatOutput(" Diagnostic measure (0=perfect) %6.4lf\n", record.diagnostic);
    // LineSearch stores -1 after an exact search, which has no subiteration count to show.
    if (record.subiteration_count == -1)
      FormatOutput(" Exact Line Search. Distance scale %12.9lg\n", record.distance_scale);
    else
      FormatOutput(" Subiterations %ld. Distance scale %12.9lg\n", static_cast<long>(record.subiteration_count),
                   record.distance_scale);
  }
  // For a maximisation the stored values have the opposite sign to the printed ones.
  const double sign = record.maximize ? -1.0 : 1.0;
  FormatOutput("Old Function = %lf%32tNew Function = %lf\n", sign * old_value, sign * new_value);
  PrintCoefficients(record);
}

void Optimizer::PrintCoefficients(const Optimizer& record) {
  using runtime::FormatOutput;
  FormatOutput("New Coefficients:\n");
  // Five coefficients to a line.
  for (std::int64_t i = 0; i < record.n; ++i)
    FormatOutput("%14.6lg%s", record.x()[i], (i + 1) % 5 == 0 ? "\n" : " ");
  FormatOutput("\n");
}

}  // namespace quob::estimation
