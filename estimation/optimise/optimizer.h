// The optimizer record shared by the nonlinear estimators: program-wide settings, run state,
// coefficient and work vectors, derivative steps, the convergence test and the traces.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "estimation/optimise/gauss_newton.h"
#include "estimation/least_squares/row_source.h"

namespace quob::estimation {

struct RegressionResults;

//! Method codes an instruction stores in the record before the first iteration.
enum class OptimizerMethod : std::int32_t {
  kBfgs = 1,
  kBfgsInequalities = 2,
  kBhhh = 3,
  kSimplex = 4,
  kGenetic = 5,
  kGaussNewton = 6,
  kNewtonRaphson = 7,
  kConjugateGradient = 8,
  kSimulatedAnnealing = 9,
  kGeneticAnnealing = 10,
  kEvaluateOnly = 11,
  kGridSearch = 12,
  kInitialGuess = 13,
};

//! Tuning settings; one program-wide copy, changed only by NLPAR, copied into each record.
struct OptimizerSettings {
  double criterion = 1e-5;               //!< convergence limit of the coefficient change
  double delta = 0.1;                    //!< half-width of the step controller's acceptance band
  double alpha = 1e-5;                   //!< base of the minimum direction-gradient cosine
  double theta = 0.01;                   //!< damping threshold of the BFGS update
  double scale_factor = 0.7;             //!< differential-evolution scale factor F
  double crossover = 0.5;                //!< crossover probability
  std::int32_t mutation_strategy = 2;    //!< 1 SIM, 2 SHR, 3 BES, 4 DOU
  std::int32_t population_factor = 6;    //!< population = n times this, at least 20
  std::int16_t marquardt = 0;            //!< use the Marquardt form of the step
  double marquardt_factor = 10.0;        //!< divisor and multiplier of the Marquardt damping
  double initial_distance_scale = 0.01;  //!< starting value of the distance scale
  std::int64_t jiggle = 30;              //!< simplex moves per restart
  double annealing_schedule = 0.85;      //!< temperature multiplier per outer cycle
  std::int64_t annealing_inner = 20;     //!< sweeps per step-size adjustment
  double annealing_outer = 3.0;          //!< adjustments per temperature = max(n times this, 25)
  double annealing_step = 2.0;           //!< strength of the step-size adjustment
  std::int32_t derivative_order = 1;     //!< 1 forward, 2 central, 3 five-point differences
  std::int32_t criterion_kind = 0;       //!< 0 coefficients, 1 function value (simplex)
  std::int16_t exact_line_search = 0;    //!< always finish with an exact line search
  double penalty = 0.2;                  //!< penalty constant of the constrained method
  std::int64_t iterations = 100;         //!< iteration limit
  std::int32_t subiterations = 30;       //!< trial steps per iteration
};

//! The program-wide settings (never reset by an interpreter reset).
OptimizerSettings& GlobalOptimizerSettings();
//! Back to the start-up values (tests; the program itself never does this).
void ResetOptimizerSettings();

struct Optimizer;
using LineFunction = double (*)(const double* x, void* context);        //!< NA when not computable
using OptimizerCallback = void (*)(Optimizer& record, void* context);  //!< gradient, Hessian set-up

//! Step-control state of the line search.
struct StepControl {
  double lower_step = 0, lower_value = 0;
  double upper_step = 0, upper_value = 0;
  double best_step = 0, best_value = 0;
  double trial_step = 0, trial_value = 0;
  double second_step = 0, second_value = 0;
  double previous_trial_step = 0;
  double previous_step = 1.0;  //!< previous accepted step
  double previous_trial_value = 0;
};

//! Trace-flag bits of one iteration.
inline constexpr std::int32_t kTraceSignsSwitched = 1;
inline constexpr std::int32_t kTraceDirectionAdjusted = 2;
inline constexpr std::int32_t kTraceUpdateAdjusted = 4;

//! One optimisation: settings copy, run state and work vectors.
struct Optimizer {
  OptimizerSettings settings;
  std::int16_t trace = 0;             //!< print the per-iteration trace
  std::int16_t maximize = 0;          //!< traces print function values negated
  std::int64_t n = 0;                 //!< parameter count
  std::int64_t iteration = 0;         //!< last completed iteration
  std::int64_t gn_iteration = 0;      //!< iteration counter of the Gauss-Newton driver
  std::int64_t function_calls = 0;
  std::int32_t status = 0;            //!< 0 not converged, 1 converged, 2 gradient safeguards failed
  std::vector<double> block;          //!< 4n: x, dx, x0, d
  double final_criterion = 0;         //!< last value compared with the criterion
  LineFunction line_function = nullptr;
  std::int32_t subiteration_count = 0;  //!< of the last iteration; -1 after an exact line search
  double distance_scale = 0;            //!< step taken, or the Marquardt damping
  quob::estimation::StepControl step;
  std::int16_t half_gradient = 0;     //!< the gradient supplied is half the true one
  std::int16_t small_step = 0;        //!< the last accepted step was below 0.01
  double cosine = 0, slope = 0, gradient_norm = 0, diagnostic = 0, alpha_used = 0;
  std::int32_t trace_flags = 0;
  std::int32_t near_convergence = 0;  //!< iterations refused by the gradient safeguards in a row
  std::int64_t bfgs_updates = 0;      //!< BFGS updates made to H since AllocateHillClimbing
  std::vector<double> hill;           //!< hill-climbing arrays (see the accessors)
  OptimizerCallback gradient = nullptr;
  OptimizerCallback hessian_update = nullptr;
  OptimizerCallback initial_hessian = nullptr;
  std::int32_t method = 0;            //!< OptimizerMethod code
  RowSource derivative_rows;          //!< per-entry derivative rows (DiagonalOuterProducts)
  const ESample* sample = nullptr;    //!< the estimation sample those rows are read over
  GaussNewtonPart gn;                 //!< residual-based objectives (method code 6)

