// GARCH: estimates a univariate conditional-variance model by maximum likelihood with the
// shared optimisers, numerical derivatives of each entry's log likelihood (kept for the
// BHHH matrix, the robust covariance and DER), then reports and stores the results.
#include "instructions/timeseries/garch_instruction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "estimation/constrained_step.h"
#include "estimation/derivative_free.h"
#include "estimation/estimation_sample.h"
#include "estimation/estimation_report.h"
#include "estimation/instruction_options.h"
#include "estimation/optimizer.h"
#include "estimation/parmset_binding.h"
#include "estimation/regression_results.h"
#include "estimation/regressor_list.h"
#include "instructions/timeseries/garch_model.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/regressor_card.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using estimation::Optimizer;
using estimation::OptimizerMethod;

// The values run from 0 in the order listed and are passed as option numbers to the Option
// readers, so a name inserted in the middle renumbers those after it and makes the code read other
// options.
enum Option : int {
  kPri, kVcv, kTra, kIte, kMet, kPme, kPit, kPar, kCvc, kSub, kHes, kRob, kLag, kLwi, kLwf, kDam, kDer, kIni, kPre,
  kHma, kP, kQ, kDis, kAsy, kSha, kExp, kMv, kMea, kHse, kRes, kRve, kRse, kMod, kReg, kXre, kEqu, kCon, kVar, kI,
  kTit, kMvh, kAna, kClu, kHad, kUad, kSta, kSig, kVec, kLik, kFac, kStd, kDen, kT0, kXbe, kDcc, kQba, kFme, kFh,
  kFva, kTes,
};

constexpr int kErrMissingParameter = 403;
constexpr int kWarnIgnored = 209;
constexpr int kErrSampleGaps = 1420;
constexpr int kErrNotAvailable = 4420;
// METHOD choices BHH BFG SIM GEN ANN GA CG EVA; PMETHOD the same without EVA.
constexpr std::int32_t kMethodCodes[] = {3, 1, 4, 5, 9, 10, 8, 11};
constexpr const char* kMethodWords[] = {"BHHH", "BFGS", "SIMPLEX", "GENETIC", "ANNEALING", "GA", "CG", "EVA"};

// True when v does not hold the missing-value code; it says nothing about infinities, which is why
// Derivatives tests std::isfinite as well.
bool Valid(double v) { return runtime::IsValidValue(v); }

// The state of one GARCH estimation, passed to the optimiser as its void* context. The coefficient
// vector holds the model's own m.count coefficients first and the binding.n PARMSET parameters
// after them; k is the sum. The work arrays belong to the run because Derivatives fills them again
// on each call, and the score columns are read later for the covariance and DER.
struct GarchRun {
  GarchModel model;
  estimation::ParmsetBinding binding;
  Optimizer record;
  std::int64_t k = 0;                   // estimated parameters
  bool analytic = false;                // ANA where the analytic scores are exact
  std::vector<double> base, plus, minus, plus2, minus2;  // per-entry log likelihoods
  std::vector<double> derivatives;      // k columns of the sample length
  std::vector<double> hessian;          // HES, k x k
  // Column i starts i sample lengths into the array: with 100 entries, coefficient 2 occupies
  // elements 200 to 299. Entry t inside a column counts from the start of the sample, not from
  // entry 1 of the series.
  double* Derivative(std::int64_t i) { return derivatives.data() + i * model.Length(); }
};

// The one route to the likelihood for the optimisers, the differences and the final evaluation.
// The PARMSET variables take their values from x before the pass, and the call is counted, so a
// direct call of MinusLogLikelihood elsewhere would bypass both. With out null no per-entry values
// are asked for.
double Objective(GarchRun& run, const double* x, double* out) {
  if (run.binding.n > 0) estimation::ParmsetStore(run.binding, x);
  ++run.record.function_calls;
  return run.model.MinusLogLikelihood(x, out);
}

// The optimisers know a plain function and a context pointer, so the run is recovered from the
// context here; line searches need the total alone, hence the null output.
double ObjectiveCallback(const double* x, void* context) {
  auto& run = *static_cast<GarchRun*>(context);
  return Objective(run, x, nullptr);
}

