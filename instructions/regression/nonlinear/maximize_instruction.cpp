// MAXIMIZE: estimates the free parameters of a parameter set by maximising the sum of a
// formula's contributions over a sample, with numerical derivatives of each entry's
// contribution for the gradient, the BHHH outer products and the robust covariance.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "estimation/optimise/constrained_step.h"
#include "estimation/covariance/covariance_engines.h"
#include "estimation/optimise/derivative_free.h"
#include "estimation/formula_value.h"
#include "estimation/optimise/forward_difference_pass.h"
#include "estimation/instruction_options.h"
#include "estimation/optimise/optimization_report.h"
#include "estimation/optimise/parmset_binding.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "instructions/regression/nonlinear/maximize_instruction.h"
#include "instructions/regression/option_formula.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/machine/block_formula.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "language/working_calendar.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::Optimizer;
using estimation::OptimizerMethod;

// Maximises a weighted sum of formula values over a sample by choosing the parameters of a
// parameter set. InstrMAX binds the parameters, fixes which entries count, runs an optional
// preliminary pass and the main pass, then builds covariance, output series and the report. All
// steps share one MaximizeRun, whose mask, weights and stored contributions feed both Objective
// and Gradient. The optimizers minimise, so Objective returns minus the sum and the sign is turned
// back for the report. Evaluating a point stores it in the parameter set, so code that tries other
// points must store the current one again afterwards.
enum Option : int {
  kPri, kVcv, kIte, kTra, kSmp, kRob, kLag, kLwi, kLwf, kDam, kMet, kPme, kPit, kRec, kSta, kPar, kCvc, kSub,
  kDer, kHes, kTit, kRej, kOnl, kEst, kClu, kWei, kLik, kT0, kShu,
};

constexpr int kErrMissingParameter = 403;
constexpr int kErrNoEntries = 510;
constexpr int kErrOptionRange = 1505;
constexpr int kErrTooFewEntries = 4470;
// METHOD choices BHH BFG SIM GEN ANN GA CG EVA and PMETHOD's BHH BFG SIM GEN ANN GA CG.
constexpr std::int32_t kMethodCodes[] = {3, 1, 4, 5, 9, 10, 8, 11};
// Parallel to kMethodCodes: choice 3 is index 2 in both, code 4 and "SIM". The preliminary choice
// is clamped to 7, which leaves out the last pair.
constexpr const char* kMethodWords[] = {"BHH", "BFG", "SIM", "GEN", "ANN", "GA", "CG", "EVA"};

bool Valid(double v) { return runtime::IsValidValue(v); }

using transform::SeriesParameter;

// State of one run, handed to the callbacks as an untyped pointer. Indexing differs by field: mask
// and the contribution vectors start at entry first, weights at entry 0. Changing first therefore
// means trimming mask as well.
struct MaximizeRun {
  estimation::ParmsetBinding binding;
  Optimizer record;
  std::int64_t* frml = nullptr;
  std::unique_ptr<interp::BlockFormula> block;  // the formula over blocks of entries, when it can be
  std::vector<double> points;                   // the perturbed points of the one-pass gradient
  estimation::ESample sample;
  std::vector<std::int16_t> mask;     // entry start..end
  std::vector<double> weights;        // entry-indexed from 0; empty: none
  // An empty vector means the option was not given.
  std::vector<std::int64_t> start_code, reject, only, estimate;
  bool reject_constraints = false;
  std::int64_t first = 0, last = -1;  // sample range
  std::vector<double> base, plus, minus, plus2, minus2;  // entry-indexed from first
  std::vector<double> derivatives;    // n columns of last - first + 1
  std::vector<double> hessian;        // HES, n x n
  // The contributions of the last objective value and its point: the gradient at that
  // point starts from them (not with STARTUP or ESTIMATE, which may change the data).
  std::vector<double> last_x, last_values;
  // Tells Gradient that last_values belong to last_x and may stand in for a new evaluation.
  bool last_valid = false;
  bool gradient_incomplete = false;  // the last gradient met a contribution without a value

  std::int64_t Length() const { return last - first + 1; }
  // An empty mask includes all entries.
  bool Included(std::int64_t t) const { return mask.empty() || mask[static_cast<std::size_t>(t - first)] != 0; }
  double Weight(std::int64_t t) const { return weights.empty() ? 1.0 : weights[static_cast<std::size_t>(t)]; }
  // Column i starts at i * Length(), so derivatives has to be sized after the range is final.
  double* Derivative(std::int64_t i) { return derivatives.data() + i * Length(); }
};

double EvaluateCodeAt(std::vector<std::int64_t>& code, std::int64_t t, bool* ok) {
  return estimation::FormulaValueAt(code.data(), t, ok);
}