  double* x() { return block.data(); }                     //!< trial point / coefficients
  double* dx() { return block.data() + n; }                //!< last step
  double* x0() { return block.data() + 2 * n; }            //!< base point of the iteration
  double* d() { return block.data() + 3 * n; }             //!< search direction
  const double* x() const { return block.data(); }
  const double* dx() const { return block.data() + n; }

  std::int64_t PackedSize() const { return n * (n + 1) / 2; }
  double* inverse_hessian() { return hill.data(); }                          //!< packed lower H
  double* second_packed() { return hill.data() + PackedSize(); }
  double* HillVector(int k) { return hill.data() + 2 * PackedSize() + k * n; }  //!< k = 0..8
  double* new_coefficients() { return HillVector(0); }
  double* g() { return HillVector(1); }
  double* old_coefficients() { return HillVector(2); }
  double* old_gradient() { return HillVector(3); }
  double* derivative_steps() { return HillVector(4); }
  double* step_scale() { return HillVector(5); }

  //! Zeroes the counters and flags, the hooks of the derivative rows (skip tests, entry
  //! mapping, transform) and the range, before Init.
  static void Clear(Optimizer& record);
  //! Copies the settings, sets n, makes the 4n block and clears the counters.
  static void Init(Optimizer& record, std::int64_t parameters, bool permanent);
  //! Makes the two packed matrices and nine n-vectors; step scales 1, flags cleared.
  static void AllocateHillClimbing(Optimizer& record, std::int64_t parameters, bool permanent);
  //! Fills the derivative steps for x; fixed uses the base step alone.
  static void DerivativeSteps(Optimizer& record, const double* coefficients, bool fixed);
  //! Sets status and final criterion; 1 when the iteration goes on in near-convergence mode.
  static int ConvergenceTest(Optimizer& record);
  //! Prints the iteration trace, then the coefficients.
  static void PrintIteration(const Optimizer& record, double old_value, double new_value);
  //! Prints "New Coefficients:" and x, five to a line.
  static void PrintCoefficients(const Optimizer& record);
  //! Name of the method code; empty for an unknown code.
  static std::string_view MethodName(const Optimizer& record);

