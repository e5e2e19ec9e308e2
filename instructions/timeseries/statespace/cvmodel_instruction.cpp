// CVMODEL: fits a structural model (A u = B v with v of diagonal covariance, or a model
// covariance V) to a given covariance matrix by maximum likelihood, with a likelihood-ratio
// test of the overidentifying restrictions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "estimation/optimise/constrained_step.h"
#include "estimation/optimise/derivative_free.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/instruction_options.h"
#include "estimation/optimise/optimization_report.h"
#include "estimation/optimise/optimizer.h"
#include "estimation/optimise/parmset_binding.h"
#include "estimation/least_squares/regression_results.h"
#include "instructions/timeseries/statespace/cvmodel_criterion.h"
#include "instructions/timeseries/statespace/cvmodel_instruction.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/reserved_variables.h"
#include "numerics/cholesky.h"
#include "numerics/lu.h"
#include "numerics/special_functions.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using estimation::Optimizer;
using estimation::OptimizerMethod;

// Runs the CVMODEL instruction from its arguments to its published results. InstrCVM reads Sigma,
// the formulas and the options into one CvRun, checks the formula dimensions at the starting
// values, and then calls RunPass for an optional preliminary search and for the main one. The
// optimizer reaches the criterion through Objective and GradientCallback, which get the CvRun as
// their context. Each pass starts from the point the previous one left in the optimizer record.
// The final criterion value then feeds the test statistic, the report, the reserved variables and
// the FACTOR and DVE matrices.
enum Option : int {
  kPri, kVcv, kTra, kObs, kIte, kMet, kPme, kPit, kPar, kCvc, kSub, kFac, kHes, kDfc, kPdf, kDma, kTit, kOptA, kOptB,
  kOptV, kRej, kOnl, kDve, kT0,
};

constexpr int kErrMissingParameter = 403;
constexpr int kErrNoModel = 911;
constexpr int kErrMissingValues = 4472;
constexpr int kErrNotPositiveDefinite = 4490;
constexpr double kHalfLog2Pi = 0.9189385332046728;
// METHOD choices BFG SIM GEN ANN GA CG EVA; PMETHOD's the same without EVA.
constexpr std::int32_t kMethodCodes[] = {1, 4, 5, 9, 10, 8, 11};
// Runs parallel to kMethodCodes: choice 1 gives code 1 and BFGS, choice 7 gives code 11 and
// EVALUATE. The two arrays must keep the same order.
constexpr const char* kMethodWords[] = {"BFGS", "SIMPLEX", "GENETIC", "ANNEALING", "GA", "CG", "EVALUATE"};

bool Valid(double v) { return runtime::IsValidValue(v); }

// Ties the model to the optimizer's record so that one context pointer gives the callbacks both.
// An empty hessian means that HES was not given.
struct CvRun {
  CovarianceModel model;
  Optimizer record;
  std::vector<double> hessian;  // HES, packed k
};

// The context must point to a CvRun, as the cast is unchecked. Each call also leaves x stored in
// the parameter set.
double Objective(const double* x, void* context) {
  return static_cast<CvRun*>(context)->model.Criterion(x);
}

// Gradient returns the evaluations it spent, which are added here so that the reported count
// includes them.
void GradientCallback(Optimizer& o, void* context) {
  auto& run = *static_cast<CvRun*>(context);
  o.function_calls += run.model.Gradient(o.x(), o.g());
}

// The expression code of a matrix formula parameter or option (copied). It runs in the
// ordinary mode: its array result must outlive the evaluation until it is copied out,
// within the temporary level the caller opens for it.
std::vector<std::int64_t> FormulaCode(std::int64_t raw) {
  if (raw == 0) return {};
  const auto* code = reinterpret_cast<const std::int64_t*>(raw);
  // The first word of the code is its length, counting itself, so it also bounds the copy. The
  // mode word is then changed in the copy, leaving the program's own code as it was.
  std::vector<std::int64_t> copy(code, code + code[0]);
  copy[interp::kCodeWordMode] = interp::kModeOrdinary;
  return copy;
}

