// NLLS: estimates the free parameters of a parameter set that appear in a formula by
// Gauss-Newton on the residuals y - f (or f itself without a dependent series), with
// forward-difference derivative series, or by a derivative-free method on their sum of
// squares. JAC, SV and SPREAD turn the criterion into the concentrated likelihood; WEIGHT
// weights the criterion, the cross products and the covariance.
#include "instructions/regression/nonlinear/nlls_instruction.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "estimation/optimise/constrained_gauss_newton.h"
#include "estimation/covariance/covariance_engines.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/optimise/derivative_free.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/formula_value.h"
#include "estimation/instruction_options.h"
#include "estimation/least_squares/instrument_list.h"
#include "estimation/optimise/optimization_report.h"
#include "estimation/optimise/optimizer.h"
#include "estimation/optimise/parmset_binding.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_labels.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "instructions/regression/option_formula.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/machine/block_formula.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/machine/regression_record.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/order_statistics.h"

namespace quob::regression {
namespace {

using estimation::Optimizer;
using estimation::OptimizerMethod;

// The values are positions in the instruction's option list, counted from 0 in the order written,
// and every option lookup in InstrNLL goes by them. Inserting or moving a name shifts all the
// names after it, so the order has to agree with the instruction's option table.
enum Option : int {
  kFrm, kJac, kSv, kSta, kRej, kOnl, kEst, kSmp, kSpr, kWei, kMet, kPme, kIte, kPit, kSub, kTra, kCvc, kPar,
  kIns, kWma, kIwm, kRob, kLag, kLwi, kLwf, kDam, kClu, kOpt, kSec, kZum, kCen, kPri, kVcv, kTit, kDer, kDfc,
  kZud, kUpd, kJro, kT0, kHc1, kShu,
};

constexpr int kErrRequires = 210;
constexpr int kErrNoInstruments = 1408;
constexpr int kErrNoEntries = 510;
constexpr int kErrOptionRange = 1505;
constexpr int kErrTooFewEntries = 4470;
constexpr int kErrOverflow = 4471;
// Bound on the size of a formula value. A value at the bound still has a finite square, 1e200, so
// a larger one is turned away before it can spoil a sum of squares.
constexpr double kHuge = 1e100;
// log(2 pi) + 1, the constant of the concentrated normal log likelihood: 1.837877 + 1.
constexpr double kLogTwoPiPlusOne = 2.8378770664093453;
constexpr int kNllsStatistics = 0x15F;
constexpr int kPublishNlls = 0x77;
// METHOD choices GAU SIM GEN ANN GA EVA; PMETHOD's GAU SIM GEN ANN GA.
constexpr std::int32_t kMethodCodes[] = {6, 4, 5, 9, 10, 11};

bool Valid(double v) { return runtime::IsValidValue(v); }

using transform::SeriesParameter;

// The state of one NLLS run. The optimiser's callbacks receive it as an untyped pointer and cast
// it back, so it must outlive the optimiser calls. Arrays marked entry-indexed are addressed by
// the entry number t itself, not by t less the start of the sample.
struct NllsContext {
  std::int64_t* frml = nullptr;
  std::unique_ptr<interp::BlockFormula> block;  // the formula over blocks of entries, when it can be
  std::vector<std::int64_t> only, start_code, reject, jacobian, estimate, variance_code;
  const double* dependent = nullptr;  // entry-indexed, null without a dependent series
  double* variance = nullptr;         // entry-indexed SV or SPREAD values, null without
  double* log_weights_sum = nullptr;
  estimation::ParmsetBinding binding;
  // Three modes of NllsResiduals. raw leaves out the variance and likelihood scaling,
  // allow_missing records a missing residual instead of failing the point, and constraint_check
  // fails any point that has active constraints.
  bool raw = false, allow_missing = false, constraint_check = false;
  // The terms of the log likelihood that do not come from the sum of squares: sum of
  // log|jacobian|, less half the sum of log variance, plus weight_log_sum. The last successful
  // evaluation leaves it here.
  double log_term = 0;
  std::int64_t visited = 0;
  double weight_log_sum = 0;  // 0.5 sum of log w over the sample (WEIGHT)
  Optimizer record;
  estimation::ESample sample;
  estimation::CovarianceContext gmm;  // the instruments, with INSTRUMENTS
  estimation::CovarianceOptions options;
  LagWindow window;
  bool instruments = false;
  bool centre = false;  // CENTER: the middle matrices centre the moment contributions
  // The residuals of the last evaluation into the optimiser's residual array: the driver
  // evaluates again at the point the line search accepted, which they already hold.
  std::vector<double> cached_x;
  // log_term and visited as they stood with cached_x. They are kept apart because derivative
  // evaluations at perturbed points overwrite the live fields.
  double cached_log_term = 0;
  std::int64_t cached_visited = 0;
  // cached says that the optimiser's residual array holds the residuals at cached_x; cacheable
  // says that this run may use the cache at all.
  bool cached = false, cacheable = false;
  std::vector<double> points;  // the perturbed points of the one-pass gradient, one after another
  // Tells a failure by size from other failures: callers test it for nonzero after a false return
  // and then report an overflow.
  double huge_value = 0;  // the formula's value that failed the last evaluation by its size
};

double Evaluate(std::int64_t* code, std::int64_t t, bool* ok) { return estimation::FormulaValueAt(code, t, ok); }

// Fills residuals[t] for the included entries at the point x and answers false when the point is
// not admissible. The parameter set is left holding x, so a caller that tries a perturbed point
// has to store its own point again. On failure the array may be partly written.
bool NllsResiduals(const double* x, double* residuals, const estimation::ESample& s, void* data) {
  auto& c = *static_cast<NllsContext*>(data);
  // Comes before the cache test so that the parameter set holds x even when the residuals are not
  // computed again.
  estimation::ParmsetStore(c.binding, x);
  // Only plain evaluations into the optimiser's own array take part in the cache. Those into a
  // derivative array, and those with raw or allow_missing set, neither read nor change it.
  const bool own = residuals == c.record.gn.residuals && c.cacheable && !c.raw && !c.allow_missing;
  if (own && c.cached && std::equal(c.cached_x.begin(), c.cached_x.end(), x)) {
    c.log_term = c.cached_log_term;
    c.visited = c.cached_visited;
    return true;
  }
  // The array is about to be overwritten, so the cache is dropped first; a failure part of the way
  // through then cannot leave it marked as good.
  if (own) c.cached = false;
  bool ok = true;
  // ONLYIF is evaluated once, at the first entry, and the point passes only with a valid nonzero
  // value. A missing value rejects it here, whereas a missing REJECT value below lets it through.
  if (!c.only.empty()) {
    const double v = Evaluate(c.only.data(), s.start, &ok);
    if (!ok || !Valid(v) || v == 0) return false;
  }
  // Runs for its effects and its value is dropped. It has to come before the loop, since the
  // formula may read what it sets.
  if (!c.start_code.empty()) Evaluate(c.start_code.data(), s.start, &ok);
  if (!c.reject.empty()) {
    const double v = Evaluate(c.reject.data(), s.start, &ok);
    if (ok && Valid(v) && v != 0) return false;
  }
  if (c.constraint_check && estimation::ParmsetActiveConstraints(c.binding) > 0) return false;
  double log_term = 0;
  std::int64_t visited = 0;
  double values[interp::BlockFormula::kBlockEntries];
  // An empty block, ending before the first entry, so the first included entry loads one. A new
  // block begins at the included entry that needs it; excluded entries between two blocks are
  // never evaluated.
  std::int64_t block_first = s.start, block_end = s.start - 1;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    double f = 0;
    if (c.block != nullptr) {
      if (t > block_end) {
        block_first = t;
        const std::int64_t left = s.end - t + 1;
        const int count = static_cast<int>(std::min<std::int64_t>(left, interp::BlockFormula::kBlockEntries));
        c.block->Evaluate(t, count, values);
        block_end = t + count - 1;
      }
      f = values[t - block_first];
      ok = true;
    } else {
      f = Evaluate(c.frml, t, &ok);
    }
    // During the first evaluation a missing value marks the entry for TrimToResiduals to remove.
    // Later the sample is settled, so a single missing value fails the whole point.
    if (!ok || !Valid(f)) {
      if (!c.allow_missing) return false;
      residuals[t] = runtime::MissingValue();
      ++visited;
      continue;
    }
    if (std::fabs(f) > kHuge) {
      c.huge_value = f;
      return false;
    }
    double u = c.dependent != nullptr ? c.dependent[t] - f : f;
    ++visited;
    if (!c.jacobian.empty()) {
      const double j = Evaluate(c.jacobian.data(), t, &ok);
      log_term += std::log(std::fabs(j));
    }
    if (!c.variance_code.empty()) c.variance[t] = Evaluate(c.variance_code.data(), t, &ok);
    // The residual is standardised and the matching log term taken off. With variance 4 and u = 6
    // the residual becomes 3 and log_term falls by 0.693. In raw mode u stays 6, but the log term
    // is still collected for the reported likelihood.
    if (c.variance != nullptr) {
      log_term -= 0.5 * std::log(c.variance[t]);
      if (!c.raw) u /= std::sqrt(c.variance[t]);
    }
    residuals[t] = u;
  }
  // The weight part enters the stored term but not the scale below. It does not depend on the
  // parameters, so in the scale it would only multiply the criterion by a constant.
  c.log_term = log_term + c.weight_log_sum;
  c.visited = visited;
  // Multiplying by exp(-L/T) turns the sum of squares S into S exp(-2L/T), and minimising that
  // maximises L - (T/2) log S, the concentrated likelihood. With L = 1.386 and T = 2 each residual
  // is halved.
  if ((!c.jacobian.empty() || c.variance != nullptr) && !c.raw && visited > 0) {
    const double scale = std::exp(-log_term / static_cast<double>(visited));
    for (std::int64_t t = s.start; t <= s.end; ++t)
      if (s.Included(t) && Valid(residuals[t])) residuals[t] *= scale;
  }
  // Recorded after the scaling, since a later hit hands back the array just as it stands.
  if (own) {
    c.cached_x.assign(x, x + c.record.n);
    c.cached_log_term = c.log_term;
    c.cached_visited = c.visited;
    c.cached = true;
  }
  return true;
}

// Forward difference of the residuals in parameter i. The perturbed residuals are written straight
// into the derivative array and base, the residuals at x, is then subtracted in place. It is the
// residual that is differentiated: for y - b z with z = 3 the result is about -3.
bool NllsNumericDerivative(const double* x, double* derivative, std::int64_t i, const double* base,
                           const estimation::ESample& s, void* data) {
  auto& c = *static_cast<NllsContext*>(data);
  std::vector<double> trial(x, x + c.record.n);
  trial[static_cast<std::size_t>(i)] += 1e-6;
  // Cleared so that a nonzero value after the call belongs to this perturbed point and not to an
  // earlier failure.
  c.huge_value = 0;
  const bool ok = NllsResiduals(trial.data(), derivative, s, data);
  // A step of 1e-6 that takes the formula past 1e100 leaves no derivative to build the
  // cross products from.
  if (!ok && c.huge_value != 0) runtime::ReportError(kErrOverflow, "NLLS", std::fabs(c.huge_value));
  for (std::int64_t t = s.start; t <= s.end; ++t)
    derivative[t] = s.Included(t) && ok ? (derivative[t] - base[t]) * 1000000.0 : runtime::MissingValue();
  // The evaluation left the perturbed point in the parameter set; the caller's point goes back
  // whether or not it succeeded.
  estimation::ParmsetStore(c.binding, x);
  return ok;
}

// Every forward difference in one pass over the sample: each block of entries is evaluated at
// the k perturbed points in turn while its series are in the cache, with the arithmetic of
// NllsNumericDerivative, so the derivatives are the same to the last bit. ONLYIF and REJECT
// are tried at each point before the pass; a STARTUP (which may set what the formula reads),
// a JACOBIAN, a variance, a formula not taken by the block form, or any point that fails
// leaves the derivatives to NllsNumericDerivative one at a time (false).
bool NllsDerivativeSet(const double* x, double* const* derivatives, std::int64_t n, const double* base,
                       const estimation::ESample& s, void* data) {
  auto& c = *static_cast<NllsContext*>(data);
  // These cases need work at each entry or at each point that this pass does not do. Answering
  // false before anything is written sends them to the one-at-a-time route.
  if (c.block == nullptr || n <= 0 || c.allow_missing || !c.start_code.empty() || !c.jacobian.empty() ||
      !c.variance_code.empty() || c.variance != nullptr)
    return false;
  const auto k = static_cast<std::size_t>(n);
  // The k points lie one after another, k values each. For x = (1, 2) the array holds 1.000001, 2,
  // 1, 2.000001, so point i starts at i * k.
  c.points.resize(k * k);
  bool ok = true;
  for (std::size_t i = 0; i < k && ok; ++i) {
    double* point = c.points.data() + i * k;
    std::copy_n(x, k, point);
    point[i] += 1e-6;
    estimation::ParmsetStore(c.binding, point);
    // The same admission rules as in NllsResiduals: ONLYIF must be valid and nonzero, REJECT must
    // not be. They are evaluated while the perturbed point is in the parameter set, because their
    // formulas may read the parameters.
    if (!c.only.empty()) {
      const double v = Evaluate(c.only.data(), s.start, &ok);
      ok = ok && Valid(v) && v != 0;
    }
    if (ok && !c.reject.empty()) {
      const double v = Evaluate(c.reject.data(), s.start, &ok);
      ok = !(ok && Valid(v) && v != 0);
    }
    if (ok && c.constraint_check && estimation::ParmsetActiveConstraints(c.binding) > 0) ok = false;
  }
  double values[interp::BlockFormula::kBlockEntries];
  std::int64_t visited = 0;
  // Blocks are cut at fixed distances from the first entry, whether or not entries are excluded,
  // so that all k points see the same entries. The last block is shortened to end at s.end.
  for (std::int64_t first = s.start; ok && first <= s.end; first += interp::BlockFormula::kBlockEntries) {
    const int count = static_cast<int>(std::min<std::int64_t>(s.end - first + 1, interp::BlockFormula::kBlockEntries));
    for (std::size_t i = 0; i < k && ok; ++i) {
      estimation::ParmsetStore(c.binding, c.points.data() + i * k);
      c.block->Evaluate(first, count, values);
      double* d = derivatives[i];
      for (int j = 0; j < count; ++j) {
        const std::int64_t t = first + j;
        if (!s.Included(t)) {
          d[t] = runtime::MissingValue();
          continue;
        }
        const double f = values[j];
        // One bad value gives up the whole set, and the flag ends both outer loops as well.
        // Columns already filled are of no use then, because the false return tells the caller to
        // compute them separately.
        if (!Valid(f) || std::fabs(f) > kHuge) {
          ok = false;
          break;
        }
        const double u = c.dependent != nullptr ? c.dependent[t] - f : f;
        d[t] = (u - base[t]) * 1000000.0;
        // Counted for the first point only; counting for each would give k times the number of
        // included entries.
        if (i == 0) ++visited;
      }
    }
  }
  // Restored ahead of both returns, so a failed pass also leaves x in the parameter set.
  estimation::ParmsetStore(c.binding, x);
  if (!ok) return false;
  // What the last of the separate evaluations leaves behind.
  c.huge_value = 0;
  c.log_term = c.weight_log_sum;
  c.visited = visited;
  return true;
}

// Criterion for methods that need a value alone. It overwrites the optimiser's residual array, and
// a missing value stands for a point that could not be evaluated.
double NllsSumOfSquares(const double* x, void* data) {
  auto& c = *static_cast<NllsContext*>(data);
  if (!NllsResiduals(x, c.record.gn.residuals, c.sample, data)) return runtime::MissingValue();
  return estimation::SampleWeightedSums(c.record.gn.residuals, c.sample);
}

// The GMM counterpart of NllsSumOfSquares. Its value depends on the weight matrix in c.gmm as well
// as on x, so values from before and after UpdateWeights are not comparable.
double NllsGMMObjective(const double* x, void* data) {
  auto& c = *static_cast<NllsContext*>(data);
  if (!NllsResiduals(x, c.record.gn.residuals, c.record.gn.sample, data)) return runtime::MissingValue();
  return estimation::GMMObjective(c.record.gn.residuals, c.record.gn.sample, c.gmm);
}

// Adapters to the optimiser's callback signatures. The instruments and the current weights are
// reached through extra, which InstrNLL points at the context, so new weights take effect without
// setting the callbacks again.
std::int64_t GMMProducts(double* h, double* g, double* d, double* diagonal, const estimation::RowSource& rows,
                         const double* residuals, std::int64_t n, double* work, const estimation::ESample& sample,
                         void* extra) {
  auto& c = *static_cast<NllsContext*>(extra);
  return estimation::GMMCrossProducts(h, g, d, diagonal, rows, residuals, n, work, sample, c.gmm);
}

double GMMValue(const double* residuals, const estimation::ESample& sample, void* extra) {
  return estimation::GMMObjective(residuals, sample, static_cast<NllsContext*>(extra)->gmm);
}

// With CENTER, runs a middle-matrix computation on the moment contributions less their
// mean at the residuals (folded into the moment offset for the time of the call).
template <typename Compute>
void WithCentredScores(NllsContext& c, const double* residuals, const estimation::ESample& sample, Compute compute) {
  estimation::CovarianceContext& z = c.gmm;
  // The pointer is kept because the centred offset is built in a local vector; leaving it in the
  // context would point at freed storage after the return. An offset already given is added to the
  // mean: 0.2 with a mean of 0.5 gives 0.7.
  const double* saved = z.offset;
  std::vector<double> shift;
  if (c.centre) {
    estimation::MeanScore(residuals, z, sample);
    shift.assign(static_cast<std::size_t>(z.n), 0.0);
    for (std::int64_t i = 0; i < z.n; ++i)
      shift[static_cast<std::size_t>(i)] = (saved != nullptr ? saved[i] : 0.0) + z.mean_score[static_cast<std::size_t>(i)];
    z.offset = shift.data();
  }
  compute();
  z.offset = saved;
}

// W := the inverse of the middle matrix of the residuals over the instruments; answers the
// largest change of an element relative to the largest element.
double UpdateWeights(NllsContext& c) {
  estimation::CovarianceContext& z = c.gmm;
  // Packed storage of a symmetric matrix of order n, n(n+1)/2 elements: 6 for three instruments.
  std::vector<double> middle(static_cast<std::size_t>(z.n * (z.n + 1) / 2));
  WithCentredScores(c, c.record.gn.residuals, c.record.gn.sample, [&] {
    estimation::SelectCovarianceMiddle(middle.data(), c.record.gn.residuals, z, 0, c.record.gn.sample);
  });
  // The factorisation replaces the middle matrix by its inverse in place. The rank is kept because
  // the degrees of freedom of the J statistic are counted from it.
  z.weight_rank = numerics::CholeskyFactor(middle.data(), z.n, numerics::kCholeskyInverse);
  double change = 0, largest = 0;
  for (std::size_t i = 0; i < middle.size(); ++i) {
    change = std::max(change, std::fabs(middle[i] - z.a[i]));
    largest = std::max(largest, std::fabs(middle[i]));
  }
  std::copy(middle.begin(), middle.end(), z.a.begin());
  // A largest change of 0.02 against a largest new element of 4 gives 0.005. When every new
  // element is zero the change itself is returned, which avoids a division by zero.
  return largest > 0 ? change / largest : change;
}

// After convergence under weights rebuilt every iteration: the line search cannot resolve
// the criterion's last digits along the valley of the estimates, so full Gauss-Newton steps,
// each followed by new weights, take them to the point where both settle. When they do not
// settle, the converged point and its weights are kept.
void SettleContinuousWeights(NllsContext& c) {
  constexpr int kSteps = 50;
  Optimizer& o = c.record;
  const std::int64_t n = o.n;
  // Estimates, weights and rank are copied together, since each criterion value belongs to one
  // such set and they have to be put back as one.
  const std::vector<double> kept(o.x(), o.x() + n), kept_weights = c.gmm.a;
  const std::int64_t kept_rank = c.gmm.weight_rank;
  for (int k = 0; k < kSteps; ++k) {
    double value = 0;
    Optimizer::EvaluateWithDerivatives(value, o, &c);
    if (!Valid(value)) break;
    double step = 0;
    for (std::int64_t i = 0; i < n; ++i) {
      // The step is subtracted whole, without a line search. Its size is taken relative to the new
      // estimate when that is at least 1 in size, else as it is: 0.02 counts as 0.0001 at 200 but
      // as 0.02 at 0.5.
      o.x()[i] -= o.d()[i];
      const double xi = o.x()[i];
      step = std::max(step, std::fabs(xi) >= 1 ? std::fabs(o.d()[i] / xi) : std::fabs(o.d()[i]));
    }
    // The residuals have to be those of the new point before the weights are rebuilt, because
    // UpdateWeights reads them from the optimiser's array.
    if (!Valid(step) || !NllsResiduals(o.x(), o.gn.residuals, o.gn.sample, &c)) break;
    const double change = UpdateWeights(c);
    if (step <= o.settings.criterion && change <= o.settings.criterion) return;
  }
  // Reached when the steps run out or a point fails. The last line recomputes the residuals too,
  // so that the array again matches the restored estimates.
  std::copy(kept.begin(), kept.end(), o.x());
  c.gmm.a = kept_weights;
  c.gmm.weight_rank = kept_rank;
  NllsResiduals(o.x(), o.gn.residuals, o.gn.sample, &c);
}

// Moves option values from positions counted from the start of the sample to entry numbers: with a
// start of 5, v[0] goes to out[5]. A null result is passed on, and InstrNLL takes it as the option
// being absent.
double* OptionValues(estimation::ESample& s, const OptionFormula& f, int mode) {
  const double* v = language::ESample::EvaluateSeries(s, f.OrNull(), mode);
  if (v == nullptr) return nullptr;
  double* out = runtime::NewZeroedRange(0, s.end);
  for (std::int64_t t = s.start; t <= s.end; ++t) out[t] = v[t - s.start];
  return out;
}

// The sample: range, SMPL, SPREAD, WEIGHT, then the entries with a residual at the start.
void SetUpSample(NllsContext& c, language::SERIES* dependent, const OptionFormula& smpl,
                 const OptionFormula& spread, const OptionFormula& weight, const OptionFormula& cluster,
                 double*& spread_values, double*& weights, double*& clusters) {
  estimation::ESample& s = c.sample;
  s.start = EntryParameter(2);
  s.end = EntryParameter(3);
  // The dependent series takes part in settling the range before Normalize and SMPL. The option
  // series are evaluated after that, so their arrays reach the end of the settled range;
  // TrimToResiduals moves the ends only inward and stays within them.
  if (dependent != nullptr) language::ESample::FitToSeries(s, dependent, 0);
  language::ESample::Normalize(s);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  spread_values = OptionValues(s, spread, 3);
  weights = OptionValues(s, weight, 2);
  clusters = OptionValues(s, cluster, 1);
  if (c.instruments) {
    estimation::ESample::IncludeSeries(s, estimation::InstrumentList());
    estimation::ESample::MarkMissing(s, estimation::InstrumentList());
  }
  language::ESample::Check(s);
}

void TrimToResiduals(NllsContext& c, const double* residuals) {
  estimation::ESample& s = c.sample;
  // Excluding an entry works through the mask, so a sample without one gets it before the loop.
  if (s.mask == nullptr) language::ESample::AllocateMask(s);
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (s.Included(t) && !Valid(residuals[t])) s.Exclude(t);
  // Also guards the two loops below, which run until they meet an included entry and would pass
  // the end of the range if there were none.
  if (language::ESample::Count(s) == 0) runtime::ReportError(kErrNoEntries);
  // Defaulted ends move inward past the excluded entries; a mask excluding nothing goes.
  if (EntryParameter(2) == interp::kRangeNotGiven)
    while (!s.Included(s.start)) ++s.start;
  // Ends stated by the user stay put. If the first two of entries 1 to 100 have no residual, a
  // defaulted start becomes 3, while a stated start of 1 stays, with entries 1 and 2 masked.
  if (EntryParameter(3) == interp::kRangeNotGiven)
    while (!s.Included(s.end)) --s.end;
  if (!language::ESample::IsMasked(s)) s.mask = nullptr;
  language::ESample::Check(s);
}

// The residuals' sum of squares must be finite: data near the largest double overflow
// every cross product built from them.
void CheckOverflow(const double* residuals, const double* dependent, const estimation::ESample& s) {
  // The sum is tested, not the single values, as finite residuals can have an infinite square:
  // 1e200 already does. The largest absolute value, the dependent series included, is what the
  // message shows.
  double sum = 0, largest = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t) || !Valid(residuals[t])) continue;
    sum += residuals[t] * residuals[t];
    largest = std::max(largest, std::fabs(residuals[t]));
    if (dependent != nullptr && Valid(dependent[t])) largest = std::max(largest, std::fabs(dependent[t]));
  }
  if (!std::isfinite(sum)) runtime::ReportError(kErrOverflow, "NLLS", largest);
}