double FormulaAt(std::int64_t* code, std::int64_t t) { return estimation::FormulaValueAt(code, t); }

// Stores x and tries it: false when ONLYIF, REJECT or an active constraint refuses it. The
// STARTUP runs in between.
bool Admits(MaximizeRun& run, const double* x) {
  // The point is stored before the tests because their formulas read the parameters from there. A
  // refused point stays stored.
  estimation::ParmsetStore(run.binding, x);
  bool ok = true;
  if (!run.only.empty()) {
    // ONLYIF runs before STARTUP and must produce a valid non-zero value; a failed or missing
    // result refuses the point.
    const double v = EvaluateCodeAt(run.only, run.first, &ok);
    if (!ok || !Valid(v) || v == 0) return false;
  }
  if (!run.start_code.empty()) EvaluateCodeAt(run.start_code, run.first, &ok);
  // REJECT runs after STARTUP and can use what it set. Unlike ONLYIF, a formula that cannot be
  // evaluated does not refuse the point.
  if (!run.reject.empty()) {
    const double v = EvaluateCodeAt(run.reject, run.first, &ok);
    if (ok && v != 0) return false;
  }
  // Constraints refuse a point just while RunPass has switched this on, for methods that do not
  // handle them in their own steps.
  return !(run.reject_constraints && estimation::ParmsetAnyActive(run.binding));
}

// The contributions of entries first .. first + count - 1 at the stored point, by the block
// form (the machine's values to the last bit); NA at excluded entries.
void BlockValues(MaximizeRun& run, std::int64_t first, int count, double* out) {
  // The block form works out excluded entries too; they are overwritten with NA afterwards so that
  // both evaluation routes give the same pattern.
  run.block->Evaluate(first, count, out);
  if (!run.mask.empty())
    for (int k = 0; k < count; ++k)
      if (run.mask[static_cast<std::size_t>(first - run.first + k)] == 0) out[k] = runtime::MissingValue();
}

// Stores x and fills the contributions (NA at excluded entries); false when the point is
// rejected.
bool Evaluate(MaximizeRun& run, const double* x, std::vector<double>& values) {
  // A refused point leaves values untouched and is not counted as a function call.
  if (!Admits(run, x)) return false;
  ++run.record.function_calls;
  values.resize(static_cast<std::size_t>(run.Length()));
  if (run.block != nullptr) {
    // The last block takes the remainder: were a block 64 entries, a range of 150 would go as 64,
    // 64 and 22.
    for (std::int64_t from = 0; from < run.Length(); from += interp::BlockFormula::kBlockEntries) {
      const auto count = static_cast<int>(std::min<std::int64_t>(run.Length() - from, interp::BlockFormula::kBlockEntries));
      BlockValues(run, run.first + from, count, values.data() + from);
    }
    return true;
  }
  // Entries are evaluated in ascending order, since a recursive formula may read the results of
  // earlier entries.
  for (std::int64_t t = run.first; t <= run.last; ++t)
    values[static_cast<std::size_t>(t - run.first)] = run.Included(t) ? FormulaAt(run.frml, t) : runtime::MissingValue();
  return true;
}

void PointBlock(std::int64_t i, std::int64_t first, int count, double* out, void* context) {
  auto& run = *static_cast<MaximizeRun*>(context);
  const auto n = static_cast<std::size_t>(run.record.n);
  // Stores perturbed point i before its block is evaluated. The parameter set is left at the last
  // such point, which is why Gradient stores x again at its end.
  estimation::ParmsetStore(run.binding, run.points.data() + static_cast<std::size_t>(i) * n);
  BlockValues(run, first, count, out);
}

// The forward differences of every parameter in one pass over the entries, each block at
// all the perturbed points in turn, with the sums of separate evaluations to the last bit.
// Only for a formula the block form takes and no STARTUP (which may set what the formula
// reads at each point); every point is tried first, and when one is refused the
// differences go one parameter at a time (false).
bool OnePassDifferences(MaximizeRun& run, const double* x, double* squares) {
  Optimizer& o = run.record;
  const std::int32_t order = o.settings.derivative_order;  // 2 and 3: central forms
  // Central forms also need points on the other side of x, which this pass does not build.
  if (run.block == nullptr || !run.start_code.empty() || order == 2 || order == 3 || o.n <= 0) return false;
  const auto n = static_cast<std::size_t>(o.n);
  // Row i is x with parameter i moved by its step: x = (1, 3) with steps 0.01 gives (1.01, 3) and
  // (1, 3.01).
  run.points.resize(n * n);
  for (std::size_t i = 0; i < n; ++i) {
    double* point = run.points.data() + i * n;
    std::copy_n(x, n, point);
    point[i] = x[i] + o.derivative_steps()[i];
    // Refusal comes before any derivative or gradient value is written, so the caller can start
    // its own loop afresh.
    if (!Admits(run, point)) return false;
  }
  estimation::ForwardDifferences d;
  d.n = o.n;
  d.first = run.first;
  d.last = run.last;
  d.block_entries = interp::BlockFormula::kBlockEntries;
  // The caller must have filled base at x already; the pass takes its differences from it.
  d.base = run.base.data();
  d.steps = o.derivative_steps();
  d.mask = run.mask.empty() ? nullptr : run.mask.data();
  d.weights = run.weights.empty() ? nullptr : run.weights.data();
  d.derivatives = run.derivatives.data();
  d.gradient = o.g();
  d.squares = squares;
  run.gradient_incomplete = estimation::ForwardDifferencePass(d, &PointBlock, &run);
  // One call per perturbed point, matching the count the separate evaluations would give.
  o.function_calls += o.n;
  return true;
}