std::vector<std::int64_t> ParameterFormula(int k) {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  // An omitted argument gives empty code, which callers take as not given and replace by the
  // option.
  if (block.Count() < k || block.Record(k).type == 0) return {};
  return FormulaCode(block.Record(k).value[0]);
}

void CheckDimensions(CovarianceModel& m, std::vector<std::int64_t>& code) {
  if (code.empty()) return;
  std::vector<double> out;
  std::int64_t rows = 0, cols = 0;
  // Evaluates at whatever parameters are stored, so the starting values must be in place first.
  // The error shows the n x n that was wanted and the size found, 0 x 0 if the formula gave no
  // matrix.
  if (!m.EvaluateMatrix(code, out, &rows, &cols))
    runtime::ReportError(605, static_cast<long>(m.n), static_cast<long>(m.n), static_cast<long>(rows),
                         static_cast<long>(cols));
}

void SetInitialHessian(CvRun& run) {
  Optimizer& o = run.record;
  const std::int64_t k = o.n;
  double* H = o.inverse_hessian();
  std::fill_n(H, o.PackedSize(), 0.0);
  if (!run.hessian.empty()) std::copy(run.hessian.begin(), run.hessian.end(), H);
  else
    for (std::int64_t i = 0; i < k; ++i) H[i * (i + 1) / 2 + i] = 1.0;
}

void RunBfgs(CvRun& run, std::int64_t limit, bool trace) {
  Optimizer& o = run.record;
  const std::int64_t k = o.n;
  estimation::ParmsetBinding& binding = run.model.binding;
  const bool constrained = binding.m > 0;
  // The method is recorded as the variant actually run, and later code reads it from the record to
  // tell whether BFGS was used.
  o.method = static_cast<std::int32_t>(constrained ? OptimizerMethod::kBfgsInequalities : OptimizerMethod::kBfgs);
  Optimizer::AllocateHillClimbing(o, k, false);
  SetInitialHessian(run);
  o.status = 0;
  o.subiteration_count = 0;
  double value = Objective(o.x(), &run);
  ++o.function_calls;
  // With constraints the loop stops one iteration sooner: a limit of 100 gives 99 passes instead
  // of 100.
  const std::int64_t last = constrained ? limit - 1 : limit;
  for (std::int64_t j = 1; j <= last; ++j) {
    std::copy_n(o.x(), k, o.x0());
    GradientCallback(o, &run);
    // The first iteration has no earlier step to learn from, so it uses the initial matrix
    // unchanged.
    if (j > 1) {
      if (constrained) estimation::ConstrainedBFGSUpdate(o, binding);
      else Optimizer::BFGSUpdate(o);
    }
    estimation::HillClimbIteration(value, &Objective, o, binding, &run, j, constrained, trace);
    if (o.status != 0) break;
  }
  // Criterion stores each point it tries, so the parameter set may hold a trial point until the
  // accepted one is written back.
  estimation::ParmsetStore(binding, o.x());
}