// The same of the derivative series the Gauss-Newton cross products were built from.
void CheckDerivativeOverflow(const Optimizer& o, const estimation::ESample& s) {
  // Each parameter has a series of its own and is tested separately, so the message carries the
  // size from the first series that overflows.
  for (const double* d : o.gn.derivatives) {
    double sum = 0, largest = 0;
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      if (!s.Included(t) || !Valid(d[t])) continue;
      sum += d[t] * d[t];
      largest = std::max(largest, std::fabs(d[t]));
    }
    if (!std::isfinite(sum)) runtime::ReportError(kErrOverflow, "NLLS", largest);
  }
}

void WriteDerivatives(language::MATRIX* der, const Optimizer& o, const estimation::ESample& s) {
  // The output is dimensioned to one series for each parameter. What is written is the derivative
  // of the residual, so with a dependent series it has the opposite sign to the derivative of the
  // formula.
  const std::vector<void*> elements = language::DimensionForOutput(der, o.n, 1);
  for (std::int64_t i = 0; i < o.n && i < static_cast<std::int64_t>(elements.size()); ++i) {
    auto* series = static_cast<language::SERIES*>(elements[static_cast<std::size_t>(i)]);
    language::SERIES::BeginWrite(series, {s.start, s.end});
    for (std::int64_t t = s.start; t <= s.end; ++t)
      *static_cast<double*>(language::SERIES::EntryAddress(series, t)) = o.gn.derivatives[static_cast<std::size_t>(i)][t];
  }
}

}  // namespace