double Objective(MaximizeRun& run, const double* x) {
  // Cleared first, so that a refused point cannot leave an older point marked as reusable.
  run.last_valid = false;
  if (!Evaluate(run, x, run.last_values)) return runtime::MissingValue();
  run.last_x.assign(x, x + run.record.n);
  // Set before summing: the contributions are complete even when one of them is missing and the
  // objective has no value.
  run.last_valid = run.start_code.empty() && run.estimate.empty();
  double sum = 0;
  for (std::int64_t t = run.first; t <= run.last; ++t) {
    if (!run.Included(t)) continue;
    const double v = run.last_values[static_cast<std::size_t>(t - run.first)];
    // One included entry without a value makes the whole objective missing, so the search cannot
    // gain by losing entries.
    if (!Valid(v)) return runtime::MissingValue();
    sum += run.Weight(t) * v;
  }
  // With weighted contributions 2 and 3 the optimizer sees -5.
  return -sum;
}

double ObjectiveCallback(const double* x, void* context) { return Objective(*static_cast<MaximizeRun*>(context), x); }

// Numerical derivatives of every contribution; g the gradient of minus the sum, H the
// BHHH inverse or the diagonal start on the first iteration.
void Gradient(MaximizeRun& run, bool bhhh, bool first, bool fixed_steps) {
  Optimizer& o = run.record;
  const std::int64_t n = o.n, len = run.Length();
  const std::int32_t order = o.settings.derivative_order;
  double* H = o.inverse_hessian();
  // Perturbations are made in a copy; o.x() keeps the current point throughout.
  std::vector<double> x(o.x(), o.x() + n);
  bool diagonal = false;
  // A HES matrix replaces the diagonal start on the first non-BHHH iteration. Its lower triangle
  // goes into packed storage.
  if (first && !bhhh && !run.hessian.empty()) {
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = 0; j <= i; ++j) H[numerics::PackedIndex(i, j)] = run.hessian[static_cast<std::size_t>(i + j * n)];
    Optimizer::DerivativeSteps(o, x.data(), false);
  } else if (first || fixed_steps) {
    Optimizer::DerivativeSteps(o, x.data(), true);
    // The diagonal start is wanted when neither HES nor BHHH supplies H. On later iterations H
    // holds the BFGS approximation and must survive this call.
    diagonal = first && !bhhh && !fixed_steps;
  } else {
    Optimizer::DerivativeSteps(o, x.data(), false);
  }
  std::fill_n(o.g(), n, 0.0);
  run.gradient_incomplete = false;
  // H is cleared only when it is rebuilt below; otherwise the accumulated updates would be lost.
  if (bhhh || diagonal) std::fill_n(H, o.PackedSize(), 0.0);
  // Reuse demands exact equality with the last point, which saves one pass over the sample when
  // the objective has just been computed here.
  if (run.last_valid && std::equal(x.begin(), x.end(), run.last_x.begin())) run.base = run.last_values;
  else Evaluate(run, x.data(), run.base);
  std::vector<double> squares(static_cast<std::size_t>(n));
  const bool together = OnePassDifferences(run, x.data(), squares.data());
  // The one-pass route returns the weighted sums of squares, which the separate loop gathers as
  // hii.
  if (together && diagonal)
    for (std::int64_t i = 0; i < n; ++i) H[numerics::PackedIndex(i, i)] = squares[static_cast<std::size_t>(i)];
  // Runs when the one-pass route declined, with one to four evaluations per parameter depending on
  // the derivative order.
  for (std::int64_t i = 0; i < n && !together; ++i) {
    const double h = o.derivative_steps()[i];
    const double xi = x[static_cast<std::size_t>(i)];
    x[static_cast<std::size_t>(i)] = xi + h;
    Evaluate(run, x.data(), run.plus);
    if (order >= 2) {
      x[static_cast<std::size_t>(i)] = xi - h;
      Evaluate(run, x.data(), run.minus);
    }
    if (order == 3) {
      x[static_cast<std::size_t>(i)] = xi + 2 * h;
      Evaluate(run, x.data(), run.plus2);
      x[static_cast<std::size_t>(i)] = xi - 2 * h;
      Evaluate(run, x.data(), run.minus2);
    }
    // Put back from the saved value rather than by subtracting the step, so no rounding error
    // builds up across parameters.
    x[static_cast<std::size_t>(i)] = xi;
    double* column = run.Derivative(i);
    double gi = 0, hii = 0;
    for (std::int64_t k = 0; k < len; ++k) {
      const std::int64_t t = run.first + k;
      // Excluded entries and those without a usable difference keep NA in the column.
      column[k] = runtime::MissingValue();
      if (!run.Included(t)) continue;
      const auto u = static_cast<std::size_t>(k);
      double d;
      // For f = x * x at x = 3 with h = 1, the forward form gives 16 - 9 = 7, order 2 gives (16 -
      // 4) / 2 = 6, and order 3 gives (128 - 25 - 32 + 1) / 12 = 6.
      if (order == 2) d = (run.plus[u] - run.minus[u]) / (2 * h);
      else if (order == 3) d = (8 * run.plus[u] - run.plus2[u] - 8 * run.minus[u] + run.minus2[u]) / (12 * h);
      else d = (run.plus[u] - run.base[u]) / h;
      // The entry is dropped from this parameter's sums alone, and the flag lets RunHillClimbing
      // doubt a convergence that rests on such a gradient.
      if (!Valid(d)) {
        run.gradient_incomplete = true;
        continue;
      }
      const double w = run.Weight(t);
      // Subtracted because the function being minimised is minus the weighted sum.
      gi -= w * d;
      column[k] = d;
      hii += w * d * d;
    }
    o.g()[i] = gi;
    if (diagonal) H[numerics::PackedIndex(i, i)] = hii;
  }
  // The evaluations above left a perturbed point in the parameter set.
  estimation::ParmsetStore(run.binding, o.x());
  if (bhhh) {
    std::vector<double> row(static_cast<std::size_t>(n));
    // An entry adds its outer product when all n derivatives are valid; a partial row would
    // distort the cross terms.
    for (std::int64_t k = 0; k < len; ++k) {
      if (!run.Included(run.first + k)) continue;
      bool usable = true;
      for (std::int64_t i = 0; i < n && usable; ++i) {
        row[static_cast<std::size_t>(i)] = run.Derivative(i)[k];
        usable = Valid(row[static_cast<std::size_t>(i)]);
      }
      if (usable) numerics::AddScaledOuterProduct(H, row.data(), n, run.Weight(run.first + k));
    }
  }
  // Turns the accumulated matrix into its inverse in place: a diagonal element of 4 becomes 0.25.
  if (bhhh || diagonal) numerics::CholeskyFactor(H, n, numerics::kCholeskyInverse);
}