void RunPass(CvRun& run, std::int32_t method, const char* word, std::int64_t limit, bool preliminary, double t0,
             bool trace) {
  Optimizer& o = run.record;
  CovarianceModel& m = run.model;
  const bool rejecting = method == 4 || method == 5 || method == 9 || method == 10;
  // These methods respect constraints by having Criterion return a missing value for points that
  // violate them. That is tied to the pass and switched off again on the way out.
  m.reject_constraints = rejecting && m.binding.m > 0;
  // Rejection is not used for equality constraints. A preliminary pass is then skipped with a
  // warning, leaving the start unchanged, but for the main method it is an error.
  if (m.reject_constraints && estimation::ParmsetHasEquality(m.binding)) {
    m.reject_constraints = false;
    if (preliminary) {
      runtime::ReportWarning(estimation::kWarnPassSkipped, word);
      return;
    }
    runtime::ReportError(estimation::kErrMethodCannotMove, word);
  }
  o.settings.iterations = limit;
  o.status = 0;
  // With no free parameters, or under EVALUATE, there is nothing to search: the point stays put
  // and only the method is recorded.
  if (o.n == 0 || method == static_cast<std::int32_t>(OptimizerMethod::kEvaluateOnly)) {
    o.method = method;
    m.reject_constraints = false;
    return;
  }
  switch (static_cast<OptimizerMethod>(method)) {
    case OptimizerMethod::kBfgs: RunBfgs(run, limit, trace); break;
    case OptimizerMethod::kConjugateGradient:
      // Conjugate gradients run for real: the estimates are never the starting values
      // under this name.
      o.method = method;
      Optimizer::AllocateHillClimbing(o, o.n, false);
      o.line_function = &Objective;
      o.gradient = &GradientCallback;
      Optimizer::ConjugateGradient(o, &run);
      break;
    default: estimation::RunDerivativeFree(method, o, &Objective, &run, t0); break;
  }
  // Cleared before returning so that StuckOnSlope and the final evaluation get the criterion
  // itself, without constraint rejection.
  m.reject_constraints = false;
  estimation::ParmsetStore(m.binding, o.x());
}

// True when a derivative-based pass ended where it started while the gradient there is
// not zero: the search never moved, which is no convergence.
bool StuckOnSlope(CvRun& run, const std::vector<double>& start) {
  Optimizer& o = run.record;
  const bool derivatives = o.method == static_cast<std::int32_t>(OptimizerMethod::kBfgs) ||
                           o.method == static_cast<std::int32_t>(OptimizerMethod::kBfgsInequalities) ||
                           o.method == static_cast<std::int32_t>(OptimizerMethod::kConjugateGradient);
  // Under constraints a nonzero gradient at the solution is normal, so the test would mean nothing
  // there.
  if (!derivatives || o.n == 0 || run.model.binding.m > 0) return false;
  // The comparison is exact on purpose: a change in one parameter, however small, counts as
  // movement.
  for (std::int64_t i = 0; i < o.n; ++i)
    if (o.x()[i] != start[static_cast<std::size_t>(i)]) return false;
  const double f = Objective(o.x(), &run);
  if (!Valid(f)) return true;
  std::vector<double> g(static_cast<std::size_t>(o.n));
  run.model.Gradient(o.x(), g.data());
  double largest = 0;
  for (const double gi : g) largest = std::max(largest, std::fabs(gi));
  // The tolerance grows with the criterion: at |f| = 250 a slope above 2.5e-4 counts as nonzero,
  // and for |f| below 1 the limit is 1e-6.
  return largest > 1e-6 * std::max(1.0, std::fabs(f));
}

// Sigma from the first parameter: full n x n, and its log determinant.
void ReadSigma(CovarianceModel& m) {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  if (block.Count() < 1 || block.Record(1).type == 0) runtime::ReportError(kErrMissingParameter, "CVMODEL", "sigma");
  const auto* s = static_cast<const language::MATRIX*>(block.Record(1).Object());
  // The lines below dereference s, so they rely on ReportError not returning.
  if (s == nullptr) runtime::ReportError(615, 1L, 0L);
  if (s->RawData() == nullptr) runtime::ReportError(601, s->Name());
  m.n = s->Rows();
  const std::int64_t n = m.n;
  const auto* data = static_cast<const double*>(s->RawData());
  // Sigma is read as a packed lower triangle, 6 numbers for n = 3. The copy is needed because the
  // factorization further down overwrites its input.
  std::vector<double> packed(data, data + n * (n + 1) / 2);
  m.sigma.assign(static_cast<std::size_t>(n * n), 0.0);
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j)
      m.sigma[static_cast<std::size_t>(i + j * n)] = m.sigma[static_cast<std::size_t>(j + i * n)] = packed[static_cast<std::size_t>(i * (i + 1) / 2 + j)];
  // Sigma must be a covariance matrix: no missing value, positive definite.
  const char* name = s->Name() != nullptr && s->Name()[0] != '\0' ? s->Name() : "SIGMA";
  for (const double v : packed)
    if (!Valid(v)) runtime::ReportError(kErrMissingValues, "CVMODEL", name);
  // Any result other than n means that the factorization did not complete. The same call fills
  // log_det_sigma, which the unrestricted likelihood needs.
  if (numerics::CholeskyFactor(packed.data(), n, numerics::kCholeskyStrictFactor, &m.log_det_sigma) != n)
    runtime::ReportError(kErrNotPositiveDefinite, "CVMODEL", name);
}