// Runs in a fixed order: settle the sample, evaluate once at the start values and trim, choose
// criterion and weights, run the preliminary and main passes, build the covariance, then report
// and publish. Later stages read the residuals, derivatives and rank that the passes leave in the
// optimiser.
void InstrNLL() {
  auto* formula = estimation::OptionObject<language::FRML>(kFrm);
  if (formula == nullptr) runtime::ReportError(kErrRequires, "NLLS", "FRML");
  if (estimation::OptionInteger(kIte) < 0)
    runtime::ReportError(kErrOptionRange, "ITERATIONS", static_cast<double>(estimation::OptionInteger(kIte)), ">= 0");
  auto run = std::make_unique<NllsContext>();
  NllsContext& c = *run;
  c.instruments = estimation::OptionSwitch(kIns);
  if (c.instruments && estimation::InstrumentList().empty()) runtime::ReportError(kErrNoInstruments);
  // A series named on the instruction wins over the formula's own. With neither, the formula's
  // value is itself the residual.
  language::SERIES* dependent = SeriesParameter(1);
  if (dependent == nullptr) dependent = formula->dependent;
  estimation::ParmsetBind(estimation::OptionObject<language::PARMSET>(kPar), c.binding);
  const std::int64_t n = c.binding.n;
  const OptionFormula smpl(kSmp), spread(kSpr), weight(kWei), cluster(kClu);
  double* spread_values = nullptr;
  double* weights = nullptr;
  double* clusters = nullptr;
  SetUpSample(c, dependent, smpl, spread, weight, cluster, spread_values, weights, clusters);
  estimation::ESample& s = c.sample;
  c.frml = language::FRML::Code(formula, "NLLS");
  c.block = std::make_unique<interp::BlockFormula>(c.frml, nullptr);
  // A formula the block form cannot take, or that reports draws, keeps no block object.
  // NllsResiduals then goes entry by entry and NllsDerivativeSet declines.
  if (!c.block->Ready() || c.block->Draws()) c.block.reset();
  c.only = estimation::OptionCode(kOnl);
  c.start_code = estimation::OptionCode(kSta);
  c.reject = estimation::OptionCode(kRej);
  c.jacobian = estimation::OptionCode(kJac);
  c.estimate = estimation::OptionCode(kEst);
  c.variance_code = estimation::OptionCode(kSv);
  // With SV the array is filled again at every evaluation, as the variance may depend on the
  // parameters. Otherwise the fixed SPREAD values serve, or null when there are none; SV wins if
  // both are given.
  if (!c.variance_code.empty()) c.variance = runtime::NewZeroedRange(0, s.end);
  else c.variance = spread_values;
  std::vector<double> dependent_values;
  if (dependent != nullptr) {
    // Sized to s.end + 1 so that it can be addressed by entry number. The vector belongs to this
    // function because c.dependent only points into it.
    dependent_values.assign(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
    for (std::int64_t t = s.start; t <= s.end; ++t) dependent_values[static_cast<std::size_t>(t)] = dependent->Value(t);
    c.dependent = dependent_values.data();
  }
  if (weights != nullptr) {
    s.weight = weights;
    for (std::int64_t t = s.start; t <= s.end; ++t)
      if (s.Included(t) && weights[t] > 0) c.weight_log_sum += 0.5 * std::log(weights[t]);
  }
  Optimizer& o = c.record;
  Optimizer::Init(o, n, false);
  Optimizer::SetSampleRange(o, n, s, true);
  // The first evaluation: entries without a residual at the start values leave the sample.
  std::vector<double> x(c.binding.start);
  bool ok = true;
  // ESTART runs before the first evaluation too, since the formula may need what it sets.
  if (!c.estimate.empty()) Evaluate(c.estimate.data(), s.start, &ok);
  // On for this one evaluation, so that entries without a value are found instead of ending the
  // run. It must be off before the iterations start, where a missing value has to reject the
  // point.
  c.allow_missing = true;
  if (!NllsResiduals(x.data(), o.gn.residuals, s, &c)) {
    if (c.huge_value != 0) runtime::ReportError(kErrOverflow, "NLLS", std::fabs(c.huge_value));
    runtime::ReportError(kErrNoEntries);
  }
  c.allow_missing = false;
  TrimToResiduals(c, o.gn.residuals);
  // As many entries as parameters is enough to go on; three parameters stop the run only with two
  // entries or fewer.
  if (const std::int64_t usable = language::ESample::Count(s); usable < n)
    runtime::ReportError(kErrTooFewEntries, "NLLS", static_cast<long>(usable), static_cast<long>(n));
  CheckOverflow(o.gn.residuals, c.dependent, s);
  if (weights != nullptr) {
    // The first sum ran over the sample before trimming, so it is formed again without the entries
    // just removed. A weight of 4 adds 0.693.
    c.weight_log_sum = 0;
    for (std::int64_t t = s.start; t <= s.end; ++t)
      if (s.Included(t) && weights[t] > 0) c.weight_log_sum += 0.5 * std::log(weights[t]);
  }
  // Called a second time because trimming may have changed the ends and the mask that the
  // optimiser was given.
  Optimizer::SetSampleRange(o, n, s, true);
  // A cache hit returns before ONLYIF, STARTUP and REJECT are run, and ESTART can change what the
  // formula reads between evaluations. Any of the four therefore turns the cache off. It is set
  // only now, when the sample is final.
  c.cacheable = c.only.empty() && c.start_code.empty() && c.reject.empty() && c.estimate.empty();
  o.gn.residual = &NllsResiduals;
  o.gn.derivative = &NllsNumericDerivative;
  o.gn.derivative_set = &NllsDerivativeSet;
  o.gn.value = &estimation::SumOfSquaresValue;
  o.gn.cross_products = &estimation::LeastSquaresCrossProducts;
  o.gn.extra = &c;
  o.line_function = &NllsSumOfSquares;
  // Schedule of the GMM weights: 2 rebuilds them once, after iteration 1, and 3 after every
  // iteration. Other values keep the weights they start with.
  int update = 1;
  const bool robust = estimation::OptionSwitch(kRob);
  {
    CovarianceRequest request;
    request.robust = robust;
    request.lags = estimation::OptionReal(kLag);
    request.lags_given = estimation::OptionGiven(kLag);
    request.window = estimation::OptionGiven(kLwi) ? static_cast<int>(estimation::OptionInteger(kLwi)) : kWindowNone;
    request.damp = estimation::OptionReal(kDam);
    if (const auto* lwf = estimation::OptionObject<language::MATRIX>(kLwf)) {
      request.user_window_given = true;
      if (lwf->RawData() == nullptr) runtime::ReportError(601, lwf->Name());
      request.user_window.assign(static_cast<const double*>(lwf->RawData()),
                                 static_cast<const double*>(lwf->RawData()) + lwf->ElementCount());
    }
    SetUpCovarianceOptions(c.options, c.window, request, clusters, s);
  }
  if (c.instruments) {
    estimation::InstrumentSetup(c.gmm, n, true);
    // A pointer, not a copy. Both sit in the same context, so the options stay alive as long as
    // the instruments that refer to them.
    c.gmm.options = &c.options;
    const auto* wmatrix = estimation::OptionObject<language::MATRIX>(kWma);
    const auto* iwmatrix = estimation::OptionObject<language::MATRIX>(kIwm);
    estimation::CovarianceContext::InstrumentWeights(c.gmm, wmatrix, iwmatrix, o.gn.sample);
    c.centre = estimation::OptionSwitch(kCen);
    c.gmm.offset = ZumeanOffsets(estimation::OptionObject<language::MATRIX>(kZum), c.gmm.n);
    // The first case that applies decides. An explicit schedule comes first, then a supplied
    // weight matrix keeps its weights, then the optimal weights switch rebuilds at every
    // iteration, then robust errors keep the weights, and with none of these they are rebuilt.
    if (estimation::OptionGiven(kUpd)) update = static_cast<int>(estimation::OptionInteger(kUpd));
    else if (wmatrix != nullptr || iwmatrix != nullptr) update = 1;
    else if (estimation::OptionSwitch(kOpt)) update = 3;
    else if (estimation::OptionSwitch(kRob)) update = 1;
    else update = 3;
    // Replaces the least squares callbacks set above, so this has to come after them. The residual
    // and derivative callbacks are shared by both criteria.
    o.gn.cross_products = &GMMProducts;
    o.gn.value = &GMMValue;
    o.line_function = &NllsGMMObjective;
  }
  o.trace = estimation::OptionSwitch(kTra) ? 1 : 0;
  o.settings.iterations = estimation::OptionInteger(kIte);
  o.settings.subiterations = static_cast<std::int32_t>(estimation::OptionInteger(kSub));
  if (estimation::OptionSet(kCvc) && Valid(estimation::OptionReal(kCvc)))
    o.settings.criterion = estimation::OptionReal(kCvc);
  std::copy(x.begin(), x.end(), o.x());

  // Choices count from 1, and those out of range move to the nearest end, so 9 becomes 6. The main
  // method defaults to the first choice and the preliminary one to the second.
  const std::int64_t choice = std::clamp<std::int64_t>(estimation::OptionSet(kMet) ? estimation::OptionInteger(kMet) : 1, 1, 6);
  const std::int64_t pchoice = std::clamp<std::int64_t>(estimation::OptionSet(kPme) ? estimation::OptionInteger(kPme) : 2, 1, 5);
  const std::int64_t piters = estimation::OptionSet(kPit) ? estimation::OptionInteger(kPit) : 0;
  const double t0 = estimation::OptionSet(kT0) ? estimation::OptionReal(kT0) : 0.0;
  Optimizer::AllocateHillClimbing(o, n, false);
  // One run of one method from the current o.x(), which it updates. The preliminary and the main
  // pass both go through it, so the status and iteration limit of the first do not carry over into
  // the second.
  auto pass = [&](std::int32_t method, std::int64_t limit) {
    o.status = 0;
    o.method = method;
    o.settings.iterations = limit;
    if (method == static_cast<std::int32_t>(OptimizerMethod::kEvaluateOnly) || n == 0) return;
    if (method == static_cast<std::int32_t>(OptimizerMethod::kGaussNewton) && c.binding.m > 0) {
      estimation::ConstrainedGaussNewtonHooks hooks;
      hooks.before = [&](std::int64_t) {
        if (!c.estimate.empty()) Evaluate(c.estimate.data(), c.sample.start, &ok);
      };
      if (c.instruments)
        hooks.half_gradient = [&](Optimizer& r) {
          estimation::GMMGradient(r.g(), r.gn.rows, r.gn.residuals, r.n, r.gn.work.data(), r.gn.sample, c.gmm);
        };
      // The same weight schedule as in the unconstrained loop below, with the residuals brought to
      // the current estimates first.
      hooks.after = [&](std::int64_t i) {
        if (c.instruments && (update == 3 || (update == 2 && i == 1))) {
          NllsResiduals(o.x(), o.gn.residuals, o.gn.sample, &c);
          UpdateWeights(c);
        }
      };
      estimation::RunConstrainedGaussNewton(o, c.binding, &c, update == 2 ? 0 : 1, limit, o.trace != 0, hooks);
      return;
    }
    if (method == static_cast<std::int32_t>(OptimizerMethod::kGaussNewton)) {
      // With a single update an extra iteration 0 comes first, so a limit of 10 allows 11 turns.
      // Convergence in turn 0 does not end the loop, which leaves iteration 1 to be run.
      for (std::int64_t i = update == 2 ? 0 : 1; i <= limit; ++i) {
        o.iteration = i;
        if (!c.estimate.empty()) Evaluate(c.estimate.data(), s.start, &ok);
        double value = 0;
        Optimizer::EvaluateWithDerivatives(value, o, &c);
        bool stepped = true;
        Optimizer::GaussNewtonStep(stepped, value, o, &c);
        if (o.status == 2) break;
        // Under weights rebuilt every iteration, convergence is only for the present weights. The
        // loop goes on to rebuild them and measure their change before it may stop.
        const bool continuous = c.instruments && update == 3;
        if (o.status == 1 && i >= 1 && !continuous) break;
        if (c.instruments && (update == 3 || (update == 2 && i == 1))) {
          NllsResiduals(o.x(), o.gn.residuals, o.gn.sample, &c);
          const double change = UpdateWeights(c);
          // Updated at every iteration, the weights must also have settled at the
          // estimates: else the iterations go on with the new weights.
          if (o.status == 1 && i >= 1) {
            if (change <= o.settings.criterion) {
              SettleContinuousWeights(c);
              break;
            }
            // New weights mean a new criterion, so convergence under the old ones is withdrawn.
            o.status = 0;
          }
        }
      }
      return;
    }
    c.constraint_check = c.binding.m > 0;
    // A cache hit returns before the constraint test in NllsResiduals. Without this, a point
    // cached earlier with the test off would be accepted unchecked.
    c.cached = false;
    estimation::RunDerivativeFree(method, o, &NllsSumOfSquares, &c, t0);
    c.constraint_check = false;
  };
  const std::int32_t method = kMethodCodes[choice - 1];
  // The preliminary estimates stay in o.x() and become the start values of the main method. The
  // table is indexed from 0, hence the minus one.
  if (piters > 0) pass(kMethodCodes[pchoice - 1], piters);
  pass(method, estimation::OptionInteger(kIte));
  const bool gauss = method == static_cast<std::int32_t>(OptimizerMethod::kGaussNewton);
  if (gauss) CheckDerivativeOverflow(o, s);
  // Gauss-Newton can find fewer independent directions than parameters. The other methods provide
  // no rank, so all n count as estimated.
  const std::int64_t rank = gauss && n > 0 ? o.gn.rank : n;
  std::vector<double> covariance;
  if (gauss && c.binding.m > 0 && n > 0) {
    // Under constraints: the Gauss-Newton (J'J)^-1 at the estimates, projected onto the
    // constraints active there.
    covariance.assign(static_cast<std::size_t>(o.PackedSize()), 0.0);
    estimation::ConstrainedGaussNewtonCovariance(covariance.data(), o, c.binding, &c);
  } else if (gauss) {
    covariance.assign(o.inverse_hessian(), o.inverse_hessian() + o.PackedSize());
  }

  // The final residuals, unscaled.
  c.raw = true;
  const bool final_ok = NllsResiduals(o.x(), o.gn.residuals, s, &c);
  if (auto* der = estimation::OptionObject<language::MATRIX>(kDer); der != nullptr && gauss) WriteDerivatives(der, o, s);
  // The robust covariance: with instruments the GMM sandwich, else H M H with M the middle
  // matrix of the derivative rows and the residuals.
  if (robust && gauss && final_ok && n > 0) {
    if (c.instruments) {
      // The covariance array is read here and then overwritten by the sandwich computed from it,
      // so the order matters.
      estimation::CovarianceContext::SetWeightMatrix(c.gmm, covariance.data());
      WithCentredScores(c, o.gn.residuals, o.gn.sample, [&] {
        estimation::CovarianceContext::RobustCovariance(covariance.data(), o.gn.residuals, o.gn.rows, o.gn.sample, c.gmm,
                                                        true);
      });
    } else {
      // The derivative rows take the place of instruments here, which makes the middle matrix n by
      // n.
      estimation::CovarianceContext scores;
      estimation::CovarianceContext::Init(scores, n, n, o.gn.rows);
      scores.options = &c.options;
      std::vector<double> middle(static_cast<std::size_t>(o.PackedSize()));
      estimation::SelectCovarianceMiddle(middle.data(), o.gn.residuals, scores, 0, o.gn.sample);
      // A copy, because the product is written into the same array that supplied the outer factor.
      const std::vector<double> bread = covariance;
      numerics::MultiplySymSandwich(middle.data(), bread.data(), covariance.data(), n);
    }
  }
  // A parameter whose derivative series is zero over the sample does not move the formula.
  for (std::int64_t i = 0; i < n && gauss; ++i) {
    // Only included entries are looked at, and a missing derivative does not count as zero. One
    // nonzero entry is enough to pass the parameter.
    const double* d = o.gn.derivatives[static_cast<std::size_t>(i)];
    bool zero = true;
    for (std::int64_t t = s.start; t <= s.end && zero; ++t) zero = !s.Included(t) || d[t] == 0;
    if (zero)
      estimation::MarkUnmovedParameter(covariance, n, i, "NLLS", c.binding.parameters[static_cast<std::size_t>(i)].label);
  }
  estimation::ParmsetStore(c.binding, o.x());

  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  r.regressor_count = n;
  estimation::RegressionResults::Allocate(r, 0);
  std::copy_n(o.x(), n, r.coefficients);
  if (gauss) std::copy(covariance.begin(), covariance.end(), r.covariance);
  for (std::int64_t i = 0; i < n; ++i)
    std::snprintf(r.labels + i * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize, "%s",
                  c.binding.parameters[static_cast<std::size_t>(i)].label);
  r.sample = s;
  // The residuals are now raw, so the variance goes along with the sample for the statistics
  // computed from them.
  r.sample.spread = c.variance;
  r.residuals = o.gn.residuals;
  r.dependent = dependent;
  r.dependent_values = c.dependent;
  r.state = 67;
  r.covariance_mode = robust && gauss ? 2 : 1;
  r.robust_note = robust && gauss;
  r.options = c.options;
  r.variance_mode = 0;
  r.least_squares = true;
  r.covariance_switch = gauss ? 1 : 0;
  r.AdjustmentA() = estimation::OptionSet(kDfc) ? estimation::OptionInteger(kDfc) : 0;
  r.AdjustmentB() = rank - n;
  // Reduces to the rank, plus one for the residual variance unless SV models it. With n = 4 and
  // rank 3 this gives 4 without SV and 3 with it, while the adjustment above is -1.
  r.FreeParameters() = n + rank - n + (c.variance_code.empty() ? 1 : 0);
  r.Rank() = rank;
  r.log_likelihood = runtime::MissingValue();
  // The likelihood is filled in only when one of these options is in use; otherwise it stays
  // missing.
  const bool likelihood = !c.jacobian.empty() || !c.variance_code.empty() || spread_values != nullptr || weights != nullptr;
  if (likelihood && final_ok) {
    const double rss = estimation::SampleWeightedSums(o.gn.residuals, r.sample);
    const double count = static_cast<double>(c.visited);
    // With rss equal to the count the logarithm is 0, so 10 entries and no log terms give -5 *
    // 2.837877 = -14.189.
    r.log_likelihood = c.log_term - count / 2.0 * (std::log(rss / count) + kLogTwoPiPlusOne);
  }
  estimation::RegressionResults::TakeSampleArrays(r, s.end);
  const std::string method_name(Optimizer::MethodName(o));
  const char* const kGmmTitles[] = {"GMM-Input Weight Matrix", "GMM-Input Weight Matrix", "GMM-Single Weight Matrix",
                                     "GMM-Continuously Updated Weight Matrix"};
  double uzwzu = 0;
  if (c.instruments) {
    r.least_squares = false;
    // Mode 1 needs all of these together: no robust errors, weights never rebuilt and no weight
    // matrix supplied. Any other GMM run gets mode 2, and j_mode below follows from this choice.
    r.covariance_mode = !robust && update == 1 && !estimation::OptionGiven(kWma) && !estimation::OptionGiven(kIwm) ? 1 : 2;
    estimation::CovarianceContext::InstrumentMoments(o.gn.residuals, s, c.gmm);
    uzwzu = estimation::GMMObjective(o.gn.residuals, s, c.gmm);
    r.j_stat = uzwzu;
    // The number of overidentifying conditions. Weights of rank 5 and three estimated parameters
    // leave 2; the floor keeps a rank-deficient weight matrix from giving a negative count.
    r.j_df = static_cast<double>(std::max<std::int64_t>(c.gmm.weight_rank - rank, 0));
    r.j_mode = r.covariance_mode == 2 ? -1 : -2;
    // Under ROBUSTERRORS, JROBUST chooses the statistic robust to the weights or the
    // distribution of u'ZWZ'u under a weight matrix that need not be optimal.
    const std::int64_t jrobust = estimation::OptionSet(kJro) ? estimation::OptionInteger(kJro) : 0;
    if (robust && gauss && final_ok && jrobust == 1) {
      r.j_stat = estimation::CovarianceContext::JStatistic(c.gmm);
      r.j_mode = 1;
    } else if (robust && gauss && final_ok && jrobust == 2) {
      r.j_signif = r.j_df > 0 ? estimation::CovarianceContext::JSignificance(c.gmm, uzwzu) : 0.0;
      r.j_mode = 2;
    }
  }
  estimation::REGOUT report(estimation::OptionSwitch(kPri) && method != static_cast<std::int32_t>(OptimizerMethod::kEvaluateOnly));
  // The schedule may come straight from an option, so it is clamped before it indexes the four
  // titles: 7 would use the last one.
  report.Header(r, estimation::OptionText(kTit), c.instruments ? kGmmTitles[std::clamp(update, 0, 3)] : "Nonlinear Least Squares",
                method_name.c_str());
  if (gauss) report.Convergence(o);
  report.StdErrorNote(r);
  report.Statistics(r, o.gn.residuals, c.dependent, kNllsStatistics);
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.count = n;
  table.show_errors = gauss;
  report.CoefficientTable(table);
  report.Output();
  const bool vcv = estimation::OptionSwitch(kVcv);
  if (vcv && gauss) estimation::ShowRegressionCovariance(r);
  estimation::PublishRegression(r, vcv, kPublishNlls | 0x10);
  if (!gauss) {
    // Without a covariance the table shows no errors: neither do the results, rather than
    // keep those of an earlier estimation.
    const std::vector<double> none(static_cast<std::size_t>(n), runtime::MissingValue());
    language::SetReservedArray("%STDERRS", n, 1, none.data());
    language::SetReservedArray("%TSTATS", n, 1, none.data());
  }
  estimation::PublishConvergence(o);
  // The criterion that was minimised has a different form under GMM, so the objective at the
  // estimates replaces the residual sum of squares.
  language::SetReservedScalar("%FUNCVAL", c.instruments ? uzwzu : r.rss);
  if (c.binding.m > 0) language::SetReservedArray("%LAGRANGE", c.binding.m, 1, c.binding.lagrange.data());
  if (c.instruments) {
    language::SetReservedScalar("%UZWZU", uzwzu);
    // The weights are kept packed and have to be spread to a full square by columns, element (i,
    // j) at i + j n. With n = 2, element (1, 0) goes to position 1 and its mirror to position 2.
    std::vector<double> full(static_cast<std::size_t>(c.gmm.n * c.gmm.n));
    for (std::int64_t i = 0; i < c.gmm.n; ++i)
      for (std::int64_t j = 0; j < c.gmm.n; ++j)
        full[static_cast<std::size_t>(i + j * c.gmm.n)] = numerics::SymmetricAt(c.gmm.a.data(), i, j);
    language::SetReservedArray("%WMATRIX", c.gmm.n, c.gmm.n, full.data());
  }
  const char* dependent_name = dependent != nullptr ? dependent->Name() : nullptr;
  language::StoreResiduals(o.gn.residuals, SeriesParameter(4), {s.start, s.end}, dependent_name);
  // Parameter 5 is optional; the coefficients go to a series only when one is named.
  if (language::SERIES* coefficients = SeriesParameter(5)) coefficients->SetFromArray(o.x(), n);
  // The formula object also receives the residuals and the error variance, so they remain with it
  // after this run's context is gone.
  formula->SetResiduals(o.gn.residuals, {s.start, s.end});
  formula->variance = r.seesq;
}

void InstallNllsHandler() {
  const auto table = interp::InstructionTable();
  // Rows are numbered from 1 while the table is indexed from 0. The loop does not stop at a match,
  // so every row with this key gets the handler.
  for (int k = interp::kFirstDispatchedRow; k <= interp::kInstructionCount; ++k)
    if (std::string_view(table[static_cast<std::size_t>(k - 1)].key) == "NLL") interp::RegisterInstructionHandler(k, &InstrNLL);
}

}  // namespace quob::regression