void GradientCallback(Optimizer&, void* context) {
  // Conjugate gradients use the gradient alone. This combination of flags neither clears nor
  // refills H and ignores HES.
  Gradient(*static_cast<MaximizeRun*>(context), false, false, true);
}

void RunHillClimbing(MaximizeRun& run, std::int32_t method, std::int64_t limit, bool trace) {
  Optimizer& o = run.record;
  const std::int64_t n = o.n;
  // Any bound constraint switches BHHH off, so the bhhh flag and not the requested method decides
  // what happens below.
  const bool constrained = run.binding.m > 0;
  // With constraints BHHH and BFGS both become BFGS with inequalities.
  const bool bhhh = method == static_cast<std::int32_t>(OptimizerMethod::kBhhh) && !constrained;
  o.method = constrained ? static_cast<std::int32_t>(OptimizerMethod::kBfgsInequalities) : method;
  Optimizer::AllocateHillClimbing(o, n, false);
  o.status = 0;
  o.subiteration_count = 0;
  bool ok = true;
  // Besides the starting value, this leaves the contributions that the first Gradient call can
  // reuse.
  double value = Objective(run, o.x());
  // Kept to recognise, after the loop, a search that did not move.
  const std::vector<double> start(o.x(), o.x() + n);
  for (std::int64_t j = 1; j <= limit; ++j) {
    std::copy_n(o.x(), n, o.x0());
    // With ESTIMATE this gradient still belongs to the old data and serves the BFGS update; BHHH
    // is held back here because it is recomputed a few lines down.
    Gradient(run, bhhh && !(j > 1 && !run.estimate.empty()), j == 1, false);
    // The update needs a previous step, so the first iteration runs on the H that Gradient set up.
    if (j > 1 && !bhhh) {
      if (constrained) estimation::ConstrainedBFGSUpdate(o, run.binding);
      else Optimizer::BFGSUpdate(o);
    }
    // ESTIMATE may change what the formula reads. Value and gradient are therefore taken again at
    // the same point, after the update has compared gradients under the old data.
    if (j > 1 && !run.estimate.empty()) {
      EvaluateCodeAt(run.estimate, run.first, &ok);
      value = Objective(run, o.x());
      Gradient(run, bhhh, false, false);
    }
    estimation::HillClimbIteration(value, &ObjectiveCallback, o, run.binding, &run, j, constrained, trace);
    // A non-zero status ends the search; running out of iterations leaves it at 0.
    if (o.status != 0) break;
  }
  // The search never left its start although the gradient there is not negligible (its
  // adjusted squared norm above the criterion) or could not be had: no convergence.
  if (o.status == 1 && std::equal(start.begin(), start.end(), o.x()) &&
      (o.gradient_norm > o.settings.criterion || run.gradient_incomplete))
    o.status = 0;
  estimation::ParmsetStore(run.binding, o.x());
}