// Numerical derivatives of every entry's log likelihood: d_i(t) = +dl(t)/dtheta_i, g the
// gradient of minus the log likelihood; W the BHHH inverse, the inverted diagonal start of
// the first BFGS iteration or HES, when asked.
void Derivatives(GarchRun& run, bool first, bool bhhh, bool initial_steps) {
  // W is present only once the hill-climbing arrays have been allocated. The flags decide what
  // happens to it: bhhh rebuilds it from the scores, first without bhhh gives it a starting value,
  // and with neither it is left exactly as it was, which the covariance step after estimation
  // depends on.
  Optimizer& o = run.record;
  GarchModel& m = run.model;
  const std::int64_t n = o.n, len = m.Length();
  const std::int32_t order = o.settings.derivative_order;
  double* W = o.hill.empty() ? nullptr : o.inverse_hessian();
  std::vector<double> x(o.x(), o.x() + n);
  // Fresh step sizes are asked for on the first iteration and when the caller wants them; the
  // steps are then read back from the record, one for each coefficient.
  Optimizer::DerivativeSteps(o, x.data(), initial_steps || first);
  const bool from_hes = first && !bhhh && !run.hessian.empty() && W != nullptr;
  const bool diagonal = first && !bhhh && !from_hes && W != nullptr;
  // HES goes into W as it stands, with no inversion, because the factorisation at the end runs for
  // the BHHH and diagonal cases alone. The supplied matrix is therefore used on the scale of the
  // inverse Hessian.
  if (from_hes)
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t j = 0; j <= i; ++j) W[numerics::PackedIndex(i, j)] = run.hessian[static_cast<std::size_t>(i + j * n)];
  // Both remaining cases accumulate into W: BHHH adds outer products and the diagonal start writes
  // diagonal elements only, so what an earlier iteration left must be cleared first.
  if ((bhhh || diagonal) && W != nullptr) std::fill_n(W, o.PackedSize(), 0.0);
  std::fill_n(o.g(), n, 0.0);
  const auto L = static_cast<std::size_t>(len);
  for (auto* v : {&run.base, &run.plus, &run.minus, &run.plus2, &run.minus2}) v->assign(L, runtime::MissingValue());
  // Scores from the model replace all the differences and count as one function call. If the model
  // reports failure the columns are cleared, so partly filled scores cannot enter the gradient.
  if (run.analytic) {
    ++o.function_calls;
    if (!m.AnalyticScores(x.data(), run.derivatives.data(), run.base.data()))
      std::fill(run.derivatives.begin(), run.derivatives.end(), 0.0);
  } else {
    // The unperturbed pass is made for every difference order, though only forward differences
    // subtract it. With n coefficients a call therefore costs n+1, 2n+1 or 4n+1 passes for orders
    // 1, 2 and 3: for n = 4 that is 5, 9 or 17.
    Objective(run, x.data(), run.base.data());
  }
  for (std::int64_t i = 0; i < n; ++i) {
    if (run.analytic) {
      // Analytic scores: the same gradient and matrices from the stored columns.
      const double* column = run.Derivative(i);
      double gi = 0, wii = 0;
      for (std::size_t t = 0; t < L; ++t) {
        // The columns hold derivatives of plus the log likelihood while the optimiser works on
        // minus it, so the sum is subtracted. Entries before Q are left out when CON is on,
        // matching the numerical branch below.
        if (!m.conditional || static_cast<std::int64_t>(t) >= m.q) gi -= column[t];
        wii += column[t] * column[t];
      }
      o.g()[i] = gi;
      if (diagonal) W[numerics::PackedIndex(i, i)] = wii;
      continue;
    }
    const double h = o.derivative_steps()[i];
    // The original value is kept and put back by assignment after the passes. Adding and then
    // subtracting h could leave a rounding error in x that would carry into the differences of the
    // later coefficients.
    const double xi = x[static_cast<std::size_t>(i)];
    x[static_cast<std::size_t>(i)] = xi + h;
    Objective(run, x.data(), run.plus.data());
    if (order >= 2) {
      x[static_cast<std::size_t>(i)] = xi - h;
      Objective(run, x.data(), run.minus.data());
    }
    if (order == 3) {
      x[static_cast<std::size_t>(i)] = xi + 2 * h;
      Objective(run, x.data(), run.plus2.data());
      x[static_cast<std::size_t>(i)] = xi - 2 * h;
      Objective(run, x.data(), run.minus2.data());
    }
    x[static_cast<std::size_t>(i)] = xi;
    double* column = run.Derivative(i);
    double gi = 0, wii = 0;
    for (std::size_t t = 0; t < L; ++t) {
      double d;
      // Order 2 is the central difference, order 3 the four-point one, and any other order the
      // forward one. For a term x*x at x = 1 with h = 0.1, forward gives (1.21 - 1) / 0.1 = 2.1,
      // central gives (1.21 - 0.81) / 0.2 = 2, and four-point gives (9.68 - 1.44 - 6.48 + 0.64) /
      // 1.2 = 2.
      if (order == 2) d = (run.plus[t] - run.minus[t]) / (2 * h);
      else if (order == 3) d = (8 * run.plus[t] - run.plus2[t] - 8 * run.minus[t] + run.minus2[t]) / (12 * h);
      else d = (run.plus[t] - run.base[t]) / h;
      // An entry whose difference is missing or not finite gets a zero score. It then adds nothing
      // to the gradient or to W, instead of spoiling the whole sum.
      if (!Valid(d) || !std::isfinite(d)) d = 0;
      column[t] = d;
      // CON leaves the first Q entries out of the likelihood, hence out of its gradient.
      if (!m.conditional || static_cast<std::int64_t>(t) >= m.q) gi -= d;
      wii += d * d;
    }
    o.g()[i] = gi;
    if (diagonal) W[numerics::PackedIndex(i, i)] = wii;
  }
  // The last perturbed pass left its own values in the PARMSET variables, so the current point is
  // stored again. The model's variances and residuals are not restored here; they still belong to
  // the last pass made.
  if (run.binding.n > 0) estimation::ParmsetStore(run.binding, o.x());
  if (bhhh && W != nullptr) {
    std::vector<double> row(static_cast<std::size_t>(n));
    // The scores are stored by coefficient but the outer product needs them by entry, so a row is
    // gathered across the columns for each t. Under CON the first Q entries are skipped, as in the
    // gradient.
    for (std::int64_t t = m.conditional ? m.q : 0; t < len; ++t) {
      for (std::int64_t i = 0; i < n; ++i) row[static_cast<std::size_t>(i)] = run.Derivative(i)[t];
      numerics::AddScaledOuterProduct(W, row.data(), n, 1.0);
    }
  }
  // Turns the accumulated matrix into its inverse in place. For the diagonal start this amounts to
  // reciprocals: a sum of squared scores of 4 becomes a starting element of 0.25.
  if ((bhhh || diagonal) && W != nullptr) numerics::CholeskyFactor(W, n, numerics::kCholeskyInverse);
}