double ObservationCount() {
  // An OBS below 1 is passed over. With OBS = 0 and 120 observations in the last regression the
  // count is 120; without either source it is 1.
  if (estimation::OptionSet(kObs) && estimation::OptionInteger(kObs) >= 1)
    return static_cast<double>(estimation::OptionInteger(kObs));
  if (estimation::LastRegressionExists()) {
    const std::int64_t observations = estimation::LastRegressionRecord().further_counts[2];
    if (observations > 1) return static_cast<double>(observations);
  }
  return 1.0;
}

void ReadHessian(CvRun& run, std::int64_t k) {
  const auto* h = estimation::OptionObject<language::MATRIX>(kHes);
  // Leaving the vector empty makes SetInitialHessian fall back to the identity matrix.
  if (h == nullptr) return;
  if (h->Rows() != k)
    runtime::ReportError(605, static_cast<long>(k), static_cast<long>(k), static_cast<long>(h->Rows()),
                         static_cast<long>(h->Cols()));
  if (h->RawData() == nullptr) runtime::ReportError(601, h->Name());
  const auto* d = static_cast<const double*>(h->RawData());
  run.hessian.assign(d, d + k * (k + 1) / 2);
}

// FACTOR and DVE at the final parameters.
void StoreFactor(CovarianceModel& m, const double* x) {
  auto* factor_target = estimation::OptionObject<language::MATRIX>(kFac);
  auto* dve_target = estimation::OptionObject<language::MATRIX>(kDve);
  if (factor_target == nullptr && dve_target == nullptr) return;
  const std::int64_t n = m.n;
  // The defaults are what gets stored if the model cannot be evaluated: a factor of missing values
  // and unit variances. V models keep the unit variances in every case.
  std::vector<double> factor(static_cast<std::size_t>(n * n), runtime::MissingValue()),
      dve(static_cast<std::size_t>(n), 1.0);
  // ModelV and FormM read the stored parameters, so x has to be stored before either is called.
  estimation::ParmsetStore(m.binding, x);
  if (m.IsV()) {
    std::vector<double> v;
    if (m.ModelV(v)) {
      std::vector<double> packed(static_cast<std::size_t>(n * (n + 1) / 2));
      for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = 0; j <= i; ++j) packed[static_cast<std::size_t>(i * (i + 1) / 2 + j)] = v[static_cast<std::size_t>(i + j * n)];
      numerics::CholeskyFactor(packed.data(), n, numerics::kCholeskyFactorOnly);
      // The factor is lower triangular in packed form, so the part above the diagonal is written
      // as explicit zeros.
      for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = 0; j < n; ++j)
          factor[static_cast<std::size_t>(i + j * n)] = j <= i ? packed[static_cast<std::size_t>(i * (i + 1) / 2 + j)] : 0.0;
    }
  } else if (m.FormM()) {
    m.ShockVariancesOfM();
    std::vector<double> inverse = m.m;
    if (numerics::GaussJordanInvert(inverse.data(), n, m.perm.data(), m.work.data()) == 0) {
      for (std::int64_t j = 0; j < n; ++j) {
        // Column j of the inverse of M is scaled by the shock's standard deviation, so that factor
        // times its transpose gives M^-1 D M^-1'. A variance of 4 doubles the column; identity
        // shocks need no scaling.
        const double scale = m.kind == ShockVariances::kIdentity ? 1.0 : std::sqrt(m.d[static_cast<std::size_t>(j)]);
        if (m.kind != ShockVariances::kIdentity) dve[static_cast<std::size_t>(j)] = m.d[static_cast<std::size_t>(j)];
        for (std::int64_t i = 0; i < n; ++i)
          factor[static_cast<std::size_t>(i + j * n)] = inverse[static_cast<std::size_t>(i + j * n)] * scale;
      }
    }
  }
  if (factor_target != nullptr) {
    auto* data = static_cast<double*>(language::MATRIX::Dimension(factor_target, n, n));
    std::copy(factor.begin(), factor.end(), data);
  }
  if (dve_target != nullptr) {
    auto* data = static_cast<double*>(language::MATRIX::Dimension(dve_target, n, 1));
    std::copy(dve.begin(), dve.end(), data);
  }
}

}  // namespace