void RunPass(MaximizeRun& run, std::int32_t method, const char* word, std::int64_t limit, bool preliminary, double t0,
             bool trace) {
  Optimizer& o = run.record;
  // These codes are SIM, GEN, ANN, GA and CG in the tables above. They have no constrained step
  // here, so violating points are refused instead.
  const bool rejecting = method == 4 || method == 5 || method == 9 || method == 10 || method == 8;
  run.reject_constraints = rejecting && run.binding.m > 0;
  // An equality constraint cannot be kept by refusing points, as almost no trial point would
  // satisfy it. A preliminary pass is skipped with a warning, while the main pass is an error.
  if (run.reject_constraints && estimation::ParmsetHasEquality(run.binding)) {
    if (preliminary) {
      runtime::ReportWarning(estimation::kWarnPassSkipped, word);
      run.reject_constraints = false;
      return;
    }
    runtime::ReportError(estimation::kErrMethodCannotMove, word);
  }
  o.settings.iterations = limit;
  o.status = 0;
  // Without free parameters there is nothing to search, but the method is still recorded for the
  // code that follows.
  if (o.n == 0) {
    o.method = method;
    return;
  }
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
    default: estimation::RunDerivativeFree(method, o, &ObjectiveCallback, &run, t0); break;
  }
  // Switched off again so that later evaluations at the estimates are not refused by a constraint.
  run.reject_constraints = false;
  estimation::ParmsetStore(run.binding, o.x());
}

// The sample: range, SMPL, WEIGHT, and the entries where the formula has no value at the
// start values (excluded for the whole estimation).
void SetUpSample(MaximizeRun& run, const OptionFormula& smpl, const OptionFormula& weight) {
  estimation::ESample& s = run.sample;
  s.start = EntryParameter(2);
  s.end = EntryParameter(3);
  language::ESample::Normalize(s);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  language::ESample::Check(s);
  run.first = s.start;
  run.last = s.end;
  // Starts with all entries included. Entries where the formula itself has no value are removed
  // later, by InstrMAX.
  run.mask.assign(static_cast<std::size_t>(run.Length()), 1);
  for (std::int64_t t = run.first; t <= run.last; ++t)
    if (!s.Included(t)) run.mask[static_cast<std::size_t>(t - run.first)] = 0;
  if (weight.OrNull() != nullptr) {
    // Sized to last + 1 because weights are looked up by entry number, not by distance from first.
    run.weights.assign(static_cast<std::size_t>(run.last + 1), 0.0);
    for (std::int64_t t = run.first; t <= run.last; ++t) {
      // The current entry is set before the option formula is evaluated at it.
      language::GetInterpreterCells().current_entry = t;
      double w = 0;
      // A failed, missing or negative weight excludes the entry. A weight of 0 keeps it in the
      // sample with no influence on the sum.
      if (!weight.Evaluate(&w) || !Valid(w) || w < 0) run.mask[static_cast<std::size_t>(t - run.first)] = 0;
      else run.weights[static_cast<std::size_t>(t)] = w;
    }
  }
}

// Makes the sample refer to the run's own vectors. The pointers are borrowed, so this has to
// follow the last change to mask, weights and first.
void PointSampleAtMask(MaximizeRun& run) {
  estimation::ESample& s = run.sample;
  s.start = run.first;
  s.end = run.last;
  s.mask = run.mask.data();
  s.mask_origin = run.first;
  s.weight = run.weights.empty() ? nullptr : run.weights.data();
  // With no excluded entry the mask pointer is dropped, leaving a plain range.
  if (std::find(run.mask.begin(), run.mask.end(), std::int16_t{0}) == run.mask.end()) s.mask = nullptr;
}