  //! Judges the trial in the step-control state (ratio of actual to predicted decrease) and
  //! sets the next trial step: 0 stop, -1 shrink, 1 grow, 2 extend the bracket, 3 refine it.
  static int StepControl(double ratio, bool exact, Optimizer& record);
  //! Resets the step-control state at the base value f0 with the first trial step.
  static void ResetStepControl(Optimizer& record, double f0, double first_step);
  //! The sub-iterations along x = x0 - step d from the value f0 at x0 (and, in exact mode,
  //! the exact line search with the tolerance); x is left at x0 - best step d and the best
  //! value is returned.
  static double LineSearch(Optimizer& record, double f0, LineFunction objective, void* context, bool exact,
                           double tolerance);
  //! One hill-climbing iteration from value (f at x, gradient g, inverse Hessian H).
  static void HillClimbStep(double& value, LineFunction objective, Optimizer& record, void* context);
  //! The Marquardt form of the step (NLPAR MARQUARDT): H from (H^-1 + l diag(H^-1))^-1,
  //! the damping l raised by the Marquardt factor until the value falls.
  static void MarquardtHillClimbStep(double& value, LineFunction objective, Optimizer& record, void* context);
  //! Repairs d = H g against g; the slope g'd (0 when no direction is usable).
  static double DirectionCheck(const double* gradient, Optimizer& record);
  //! Damped BFGS update of H from the old and new coefficients and gradients.
  static void BFGSUpdate(Optimizer& record);
  //! The generic driver: gradient callback, the initial-Hessian callback on the first
  //! iteration and the Hessian-update callback afterwards, then HillClimbStep, until the
  //! status is set or the iteration limit; x and H go to the results (covariance mode 2).
  static void RunHillClimbing(Optimizer& record, void* context, RegressionResults* results);
  //! Hessian callback that leaves H as it is.
  static void KeepInverseHessian(Optimizer& record, void* context);
  //! Hessian callback: H := the inverse of the diagonal of the summed squares of the
  //! derivative rows over the sample.
  static void DiagonalOuterProducts(Optimizer& record, void* context);
  //! Polak-Ribiere conjugate gradients with exact line searches (needs the hill arrays and
  //! the line function and gradient callbacks).
  static void ConjugateGradient(Optimizer& record, void* context);

  //! Copies the sample into the Gauss-Newton part and sizes its n derivative series; with
  //! series, zero-filled residual and derivative arrays over the sample's range (error 1504
  //! when they cannot be had).
  static void SetSampleRange(Optimizer& record, std::int64_t n, const ESample& sample, bool with_series);
  //! value := the objective at x (NA when the residuals fail); then the derivative series
  //! and the cross products. Returns the rank of J'J (0 without parameters).
  static std::int64_t EvaluateWithDerivatives(double& value, Optimizer& record, void* context);
  //! One Gauss-Newton iteration from x (value the objective there); ok is false when the
  //! step could not be formed.
  static void GaussNewtonStep(bool& ok, double value, Optimizer& record, void* context);
  //! The Marquardt form of the Gauss-Newton step.
  static void MarquardtStep(bool& ok, double value, Optimizer& record, void* context);
  //! The whole Gauss-Newton loop; result 1 when it stopped on the status, 0 at the limit.
  static void RunGaussNewton(int& result, Optimizer& record, void* context);
};

//! The one-dimensional function of a line search: the objective at x0 - step d.
using StepFunction = double (*)(double step, void* context);

//! Brent's minimisation of f between a and b (either order) with the absolute tolerance;
//! writes the minimising step and returns its value.
double LineMinimize(double* step, double a, double b, StepFunction f, double tolerance, void* context);

//! Context of LineFunction: the objective along the record's direction from x0.
struct LineContext {
  Optimizer* record = nullptr;
  LineFunction objective = nullptr;
  void* context = nullptr;
};
//! x := x0 - step d, evaluated; counts the call.
double LineFunctionAt(double step, void* line_context);

//! The program-wide alpha cycle of the direction check (0 to 7).
int& AlphaCycle();

//! Name of a method code; empty for an unknown code.
std::string_view OptimizerMethodName(std::int32_t code);
//! Base derivative step of a derivative order (1, 2 or 3).
double DerivativeBaseStep(std::int32_t order);

}  // namespace quob::estimation