// The gradient for conjugate gradient: all three flags are false, so g and the score columns are
// renewed and W is not touched.
void GradientCallback(Optimizer&, void* context) { Derivatives(*static_cast<GarchRun*>(context), false, false, false); }

// The loop shared by BFGS and BHHH. A round saves the current point, takes derivatives there,
// brings W up to date and lets HillClimbIteration move x and the value. With limit 0 the objective
// is evaluated once and x does not move.
void RunHillClimbing(GarchRun& run, std::int32_t method, std::int64_t limit, bool trace) {
  Optimizer& o = run.record;
  const std::int64_t n = o.n;
  const bool constrained = run.binding.m > 0;
  // PARMSET constraints rule BHHH out: the run then changes to BFGS with inequalities, and
  // o.method records the change so that the covariance step later picks the matching branch.
  const bool bhhh = method == static_cast<std::int32_t>(OptimizerMethod::kBhhh) && !constrained;
  o.method = constrained ? static_cast<std::int32_t>(OptimizerMethod::kBfgsInequalities) : method;
  // Must come before the first Derivatives call, which writes the gradient and looks for W in
  // these arrays.
  Optimizer::AllocateHillClimbing(o, n, false);
  o.status = 0;
  o.subiteration_count = 0;
  double value = Objective(run, o.x(), nullptr);
  for (std::int64_t j = 1; j <= limit; ++j) {
    std::copy_n(o.x(), n, o.x0());
    Derivatives(run, j == 1, bhhh, false);
    // The update needs the gradient just computed, so it follows Derivatives. The first round has
    // no earlier step to learn from and uses the starting W instead, and BHHH needs no update
    // because Derivatives rebuilds its W in each round.
    if (j > 1 && !bhhh) {
      if (constrained) estimation::ConstrainedBFGSUpdate(o, run.binding);
      else Optimizer::BFGSUpdate(o);
    }
    estimation::HillClimbIteration(value, &ObjectiveCallback, o, run.binding, &run, j, constrained, trace);
    if (o.status != 0) break;
  }
}

// Runs one method from the point in o.x() and leaves its result there, which is how the
// preliminary pass hands its end point to the main one.
void RunPass(GarchRun& run, std::int32_t method, std::int64_t limit, double t0, bool trace) {
  Optimizer& o = run.record;
  o.settings.iterations = limit;
  // Status and iteration count start again for each pass, so %ITERS and %CONVERGED describe the
  // main pass, and preliminary iterations cannot by themselves qualify the results for standard
  // errors.
  o.status = 0;
  o.iteration = 0;
  switch (static_cast<OptimizerMethod>(method)) {
    case OptimizerMethod::kBfgs: case OptimizerMethod::kBhhh: RunHillClimbing(run, method, limit, trace); break;
    case OptimizerMethod::kConjugateGradient:
      o.method = method;
      Optimizer::AllocateHillClimbing(o, o.n, false);
      o.line_function = &ObjectiveCallback;
      o.gradient = &GradientCallback;
      Optimizer::ConjugateGradient(o, &run);
      break;
    // Nothing is evaluated here: the point stays at the starting values, and the final evaluation
    // in InstrGAR supplies the likelihood, variances and residuals.
    case OptimizerMethod::kEvaluateOnly: o.method = method; break;
    default:
      // With a limit of 0 a derivative-free method is just recorded, so the report can still name
      // it, and x keeps its starting values.
      if (limit > 0) estimation::RunDerivativeFree(method, o, &ObjectiveCallback, &run, t0);
      else o.method = method;
      break;
  }
  // The last point an optimiser tried need not be the one it kept, so the PARMSET variables are
  // set to the kept point.
  if (run.binding.n > 0) estimation::ParmsetStore(run.binding, o.x());
}

// The range fitted to the series, SMPL's exclusion list and the missing values; the
// sample may have no gaps.
estimation::ESample BuildSample(language::SERIES* y, const std::vector<estimation::Pair>& pairs) {
  estimation::ESample s;
  s.start = transform::EntryParameter(1);
  s.end = transform::EntryParameter(2);
  s.pending = true;
  // The dependent series sets the range first and the regressors, with their lags, then narrow it.
  // Missing values are marked after that for both, so the checks below see the combined
  // exclusions.
  language::ESample::FitToSeries(s, y, 0);
  if (!pairs.empty()) estimation::ESample::IncludeSeries(s, pairs);
  language::ESample::ApplySmpl(s, nullptr);
  language::ESample::DropMissing(s, y, 0);
  if (!pairs.empty()) estimation::ESample::MarkMissing(s, pairs);
  language::ESample::Check(s);
  language::ESample::TrimExcluded(s, false);
  if (language::ESample::Count(s) == 0) runtime::ReportError(510);
  // Trimming comes first so that exclusions at the ends only shorten the range. An exclusion
  // inside it shows as a count below the length: entries 5 to 104 with one missing in the middle
  // give 99 against 100 and an error. The model's arrays are indexed by offset from the start,
  // which needs an unbroken range.
  if (language::ESample::Count(s) != s.end - s.start + 1) runtime::ReportError(kErrSampleGaps, "GARCH", "a sample with gaps");
  s.mask = nullptr;
  return s;
}

// values counts from the start of the sample while the series counts by entry: with a start of 5,
// entry 5 receives values[0]. A null target means that the option was not used, so callers pass
// the option's object without testing it.
void WriteSeries(language::SERIES* target, const estimation::ESample& s, const double* values) {
  if (target == nullptr) return;
  language::SERIES::BeginWrite(target, {s.start, s.end});
  for (std::int64_t t = s.start; t <= s.end; ++t)
    *static_cast<double*>(language::SERIES::EntryAddress(target, t)) = values[t - s.start];
}