// The robust (sandwich) covariance H S H with S from the derivative rows.
void RobustCovariance(MaximizeRun& run, std::vector<double>& covariance, estimation::CovarianceOptions& options,
                      const OptionFormula& cluster, const CovarianceRequest& request, LagWindow& window,
                      std::vector<double>& clusters) {
  const std::int64_t n = run.record.n;
  estimation::ESample& s = run.sample;
  if (cluster.OrNull() != nullptr) {
    // Entries whose cluster formula fails keep a missing value.
    clusters.assign(static_cast<std::size_t>(run.last + 1), runtime::MissingValue());
    for (std::int64_t t = run.first; t <= run.last; ++t) {
      language::GetInterpreterCells().current_entry = t;
      double v = 0;
      if (cluster.Evaluate(&v)) clusters[static_cast<std::size_t>(t)] = v;
    }
  }
  // The caller owns options, window and clusters, because the report reads options after this
  // function has returned.
  SetUpCovarianceOptions(options, window, request, clusters.empty() ? nullptr : clusters.data(), s);
  // The scores of a weighted sum are the weighted derivative rows.
  std::vector<double> weighted;
  const double* rows_data = run.derivatives.data();
  if (!run.weights.empty()) {
    // Weighting happens in a copy, as the derivatives are also written to the DER output without
    // weights.
    weighted = run.derivatives;
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t t = run.first; t <= run.last; ++t)
        weighted[static_cast<std::size_t>(i * run.Length() + t - run.first)] *= run.Weight(t);
    rows_data = weighted.data();
  }
  std::vector<estimation::ColumnReader> columns;
  // Subtracting run.first from the column address lets the reader index by entry number: entry t
  // lands on row t - first of column i.
  for (std::int64_t i = 0; i < n; ++i)
    columns.push_back(
        estimation::ColumnReader::OfArray(rows_data + i * run.Length() - run.first, run.first, run.last, 0));
  estimation::ColumnRows rows;
  estimation::ColumnRows::BuildFromColumns(rows, std::move(columns), &s);
  estimation::CovarianceContext context;
  estimation::CovarianceContext::Init(context, n, n, rows.source);
  context.options = &options;
  // The rows carry their weights already: the engine sees the sample without them.
  estimation::ESample unweighted = s;
  unweighted.weight = nullptr;
  estimation::SelectCovarianceMiddle(context.middle.data(), nullptr, context, 0, unweighted);
  // The old covariance is copied because it is both the outer factor and the place the result
  // goes.
  std::vector<double> bread = covariance;
  numerics::MultiplySymSandwich(context.middle.data(), bread.data(), covariance.data(), n);
}

}  // namespace