void InstrCVM() {
  auto run = std::make_unique<CvRun>();
  CovarianceModel& m = run->model;
  // Comes first because it sets n, on which the work arrays and the dimension checks depend.
  ReadSigma(m);
  const std::int64_t n = m.n;
  m.T = ObservationCount();
  m.nu = estimation::OptionSet(kPdf) ? estimation::OptionReal(kPdf) : 0.0;
  m.v_code = FormulaCode(estimation::OptionGiven(kOptV) ? estimation::OptionAt(kOptV).value : 0);
  const std::int64_t dma = estimation::OptionSet(kDma) ? estimation::OptionInteger(kDma) : 1;
  // The V formula must be read by now, as it decides this choice. V models have no separate shock
  // variances and count as identity; otherwise DMATRIX-style values outside 1 to 3 are clamped, so
  // 0 becomes 1 and 7 becomes 3.
  m.kind = m.IsV() ? ShockVariances::kIdentity : static_cast<ShockVariances>(std::clamp<std::int64_t>(dma, 1, 3));
  m.correction = m.kind == ShockVariances::kMarginal && estimation::OptionGiven(kDfc)
                     ? static_cast<double>(estimation::OptionInteger(kDfc)) : 0.0;
  estimation::ParmsetBind(estimation::OptionObject<language::PARMSET>(kPar), m.binding);
  const std::int64_t k = m.binding.n;
  m.a_code = ParameterFormula(2);
  // The option is consulted only if the positional argument gave nothing, so the argument wins
  // when both are present.
  if (m.a_code.empty()) m.a_code = FormulaCode(estimation::OptionGiven(kOptA) ? estimation::OptionAt(kOptA).value : 0);
  m.b_code = ParameterFormula(3);
  if (m.b_code.empty()) m.b_code = FormulaCode(estimation::OptionGiven(kOptB) ? estimation::OptionAt(kOptB).value : 0);
  // V takes precedence: with it given, the A and B formulas are dropped before they are checked or
  // evaluated.
  if (m.IsV()) m.a_code.clear(), m.b_code.clear();
  m.reject = estimation::OptionCode(kRej);
  m.only = estimation::OptionCode(kOnl);
  m.Allocate();
  std::vector<double> x(m.binding.start);
  // The dimension checks below evaluate the formulas, which need the starting values in the
  // parameter set.
  estimation::ParmsetStore(m.binding, x.data());
  if (m.a_code.empty() && m.b_code.empty() && m.v_code.empty()) runtime::ReportError(kErrNoModel, "A, B or V");
  CheckDimensions(m, m.a_code);
  CheckDimensions(m, m.b_code);
  CheckDimensions(m, m.v_code);

  Optimizer& o = run->record;
  Optimizer::Init(o, k, false);
  const bool trace = estimation::OptionSwitch(kTra);
  o.trace = trace ? 1 : 0;
  o.settings.subiterations = static_cast<std::int32_t>(estimation::OptionInteger(kSub));
  if (estimation::OptionSet(kCvc) && Valid(estimation::OptionReal(kCvc)))
    o.settings.criterion = estimation::OptionReal(kCvc);
  ReadHessian(*run, k);
  std::copy(x.begin(), x.end(), o.x());
  const double t0 = estimation::OptionSet(kT0) ? estimation::OptionReal(kT0) : 0.0;
  const std::int64_t piters = estimation::OptionSet(kPit) ? estimation::OptionInteger(kPit) : 0;
  if (piters != 0) {
    // The upper bound 6 keeps EVALUATE out of the preliminary pass; without PMETHOD the choice is
    // 2, SIMPLEX.
    const std::int64_t p = std::clamp<std::int64_t>(estimation::OptionSet(kPme) ? estimation::OptionInteger(kPme) : 2, 1, 6);
    RunPass(*run, kMethodCodes[p - 1], kMethodWords[p - 1], piters, true, t0, trace);
  }
  const std::int64_t choice = std::clamp<std::int64_t>(estimation::OptionSet(kMet) ? estimation::OptionInteger(kMet) : 1, 1, 7);
  const std::int32_t method = kMethodCodes[choice - 1];
  // Taken after the preliminary pass, so the stuck test judges the movement of the main pass
  // alone.
  const std::vector<double> pass_start(o.x(), o.x() + k);
  RunPass(*run, method, kMethodWords[choice - 1], estimation::OptionInteger(kIte), false, t0, trace);
  if (o.status == 1 && StuckOnSlope(*run, pass_start)) o.status = 0;

  // The final value, without the constraint rejection.
  estimation::ParmsetRead(m.binding, o.x());
  // A separate copy of the estimates, used for the final value, the coefficients and the factor at
  // the end.
  std::vector<double> theta(o.x(), o.x() + k);
  const double f = m.Criterion(theta.data());
  const double logl = Valid(f) ? -f : runtime::MissingValue();
  if (!Valid(f)) o.status = 0;  // no value at the estimates: nothing has converged
  const double dn = static_cast<double>(n);
  // The log likelihood with the model's covariance equal to Sigma itself. With T = 100, n = 2, no
  // correction and log determinant 0 it is -183.79 - 100 = -283.79.
  const double unrestricted = -m.T * dn * kHalfLog2Pi - ((m.T - m.correction) / 2) * (dn + m.log_det_sigma);
  // Estimated shock variances count as parameters. With n = 3 there are 6 moments, so k = 2 gives
  // q = 5 and one degree of freedom, while k = 3 gives none and leaves the statistic and its
  // significance at 0.
  const std::int64_t q = k + (m.kind == ShockVariances::kIdentity ? 0 : n);
  const std::int64_t moments = n * (n + 1) / 2;
  const std::int64_t df = std::max<std::int64_t>(0, moments - q);
  double statistic = 0, signif = 0;
  if (df > 0) {
    statistic = Valid(logl) ? 2 * (unrestricted - logl) : runtime::MissingValue();
    // The upper tail of the chi-squared distribution is Q(df/2, x/2): one degree of freedom and a
    // statistic of 3.84 give about 0.05. A negative statistic has no tail probability and yields a
    // missing value.
    signif = Valid(statistic) && statistic >= 0 ? numerics::IncompleteGammaQ(static_cast<double>(df) / 2, statistic / 2)
                                                : runtime::MissingValue();
  }

  // Read from the record, not from the chosen method, because RunBfgs switches to the inequality
  // variant under constraints.
  const bool bfgs = o.method == static_cast<std::int32_t>(OptimizerMethod::kBfgs) ||
                    o.method == static_cast<std::int32_t>(OptimizerMethod::kBfgsInequalities);
  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  r.regressor_count = k;
  estimation::RegressionResults::Allocate(r, 0);
  if (k > 0) std::memset(r.labels, 0, static_cast<std::size_t>(k) * estimation::kLabelSize);
  for (std::int64_t i = 0; i < k; ++i)
    std::snprintf(r.labels + i * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize, "%s",
                  m.binding.parameters[static_cast<std::size_t>(i)].label);
  std::copy(theta.begin(), theta.end(), r.coefficients);
  // Zeros stand in for the covariance when another method was used, and the switches below then
  // turn standard errors off.
  std::fill_n(r.covariance, k * (k + 1) / 2, 0.0);
  if (bfgs) {
    const std::vector<double> covariance = estimation::OptimizerCovariance(o, m.binding);
    std::copy(covariance.begin(), covariance.end(), r.covariance);
  }
  r.covariance_switch = bfgs ? 1 : 0;
  r.covariance_mode = 2;
  r.state = bfgs ? 0x43 : 0x03;
  r.function_value = logl;
  r.log_likelihood = logl;
  r.Observations() = static_cast<std::int64_t>(m.T);
  r.FreeParameters() = k;

  // EVALUATE prints no report, but its results are still published below.
  const bool print = estimation::OptionSwitch(kPri) && method != static_cast<std::int32_t>(OptimizerMethod::kEvaluateOnly);
  // Indexed by the kind minus 1, so the order must match ShockVariances. V models, being of the
  // identity kind, take the second title.
  const char* kinds[] = {"Covariance Model-Concentrated Likelihood", "Covariance Model-Likelihood",
                         "Covariance Model-Marginal Posterior"};
  const std::string method_name(Optimizer::MethodName(o));
  estimation::REGOUT report(print);
  report.Header(r, estimation::OptionText(kTit), kinds[static_cast<int>(m.kind) - 1], method_name.c_str());
  report.Convergence(o);
  report.AddCount("Observations", static_cast<std::int64_t>(m.T));
  if (m.kind == ShockVariances::kMarginal) {
    report.AddStatistic("Log Posterior", logl, 3);
    report.AddStatistic("Prior DF", m.nu, 0);
  } else {
    report.AddStatistic("Log Likelihood", logl, 3);
    report.AddStatistic("Log Likelihood Unrestricted", unrestricted, 3);
    // Equivalent to df > 0: a model that uses up all the moments has no restrictions to test, so
    // those lines are left out.
    if (moments > q) {
      char label[40];
      std::snprintf(label, sizeof label, "Chi-Squared(%ld)", static_cast<long>(df));
      report.AddStatistic(label, statistic, 0);
      report.AddStatistic("Significance Level", signif, 1);
    }
  }
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.count = k;
  table.mode = 2;
  table.show_errors = bfgs;
  report.CoefficientTable(table);
  report.Output();
  if (estimation::OptionSwitch(kVcv) && bfgs) estimation::ShowRegressionCovariance(r);
  estimation::PublishRegression(r, estimation::OptionSwitch(kVcv), 113);
  estimation::PublishConvergence(o);
  if (m.binding.m > 0) language::SetReservedArray("%LAGRANGE", m.binding.m, 1, m.binding.lagrange.data());
  language::SetReservedScalar("%CDSTAT", statistic);
  language::SetReservedScalar("%SIGNIF", signif);
  language::SetReservedScalar("%NDFTEST", df);
  language::SetReservedScalar("%FUNCVAL", logl);
  language::SetReservedScalar("%LOGL", logl);
  language::SetReservedScalar("%NVAR", n);
  // Needs the work arrays and rewrites them, which is harmless here because nothing reads them
  // afterwards. It stores theta again if a target matrix was given.
  StoreFactor(m, theta.data());
}

}  // namespace quob::timeseries