// The series elements of a VECTOR target, dimensioned to count and cleared.
std::vector<language::SERIES*> SeriesVector(int option, std::int64_t count) {
  // An empty result means the option was not given, and callers test for that before they use an
  // element. MATRIX elements are addressed from 1, hence i + 1 below.
  std::vector<language::SERIES*> out;
  auto* target = estimation::OptionObject<language::MATRIX>(option);
  if (target == nullptr) return out;
  language::MATRIX::Dimension(target, count, 1);
  for (std::int64_t i = 0; i < count; ++i) {
    auto* s = static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(target, i + 1));
    if (s == nullptr) continue;
    s->Clear();
    out.push_back(s);
  }
  return out;
}

}  // namespace

// Carries out one GARCH instruction: it reads the series and options into a GarchModel, fixes the
// sample, lays out the coefficient vector and its starting values, runs the optional preliminary
// and the main pass, then builds the covariance, evaluates once more at the result and reports and
// stores. The steps depend on this order, since the sample sets the array lengths and the layout
// sets the coefficient positions. Errors are expected to leave through ReportError:
// series.front(), for one, relies on the empty list having stopped the instruction.
void InstrGAR() {
  const interp::ParameterBlock& parameters = interp::CurrentParameters();
  std::vector<language::SERIES*> records;
  // Parameters 1 and 2 are the range that BuildSample reads, so the series begin at the third.
  for (std::int64_t k = 3; k <= parameters.Count(); ++k)
    if (language::SERIES* s = transform::SeriesParameter(static_cast<int>(k))) records.push_back(s);
  std::vector<language::SERIES*> series;
  if (!records.empty()) series = language::ExpandSeriesList(records.data(), static_cast<std::int64_t>(records.size()));
  auto* equation = estimation::OptionObject<language::EQUATION>(kEqu);
  // Without series the equation's dependent variable is the one series.
  if (series.empty() && equation != nullptr && equation->dependent != nullptr) series.push_back(equation->dependent);
  if (series.empty()) runtime::ReportError(kErrMissingParameter, "GARCH", "series (list of)");
  language::SetReservedScalar("%NVAR", static_cast<std::int64_t>(series.size()));
  if (series.size() > 1) runtime::ReportError(kErrNotAvailable, "GARCH with more than one series");
  // Options of what is not built yet stop the instruction rather than being ignored.
  struct Unbuilt {
    // is_switch tells an option that matters only when turned on from one that matters as soon as
    // it is given. The rows of the table are all of the second sort.
    int option;
    bool is_switch;
    const char* text;
  };
  static constexpr Unbuilt kUnbuilt[] = {
      {kMod, false, "GARCH with MODEL"},

      {kDen, false, "GARCH with DEN"},           {kHma, false, "GARCH with HMATRICES"},
      {kRve, false, "GARCH with RVECTORS"},      {kMvh, false, "GARCH with MVH"},
      {kClu, false, "GARCH with CLUSTER"},       {kLag, false, "GARCH with LAGS"},
      {kLwi, false, "GARCH with LWINDOW"},       {kLwf, false, "GARCH with LWFORM"},
      {kDam, false, "GARCH with DAMP"},          {kSta, false, "GARCH with STARTUP"},
      {kHad, false, "GARCH with HADJUST"},       {kUad, false, "GARCH with UADJUST"},
  };
  // A row marked as a switch would stop the instruction only when switched on; the others stop it
  // by being present, whatever their value.
  for (const Unbuilt& u : kUnbuilt)
    if (estimation::OptionGiven(u.option) && (!u.is_switch || estimation::OptionSwitch(u.option)))
      runtime::ReportError(kErrNotAvailable, u.text);
  language::SERIES* y = series.front();
  auto run = std::make_unique<GarchRun>();
  GarchModel& m = run->model;
  // Lags: neither given is GARCH(1,1); only one given leaves the other at 0.
  const std::int64_t p_in = estimation::OptionInteger(kP), q_in = estimation::OptionInteger(kQ);
  // A negative value is taken as not given. With Q = 2 alone the result is p = 0 and q = 2; with
  // neither it is 1 and 1.
  m.p = p_in < 0 && q_in < 0 ? 1 : std::max<std::int64_t>(p_in, 0);
  m.q = p_in < 0 && q_in < 0 ? 1 : std::max<std::int64_t>(q_in, 0);
  m.asymmetric = estimation::OptionSwitch(kAsy);
  m.exponential = estimation::OptionSwitch(kExp);
  m.conditional = estimation::OptionSwitch(kCon);
  m.integrated = estimation::OptionGiven(kI) ? static_cast<int>(estimation::OptionInteger(kI)) : kGarchNotIntegrated;
  // The exponential form takes precedence over I, so the later steps for integrated variances are
  // skipped for it.
  if (m.exponential) m.integrated = kGarchNotIntegrated;
  m.distribution = estimation::OptionGiven(kDis) ? static_cast<int>(estimation::OptionInteger(kDis)) : kGarchNormal;
  // A non-normal distribution either has its shape fixed by a valid SHAPE or gains a shape
  // coefficient to estimate; a SHAPE holding the missing value counts as not given. For the normal
  // neither field is touched.
  if (m.distribution != kGarchNormal) {
    if (estimation::OptionGiven(kSha) && Valid(estimation::OptionReal(kSha))) m.fixed_shape = estimation::OptionReal(kSha);
    else m.shape_estimated = true;
  }
  if (const auto* sig = estimation::OptionObject<language::MATRIX>(kSig)) {
    if (sig->RawData() == nullptr || sig->ElementCount() < 1) runtime::ReportError(601, sig->Name());
    m.sign = static_cast<const double*>(sig->RawData())[0];
    if (m.sign == 0) m.sign = -1;  // s <= 0 selects the negative residuals, as without SIG
  }
  // The mean: MEAN's constant (or none), or the regressors of the supplementary card.
  std::vector<estimation::Pair> pairs;
  // An equation supplies the regressors itself, and then no card is read for the mean even if
  // REGRESSORS is on. Where both cards are used, the mean's is read before the one for the
  // variance regressors, so these two blocks must keep their order.
  if (equation != nullptr || estimation::OptionSwitch(kReg)) {
    if (equation != nullptr) pairs.assign(equation->terms, equation->terms + equation->size);
    else
      for (const transform::LaggedSeries& v : transform::ReadRegressorCard(0))
        pairs.push_back({const_cast<language::SERIES*>(v.series), v.lag});
    for (const estimation::Pair& v : pairs)
      if (v.series == language::SpecialSeries(language::kSeriesMovingAverage) ||
          v.series == language::SpecialSeries(language::kSeriesGarchVariance))
        runtime::ReportError(kErrNotAvailable, "GARCH with %MVGAVGE or %GARCHV");
    m.constants_only = false;
    m.mean_count = static_cast<std::int64_t>(pairs.size());
  } else {
    m.mean_count = estimation::OptionSwitch(kMea) ? 1 : 0;
  }
  // Variance regressors from the next card; they narrow the sample too.
  std::vector<estimation::Pair> shifts;
  if (estimation::OptionSwitch(kXre))
    for (const transform::LaggedSeries& v : transform::ReadRegressorCard(0))
      shifts.push_back({const_cast<language::SERIES*>(v.series), v.lag});
  m.shift_count = static_cast<std::int64_t>(shifts.size());
  std::vector<estimation::Pair> narrowing(pairs);
  // Mean and variance regressors both restrict the sample, but pairs itself must stay as it is:
  // its size is the mean count and its terms provide the columns and labels.
  narrowing.insert(narrowing.end(), shifts.begin(), shifts.end());
  const estimation::ESample sample = BuildSample(y, narrowing);
  m.start = sample.start;
  m.end = sample.end;
  // From here on the model sees offsets from 0 to Length() - 1 rather than entry numbers.
  // Regressors are stored column after column, so regressor i at entry t sits at i * Length() + (t
  // - start).
  m.y.resize(static_cast<std::size_t>(m.Length()));
  for (std::int64_t t = m.start; t <= m.end; ++t) m.y[static_cast<std::size_t>(t - m.start)] = y->Value(t);
  m.columns.resize(static_cast<std::size_t>(m.mean_count * m.Length()));
  m.shifts.resize(static_cast<std::size_t>(m.shift_count * m.Length()));
  for (std::size_t i = 0; i < shifts.size(); ++i)
    for (std::int64_t t = m.start; t <= m.end; ++t)
      m.shifts[i * static_cast<std::size_t>(m.Length()) + static_cast<std::size_t>(t - m.start)] = estimation::PairValue(shifts[i], t);
  for (std::size_t i = 0; i < pairs.size(); ++i)
    for (std::int64_t t = m.start; t <= m.end; ++t)
      m.columns[i * static_cast<std::size_t>(m.Length()) + static_cast<std::size_t>(t - m.start)] = estimation::PairValue(pairs[i], t);
  // Sets the positions of the coefficient blocks and their count, so the lags, mean count, shift
  // count and shape choice must be final before it. The PARMSET offset and K below are taken from
  // its result.
  m.Layout();
  estimation::ParmsetBinding& binding = run->binding;
  auto* parmset = estimation::OptionObject<language::PARMSET>(kPar);
  if (parmset != nullptr) {
    estimation::ParmsetBind(parmset, binding);
    binding.offset = m.count;
  }
  const std::int64_t K = m.count + binding.n;
  run->k = K;
  // A shape given by the user gets a row of its own in the report but no place in the coefficient
  // vector, so it is absent from K and from the derivatives.
  const bool fixed_row = !m.shape_estimated && m.fixed_shape != 0;
  // Analytic scores only where they are exact; elsewhere numerical derivatives.
  if (estimation::OptionSwitch(kAna)) {
    const char* conflict = binding.n > 0 ? "PARMSET" : m.AnalyticConflict();
    run->analytic = conflict == nullptr;
    if (!run->analytic) runtime::ReportWarning(kWarnIgnored, "ANA", conflict);
  }

  std::vector<double> theta(static_cast<std::size_t>(K), 0.0);
  // Starting values are built in layers: the mean fit, the model's starting values with PRESAMPLE
  // already in place, the current PARMSET values, and INITIAL last so that it wins over the
  // others.
  m.FitMean(theta.data());
  if (const auto* pre = estimation::OptionObject<language::MATRIX>(kPre)) {
    if (pre->RawData() == nullptr) runtime::ReportError(601, pre->Name());
    m.presample = static_cast<const double*>(pre->RawData())[0];
  }
  m.StartValues(theta.data());
  if (binding.n > 0) estimation::ParmsetRead(binding, theta.data());
  if (const auto* init = estimation::OptionObject<language::MATRIX>(kIni)) {
    if (init->RawData() == nullptr) runtime::ReportError(601, init->Name());
    const auto* d = static_cast<const double*>(init->RawData());
    // A shorter INITIAL sets the leading coefficients alone, and surplus elements are ignored:
    // with K = 4 and three values given, the fourth coefficient keeps the value from the layers
    // above.
    const std::int64_t use = std::min<std::int64_t>(init->ElementCount(), K);
    for (std::int64_t i = 0; i < use; ++i) theta[static_cast<std::size_t>(i)] = d[i];
  }
  if (const auto* h = estimation::OptionObject<language::MATRIX>(kHes)) {
    if (h->RawData() == nullptr) runtime::ReportError(601, h->Name());
    if (h->Rows() != K)
      runtime::ReportError(605, static_cast<long>(K), static_cast<long>(K), static_cast<long>(h->Rows()),
                           static_cast<long>(h->Cols()));
    const auto* d = static_cast<const double*>(h->RawData());
    // The packed lower triangle is spread into a full symmetric K x K array, from which
    // Derivatives reads the starting W on the first iteration of BFGS.
    run->hessian.assign(static_cast<std::size_t>(K * K), 0.0);
    for (std::int64_t i = 0; i < K; ++i)
      for (std::int64_t j = 0; j <= i; ++j)
        run->hessian[static_cast<std::size_t>(i + j * K)] = run->hessian[static_cast<std::size_t>(j + i * K)] =
            d[numerics::PackedIndex(i, j)];
  }
  run->derivatives.assign(static_cast<std::size_t>(K * m.Length()), 0.0);

  Optimizer& o = run->record;
  // Init comes before the settings and the starting point are written, since these go into the
  // record it prepares.
  Optimizer::Init(o, K, false);
  o.maximize = 1;
  const bool trace = estimation::OptionSwitch(kTra);
  o.trace = trace ? 1 : 0;
  o.settings.subiterations = static_cast<std::int32_t>(estimation::OptionInteger(kSub));
  if (estimation::OptionGiven(kCvc) && Valid(estimation::OptionReal(kCvc)))
    o.settings.criterion = estimation::OptionReal(kCvc);
  std::copy(theta.begin(), theta.end(), o.x());
  // The choices count from 1 and are clamped to the table, so the lookup subtracts 1. Without
  // METHOD the choice is 2, BFGS; without PMETHOD it is 3, SIMPLEX. PMETHOD stops at 7 because the
  // eighth code, which only evaluates, would make no preliminary progress.
  const std::int64_t choice = estimation::OptionGiven(kMet) ? std::clamp<std::int64_t>(estimation::OptionInteger(kMet), 1, 8) : 2;
  const std::int64_t pchoice = estimation::OptionGiven(kPme) ? std::clamp<std::int64_t>(estimation::OptionInteger(kPme), 1, 7) : 3;
  const double t0 = estimation::OptionGiven(kT0) ? estimation::OptionReal(kT0) : 0.0;
  const std::int64_t piters = estimation::OptionGiven(kPit) ? estimation::OptionInteger(kPit) : 0;
  if (piters > 0 && K > 0) RunPass(*run, kMethodCodes[pchoice - 1], piters, t0, trace);
  const std::int32_t method = kMethodCodes[choice - 1];
  RunPass(*run, method, estimation::OptionInteger(kIte), t0, trace);
  // Standard errors need a derivative-based main pass that ran at least one iteration.
  const bool derivative_based = (o.method == 1 || o.method == 2 || o.method == 3) && o.iteration > 0;
  std::copy_n(o.x(), K, theta.data());

  // Covariance: the inverse Hessian of the last pass (projected onto active constraints),
  // or for BHHH the inverse outer product of the scores at the estimates.
  std::vector<double> covariance;
  if (derivative_based) {
    // Scores are taken again at the estimates, as the last ones may belong to an earlier point.
    // With first and bhhh false W survives the call, and it is the inverse Hessian copied below.
    Derivatives(*run, false, false, true);
    // BHHH uses its own matrix here, built from the scores just taken, rather than the W left by
    // its last iteration. Under CON the first Q entries are skipped as they were during
    // estimation.
    if (o.method == 3) {
      std::vector<double> w(static_cast<std::size_t>(o.PackedSize()), 0.0), row(static_cast<std::size_t>(K));
      for (std::int64_t t = 0; t < m.Length(); ++t) {
        if (m.conditional && t < m.q) continue;
        for (std::int64_t i = 0; i < K; ++i) row[static_cast<std::size_t>(i)] = run->Derivative(i)[t];
        numerics::AddScaledOuterProduct(w.data(), row.data(), K, 1.0);
      }
      numerics::CholeskyFactor(w.data(), K, numerics::kCholeskyInverse);
      covariance = w;
    } else {
      covariance.assign(static_cast<std::size_t>(o.PackedSize()), 0.0);
      // With PARMSET constraints the inverse Hessian is projected, so the plain copy serves the
      // unconstrained case only.
      if (binding.m > 0) estimation::ProjectInverseHessian(covariance.data(), binding, o);
      else std::copy_n(o.inverse_hessian(), o.PackedSize(), covariance.data());
    }
    bool robust = estimation::OptionSwitch(kRob);
    if (robust) {
      // Sandwich W (sum of d d') W with the scores of the entries in the likelihood.
      std::vector<double> middle(static_cast<std::size_t>(o.PackedSize()), 0.0), row(static_cast<std::size_t>(K));
      for (std::int64_t t = m.conditional ? m.q : 0; t < m.Length(); ++t) {
        for (std::int64_t i = 0; i < K; ++i) row[static_cast<std::size_t>(i)] = run->Derivative(i)[t];
        numerics::AddScaledOuterProduct(middle.data(), row.data(), K, 1.0);
      }
      // The sandwich is written into covariance, so the outer factor is copied first. With one
      // coefficient, W = 0.5 and a sum of squared scores of 3 give 0.5 * 3 * 0.5 = 0.75.
      std::vector<double> bread = covariance;
      numerics::MultiplySymSandwich(middle.data(), bread.data(), covariance.data(), K);
    }
    // Integrated variances: the constrained coefficient is minus the sum of the others.
    if (m.integrated != kGarchNotIntegrated && m.p + m.q > 0) {
      // The dependent coefficient is the last of the a block, or the last of the b block when Q is
      // 0. The loop that sets the -1 elements relies on the b block following the a block
      // directly.
      const std::int64_t last = m.q > 0 ? m.a_base + m.q - 1 : m.b_base + m.p - 1;
      // The covariance becomes T V T', where T is the identity except for the dependent row, which
      // has 0 on its diagonal and -1 at the other a and b coefficients. For p = q = 1 with var(b)
      // = 0.04 this gives var(a) = 0.04 and cov(a,b) = -0.04. V is unpacked into full beforehand
      // because covariance is overwritten as the products are formed.
      std::vector<double> full(static_cast<std::size_t>(K * K)), tm(static_cast<std::size_t>(K * K), 0.0);
      for (std::int64_t i = 0; i < K; ++i)
        for (std::int64_t j = 0; j < K; ++j) full[static_cast<std::size_t>(i * K + j)] = covariance[numerics::PackedIndex(std::max(i, j), std::min(i, j))];
      for (std::int64_t i = 0; i < K; ++i) tm[static_cast<std::size_t>(i * K + i)] = 1;
      tm[static_cast<std::size_t>(last * K + last)] = 0;
      for (std::int64_t j = m.a_base; j < m.a_base + m.q + m.p; ++j)
        if (j != last) tm[static_cast<std::size_t>(last * K + j)] = -1;
      for (std::int64_t i = 0; i < K; ++i)
        for (std::int64_t j = 0; j <= i; ++j) {
          double s = 0;
          for (std::int64_t a = 0; a < K; ++a)
            for (std::int64_t b = 0; b < K; ++b)
              s += tm[static_cast<std::size_t>(i * K + a)] * full[static_cast<std::size_t>(a * K + b)] * tm[static_cast<std::size_t>(j * K + b)];
          covariance[numerics::PackedIndex(i, j)] = s;
        }
    }
  }
  // Puts the dependent coefficient into the vector that is reported. It stands outside the block
  // above because methods without standard errors need it too.
  if (m.integrated != kGarchNotIntegrated) m.ApplyIntegratedConstraint(theta.data());

  // The final value with the per-entry log likelihoods, variances and residuals.
  std::vector<double> lik(static_cast<std::size_t>(m.Length()), runtime::MissingValue());
  std::vector<double> final_x(theta);
  // For an integrated variance the likelihood is evaluated at the optimiser's own point; the
  // constrained vector in theta is the one to report.
  if (m.integrated != kGarchNotIntegrated) std::copy_n(o.x(), K, final_x.data());
  // This pass is needed even after convergence: the derivative passes left m.h and m.u at a
  // perturbed point, and everything stored or reported below reads them. It also fills the
  // per-entry log likelihoods.
  const double f = Objective(*run, final_x.data(), lik.data());
  const double logl = Valid(f) ? -f : runtime::MissingValue();
  std::vector<double> variances(static_cast<std::size_t>(m.Length()));
  for (std::int64_t t = 0; t < m.Length(); ++t) {
    // The variance array begins with p presample values, so entry t is at t + p: for p = 1 the
    // first entry is h[1]. The exponential form keeps log variances, which are converted here.
    const double h = m.h[static_cast<std::size_t>(t + m.p)];
    variances[static_cast<std::size_t>(t)] = m.exponential ? std::exp(h) : h;
  }

  // Report.
  const std::int64_t rows = K + (fixed_row ? 1 : 0);
  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  r.regressor_count = rows;
  estimation::RegressionResults::Allocate(r, 0);
  std::memset(r.labels, 0, static_cast<std::size_t>(rows) * estimation::kLabelSize);
  char name[17];
  language::SeriesNameOf(y, name);
  // The model labels all its coefficients first, and the loops below then replace the labels of
  // variance and mean regressors with the series' own names and append those of the PARMSET.
  m.Labels(r.labels, name);
  for (std::size_t i = 0; i < shifts.size(); ++i)
    estimation::RegressorLabel(shifts[i], r.labels + (m.v_base + static_cast<std::int64_t>(i)) * static_cast<std::int64_t>(estimation::kLabelSize));
  for (std::size_t i = 0; i < pairs.size(); ++i)
    estimation::RegressorLabel(pairs[i], r.labels + static_cast<std::int64_t>(i) * static_cast<std::int64_t>(estimation::kLabelSize));
  for (std::int64_t i = 0; i < binding.n; ++i)
    std::snprintf(r.labels + (m.count + i) * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize, "%s",
                  binding.parameters[static_cast<std::size_t>(i)].label);
  std::copy(theta.begin(), theta.end(), r.coefficients);
  if (fixed_row) r.coefficients[K] = m.fixed_shape;
  // Clearing the whole packed matrix leaves the row of a fixed shape at zero, since the copy below
  // covers the K estimated coefficients alone.
  std::fill_n(r.covariance, rows * (rows + 1) / 2, 0.0);
  for (std::int64_t i = 0; i < K && !covariance.empty(); ++i)
    for (std::int64_t j = 0; j <= i; ++j) r.covariance[numerics::PackedIndex(i, j)] = covariance[numerics::PackedIndex(i, j)];
  const bool has_cov = derivative_based && !covariance.empty();
  r.covariance_switch = has_cov ? 1 : 0;
  r.covariance_mode = 2;
  r.state = has_cov ? 0x43 : 0x03;
  r.function_value = logl;
  r.log_likelihood = logl;
  r.sample = sample;
  r.dependent = y;
  r.FreeParameters() = K;
  if (fixed_row) r.AdjustmentA() = -1;  // the fixed shape's row takes no degree of freedom
  r.robust_note = has_cov && estimation::OptionSwitch(kRob);
  // A run that only evaluates prints no report, even with PRINT on, but the reserved variables and
  // the stored series are still set.
  const bool print = estimation::OptionSwitch(kPri) && method != static_cast<std::int32_t>(OptimizerMethod::kEvaluateOnly);
  const std::string method_name(Optimizer::MethodName(o));
  estimation::REGOUT report(print);
  report.Header(r, estimation::OptionText(kTit), m.Title(), method_name.c_str());
  report.StdErrorNote(r);
  report.Convergence(o);
  report.Statistics(r, nullptr, nullptr,
                    estimation::kStatDependent | estimation::kStatObservations | estimation::kStatLogLikelihood);
  estimation::REGTABLEOUTPUT table;
  table.coefficients = r.coefficients;
  table.covariance = r.covariance;
  table.standard_errors = r.standard_errors;
  table.labels = r.labels;
  table.count = rows;
  table.mode = 2;
  table.trailing = fixed_row ? 1 : 0;
  table.show_errors = has_cov;
  report.CoefficientTable(table);
  report.Output();
  if (estimation::OptionSwitch(kVcv) && has_cov) estimation::ShowRegressionCovariance(r);
  estimation::PublishRegression(r, estimation::OptionSwitch(kVcv), 0x65);
  language::SetReservedScalar("%CONVCRIT", o.final_criterion);
  language::SetReservedScalar("%CVCRIT", o.final_criterion);
  language::SetReservedScalar("%ITERS", static_cast<std::int64_t>(o.iteration));
  language::SetReservedScalar("%CONVERGED", static_cast<std::int64_t>(o.status == 1 ? 1 : 0));
  if (binding.m > 0) language::SetReservedArray("%LAGRANGE", binding.m, 1, binding.lagrange.data());
  language::SetReservedScalar("%FUNCVAL", logl);
  language::SetReservedScalar("%LOGL", logl);
  language::SetReservedScalar("%NREGMEAN", m.mean_count);
  if (m.distribution != kGarchNormal)
    language::SetReservedScalar("%SHAPE", m.shape_estimated ? theta[static_cast<std::size_t>(m.shape_base)] : m.fixed_shape);

  // The equation takes the mean coefficients and the residuals over the sample.
  if (equation != nullptr && equation->CoefficientCount() >= m.mean_count) {
    std::copy_n(theta.data(), m.mean_count, equation->Coefficients());
    // The equation takes residuals by entry number, so the array reaches from 0 to the end entry.
    // With a sample of 5 to 10 it has 11 elements, of which the first five stay missing.
    std::vector<double> entry_residuals(static_cast<std::size_t>(m.end + 1), runtime::MissingValue());
    std::copy(m.u.begin(), m.u.end(), entry_residuals.begin() + m.start);
    equation->SetResiduals(entry_residuals.data(), {m.start, m.end});
    if (equation->formula != nullptr) {
      // The equation's formula is built again from the new coefficients, so that later uses of the
      // formula agree with the estimates.
      equation->formula->BuildLinear(m.mean_count, equation->terms, equation->Coefficients(), nullptr, nullptr);
      equation->formula->dependent = equation->dependent;
    }
  }
  // Stored series.
  if (estimation::OptionGiven(kVec)) runtime::ReportWarning(kWarnIgnored, "VECHMAT", "your choice for MV");
  WriteSeries(estimation::OptionObject<language::SERIES>(kHse), sample, variances.data());
  WriteSeries(estimation::OptionObject<language::SERIES>(kRes), sample, m.u.data());
  WriteSeries(estimation::OptionObject<language::SERIES>(kLik), sample, lik.data());
  if (auto* resids = language::SpecialSeries(language::kSeriesResiduals)) {
    // Cleared first so that residuals of an earlier estimation over a wider range do not remain
    // outside this sample.
    resids->Clear();
    WriteSeries(resids, sample, m.u.data());
  }
  const auto rse = SeriesVector(kRse, 1);
  if (!rse.empty()) WriteSeries(rse[0], sample, m.u.data());
  const auto std_resids = SeriesVector(kStd, 1);
  if (!std_resids.empty()) {
    std::vector<double> z(static_cast<std::size_t>(m.Length()));
    // variances already holds levels for the exponential form too, so the same square root serves
    // all the models.
    for (std::size_t t = 0; t < z.size(); ++t) z[t] = m.u[t] / std::sqrt(variances[t]);
    WriteSeries(std_resids[0], sample, z.data());
  }
  // The score columns were renewed at the estimates only in the derivative-based case; otherwise
  // they are not scores at the reported point and DER is left alone.
  if (derivative_based) {
    const auto der = SeriesVector(kDer, K);
    for (std::size_t i = 0; i < der.size(); ++i) WriteSeries(der[i], sample, run->Derivative(static_cast<std::int64_t>(i)));
  }
}

void InstallGarchHandler() {
  const auto table = interp::InstructionTable();
  // Instruction rows are numbered from 1 and the table from 0. Matching by key rather than by a
  // fixed number keeps the handler attached if rows move.
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == "GAR") interp::RegisterInstructionHandler(n, &InstrGAR);
}

}  // namespace quob::timeseries