void InstrMAX() {
  const interp::ParameterBlock& parameters = interp::CurrentParameters();
  if (parameters.Count() < 1 || parameters.Record(1).Object() == nullptr)
    runtime::ReportError(kErrMissingParameter, "MAXIMIZE", "frml");
  auto* formula = static_cast<language::FRML*>(parameters.Record(1).Object());
  // Zero iterations are accepted; a negative limit is refused before any work is done.
  if (estimation::OptionInteger(kIte) < 0)
    runtime::ReportError(kErrOptionRange, "ITERATIONS", static_cast<double>(estimation::OptionInteger(kIte)), ">= 0");
  auto run = std::make_unique<MaximizeRun>();
  run->frml = language::FRML::Code(formula, "MAXIMIZE");
  run->block = std::make_unique<interp::BlockFormula>(run->frml, nullptr);
  // Dropping the block form makes Evaluate go entry by entry and makes OnePassDifferences decline.
  if (!run->block->Ready() || run->block->Draws()) run->block.reset();
  estimation::ParmsetBind(estimation::OptionObject<language::PARMSET>(kPar), run->binding);
  const std::int64_t n = run->binding.n;
  const OptionFormula smpl(kSmp), weight(kWei), cluster(kClu);
  SetUpSample(*run, smpl, weight);
  run->start_code = estimation::OptionCode(kSta);
  run->reject = estimation::OptionCode(kRej);
  run->only = estimation::OptionCode(kOnl);
  run->estimate = estimation::OptionCode(kEst);
  if (const auto* h = estimation::OptionObject<language::MATRIX>(kHes)) {
    // The matrix must have one row per free parameter, which is why the binding comes first.
    if (h->Rows() != n) runtime::ReportError(605, static_cast<long>(n), static_cast<long>(n), static_cast<long>(h->Rows()),
                                             static_cast<long>(h->Cols()));
    if (h->RawData() == nullptr) runtime::ReportError(601, h->Name());
    const auto* d = static_cast<const double*>(h->RawData());
    run->hessian.assign(static_cast<std::size_t>(n * n), 0.0);
    // Expands packed storage to a full matrix by writing each value at (i, j) and at its mirror
    // (j, i).
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = 0; j <= i; ++j)
        run->hessian[static_cast<std::size_t>(i + j * n)] = run->hessian[static_cast<std::size_t>(j + i * n)] =
            d[numerics::PackedIndex(i, j)];
  }
  bool ok = true;
  // Run once before the first evaluation, so the choice of usable entries already reflects what
  // ESTIMATE sets.
  if (!run->estimate.empty()) EvaluateCodeAt(run->estimate, run->first, &ok);
  // Entries without a value at the start values are left out of the whole estimation.
  std::vector<double> x(run->binding.start);
  // Starting values that the point tests refuse leave no basis for an estimation.
  if (!Evaluate(*run, x.data(), run->base)) runtime::ReportError(kErrNoEntries);
  if (std::none_of(run->base.begin(), run->base.end(), Valid)) {
    // No entry gave a number: look for the first that does, one entry at a time (a
    // recursive formula may need its earlier entries), and evaluate again from there.
    std::int64_t t = run->first;
    while (t <= run->last && !(run->Included(t) && Valid(FormulaAt(run->frml, t)))) ++t;
    if (t > run->last) runtime::ReportError(kErrNoEntries);
    // The mask loses as many leading elements as first moves: from entry 1 to entry 4 drops three,
    // and t - first stays the right index.
    run->mask.erase(run->mask.begin(), run->mask.begin() + (t - run->first));
    run->first = t;
    // The range is shorter now, so base is filled again to line up with the new first entry.
    if (!Evaluate(*run, x.data(), run->base)) runtime::ReportError(kErrNoEntries);
  }
  std::int64_t usable = 0;
  for (std::int64_t t = run->first; t <= run->last; ++t) {
    auto& m = run->mask[static_cast<std::size_t>(t - run->first)];
    // Such entries are masked out for good, so their missing values no longer make the objective
    // missing. An entry that loses its value later still does.
    if (m != 0 && !Valid(run->base[static_cast<std::size_t>(t - run->first)])) m = 0;
    if (m != 0) ++usable;
  }
  if (usable == 0) runtime::ReportError(kErrNoEntries);
  // There must be at least as many usable entries as free parameters.
  if (usable < n) runtime::ReportError(kErrTooFewEntries, "MAXIMIZE", static_cast<long>(usable), static_cast<long>(n));
  PointSampleAtMask(*run);
  // Allocated here because the length of the range is final from this point on.
  run->derivatives.assign(static_cast<std::size_t>(n * run->Length()), runtime::MissingValue());
  Optimizer& o = run->record;
  Optimizer::Init(o, n, false);
  o.maximize = 1;
  const bool trace = estimation::OptionSwitch(kTra);
  o.trace = trace ? 1 : 0;
  o.settings.subiterations = static_cast<std::int32_t>(estimation::OptionInteger(kSub));
  if (estimation::OptionSet(kCvc) && Valid(estimation::OptionReal(kCvc)))
    o.settings.criterion = estimation::OptionReal(kCvc);
  // The preliminary pass, if there is one, starts here; the main pass continues from whatever
  // point it leaves in o.x().
  std::copy(x.begin(), x.end(), o.x());
  // Choices are clamped to the tables, since they are used as index choice - 1 below.
  const std::int64_t choice = std::clamp<std::int64_t>(estimation::OptionInteger(kMet), 1, 8);
  const std::int64_t pchoice = std::clamp<std::int64_t>(estimation::OptionInteger(kPme), 1, 7);
  const double t0 = estimation::OptionSet(kT0) ? estimation::OptionReal(kT0) : 0.0;
  const std::int64_t piters = estimation::OptionSet(kPit) ? estimation::OptionInteger(kPit) : 0;
  if (piters > 0)
    RunPass(*run, kMethodCodes[pchoice - 1], kMethodWords[pchoice - 1], piters, true, t0, trace);
  const std::int32_t method = kMethodCodes[choice - 1];
  RunPass(*run, method, kMethodWords[choice - 1], estimation::OptionInteger(kIte), false, t0, trace);
  // Tests o.method and not the requested method, because RunHillClimbing changes it when
  // constraints are bound.
  const bool derivative_based = o.method == 1 || o.method == 2 || o.method == 3;
  estimation::OptimizationSummary summary;
  if (derivative_based) {
    // Taken before the extra Gradient call, whose flags leave H alone but fill the derivative
    // rows.
    summary.covariance = estimation::OptimizerCovariance(o, run->binding);
    // The derivative rows at the estimates (H stays that of the last iteration).
    if (estimation::OptionSwitch(kRob) || estimation::OptionGiven(kDer)) Gradient(*run, false, false, false);
  }
  // Declared at function level because summary keeps a pointer to options until the report at the
  // end.
  estimation::CovarianceOptions options;
  LagWindow window;
  std::vector<double> clusters;
  if (estimation::OptionSwitch(kRob) && derivative_based) {
    CovarianceRequest request;
    request.robust = true;
    request.lags = estimation::OptionReal(kLag);
    request.lags_given = estimation::OptionGiven(kLag);
    request.window = estimation::OptionGiven(kLwi) ? static_cast<int>(estimation::OptionInteger(kLwi)) : kWindowNone;
    request.damp = estimation::OptionReal(kDam);
    if (const auto* lwf = estimation::OptionObject<language::MATRIX>(kLwf)) {
      // Marked as given even when the matrix holds no data; the user window is then empty.
      request.user_window_given = true;
      if (lwf->RawData() != nullptr)
        request.user_window.assign(static_cast<const double*>(lwf->RawData()),
                                   static_cast<const double*>(lwf->RawData()) + lwf->ElementCount());
    }
    RobustCovariance(*run, summary.covariance, options, cluster, request, window, clusters);
    summary.robust = &options;
  }
  if (derivative_based) {
    // A parameter whose derivative is zero at every entry does not move the function.
    if (!(estimation::OptionSwitch(kRob) || estimation::OptionGiven(kDer))) Gradient(*run, false, false, false);
    // Relies on the derivative rows at the estimates, computed above exactly once whichever
    // options were chosen.
    for (std::int64_t i = 0; i < n; ++i) {
      const double* d = run->Derivative(i);
      bool zero = true;
      // Missing derivatives count as zero here, so a column with no valid non-zero value marks the
      // parameter.
      for (std::int64_t k = 0; k < run->Length() && zero; ++k) zero = !Valid(d[k]) || d[k] == 0;
      if (zero)
        estimation::MarkUnmovedParameter(summary.covariance, n, i, "MAXIMIZE",
                                         run->binding.parameters[static_cast<std::size_t>(i)].label);
    }
  }
  // Methods without derivatives leave these rows unfilled, so nothing is written for them.
  if (auto* der = estimation::OptionObject<language::MATRIX>(kDer); der != nullptr && derivative_based) {
    const std::vector<void*> elements = language::DimensionForOutput(der, n, 1);
    for (std::int64_t i = 0; i < n && i < static_cast<std::int64_t>(elements.size()); ++i) {
      auto* s = static_cast<language::SERIES*>(elements[static_cast<std::size_t>(i)]);
      language::SERIES::BeginWrite(s, {run->first, run->last});
      for (std::int64_t t = run->first; t <= run->last; ++t)
        *static_cast<double*>(language::SERIES::EntryAddress(s, t)) = run->Derivative(i)[t - run->first];
    }
  }
  // Evaluated at the final point for all methods, which also puts the estimates back in the
  // parameter set.
  const double final_value = Objective(*run, o.x());
  // A function without a value at the estimates has not converged.
  if (!Valid(final_value)) o.status = 0;
  std::vector<double> contributions;
  Evaluate(*run, o.x(), contributions);  // also where the sum was not a number
  // The same contributions can go to two series, the LIKELIHOOD option's and the fourth
  // parameter's. Excluded entries are written as NA.
  for (language::SERIES* target : {estimation::OptionGiven(kLik) ? estimation::OptionObject<language::SERIES>(kLik) : nullptr,
                                   SeriesParameter(4)}) {
    if (target == nullptr) continue;
    language::SERIES::BeginWrite(target, {run->first, run->last});
    for (std::int64_t t = run->first; t <= run->last; ++t)
      *static_cast<double*>(language::SERIES::EntryAddress(target, t)) = contributions[static_cast<std::size_t>(t - run->first)];
  }
  summary.description = "MAXIMIZE";
  summary.instruction = "MAXIMIZE";
  summary.title = estimation::OptionText(kTit);
  // Undoes the sign change made by Objective, so the reported value is the maximised sum.
  summary.function_value = -final_value;
  summary.show_errors = derivative_based;
  // EVALUATE suppresses the printed output even when printing is switched on.
  summary.print = estimation::OptionSwitch(kPri) && method != static_cast<std::int32_t>(OptimizerMethod::kEvaluateOnly);
  summary.vcv = estimation::OptionSwitch(kVcv);
  summary.sample = &run->sample;
  summary.log_likelihood = true;
  summary.publish_flags = 0x65;
  // Comes last because the summary refers to the sample and the covariance options by pointer,
  // both still alive here.
  estimation::ReportOptimization(summary, o, run->binding);
}

void InstallMaximizeHandler() {
  // Looks the instruction up by its key; the table is indexed from 0 while rows count from 1.
  const auto table = interp::InstructionTable();
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == "MAX") interp::RegisterInstructionHandler(n, &InstrMAX);
}

}  // namespace quob::regression
