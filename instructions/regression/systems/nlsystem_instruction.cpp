// NLSYSTEM: the free parameters of a parameter set in a system of w formulas, by minimising
// the sum over entries of u(t)' S^-1 u(t), S the residual covariance re-estimated from the
// residuals between iterations (iterated generalised least squares, the concentrated
// Gaussian likelihood of the system), or held at the CV matrix. JAC adds a Jacobian term:
// the residuals are scaled by exp(-total/(a w)) in the criterion and the log likelihood
// includes the sum of log|JAC|.
#include "instructions/regression/systems/nlsystem_instruction.h"

#include "instructions/regression/systems/nlsystem_context.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "estimation/optimise/constrained_step.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/instruction_options.h"
#include "estimation/least_squares/instrument_list.h"
#include "estimation/optimise/optimization_report.h"
#include "estimation/optimise/optimizer.h"
#include "estimation/optimise/parmset_binding.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/option_formula.h"
#include "interpreter/machine/block_formula.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/machine/regression_record.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/parmset.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::Optimizer;

// Runs the NLSYSTEM instruction from its options to its published results. One NlsystemContext
// holds the equations, sample, S and optimiser state, and one NlsystemRun holds the settings and
// results beside it; the stages pass both along in a fixed order. Each iteration computes products
// at the current coefficients, takes a step, and in the factored form re-estimates S from the new
// residuals. With instruments the products and the criterion come from nlsystem_gmm.cpp instead.
// The residual and derivative arrays are shared scratch that holds whatever point was evaluated
// last, so code that needs the estimates evaluates them again first.
enum Option : int {
  kMod, kFrm, kJac, kSv, kCv, kSta, kRej, kOnl, kEst, kSmp, kIte, kTra, kCvc, kSub, kPar, kIns, kMas, kWma, kIwm,
  kRob, kLag, kLwi, kLwf, kDam, kClu, kZud, kCen, kSec, kSw, kIsw, kSwo, kPri, kVcv, kTit, kSig, kCvo, kRes, kDer,
  kDfc, kZum, kUpd, kJro, kShu,
};

constexpr int kErrMissingParameter = 403;
constexpr int kErrNoEntries = 510;
constexpr int kErrNoCode = 903;
constexpr int kErrDimensions = 605;
constexpr int kErrNoData = 601;
constexpr int kErrSingular = 1412;
constexpr int kErrNoInstruments = 1408;
constexpr int kErrNotFormula = 908;
constexpr int kErrNoArray = 615;
constexpr int kErrTooFewEntries = 4470;
// Enters the log likelihood once per equation and entry: 2 equations over 50 entries subtract it
// 100 times.
constexpr double kHalfLogTwoPi = 0.9189385332046728;
constexpr int kPublishNlsystem = 0x65;
constexpr int kEquationStatistics = 0x3D;

bool Valid(double v) { return runtime::IsValidValue(v); }

using Equation = NlsystemEquation;

// Leaves the residual arrays at x as a side effect, and answers missing when x gives no residuals.
double SigmaCriterion(NlsystemContext& c, const double* x) {
  if (!NlsystemOwnResiduals(c, x)) return runtime::MissingValue();
  std::vector<double> row(static_cast<std::size_t>(c.w));
  long double sum = 0;
  for (std::int64_t t = c.sample.start; t <= c.sample.end; ++t) {
    // The false argument asks for residuals alone; the product loops pass true because they also
    // read derivatives.
    if (!NlsystemUsable(c, t, false)) continue;
    for (std::int64_t j = 0; j < c.w; ++j) row[static_cast<std::size_t>(j)] = c.equations[static_cast<std::size_t>(j)].u[static_cast<std::size_t>(t)];
    // Both triangles are visited, so each off-diagonal term counts twice, as the quadratic form
    // needs. With S^-1 the identity and u = (1, 2) the entry adds 5.
    for (std::int64_t i = 0; i < c.w; ++i)
      for (std::int64_t j = 0; j < c.w; ++j)
        sum += static_cast<long double>(row[static_cast<std::size_t>(i)]) * numerics::SymmetricAt(c.inverse.data(), i, j) * row[static_cast<std::size_t>(j)];
  }
  return static_cast<double>(sum);
}

// The optimiser knows nothing of the context: Iterate passes its address as data, and it comes
// back here untyped.
double CriterionCall(const double* x, void* data) {
  auto& c = *static_cast<NlsystemContext*>(data);
  return c.instruments ? NlsystemGmmCriterion(c, x) : SigmaCriterion(c, x);
}

// Residuals and derivatives at x; g = sum D' S^-1 u, H = sum D' S^-1 D (packed).
void SigmaProducts(NlsystemContext& c, const double* x) {
  Optimizer& o = c.record;
  NlsystemOwnResiduals(c, x);
  for (std::int64_t l = 0; l < c.n; ++l) NlsystemDerivatives(c, x, l);
  const std::int64_t n = c.n, w = c.w;
  // Sums run in long double and are rounded once at the end, which limits the error built up over
  // many entries.
  std::vector<long double> g(static_cast<std::size_t>(n), 0.0L), h(static_cast<std::size_t>(n * (n + 1) / 2), 0.0L);
  std::vector<double> su(static_cast<std::size_t>(w)), sd(static_cast<std::size_t>(w * n));
  for (std::int64_t t = c.sample.start; t <= c.sample.end; ++t) {
    if (!NlsystemUsable(c, t, true)) continue;
    // S^-1 u and S^-1 D at t.
    for (std::int64_t i = 0; i < w; ++i) {
      long double a = 0;
      for (std::int64_t j = 0; j < w; ++j) a += numerics::SymmetricAt(c.inverse.data(), i, j) * c.equations[static_cast<std::size_t>(j)].u[static_cast<std::size_t>(t)];
      // Weighting the residuals and derivatives first means the sums below need a single loop over
      // equations for each element, not a double one.
      su[static_cast<std::size_t>(i)] = static_cast<double>(a);
      for (std::int64_t l = 0; l < n; ++l) {
        long double b = 0;
        for (std::int64_t j = 0; j < w; ++j)
          b += numerics::SymmetricAt(c.inverse.data(), i, j) * c.equations[static_cast<std::size_t>(j)].d[static_cast<std::size_t>(l * c.Span() + t)];
        sd[static_cast<std::size_t>(i * n + l)] = static_cast<double>(b);
      }
    }
    for (std::int64_t l = 0; l < n; ++l) {
      for (std::int64_t i = 0; i < w; ++i)
        g[static_cast<std::size_t>(l)] += static_cast<long double>(c.equations[static_cast<std::size_t>(i)].d[static_cast<std::size_t>(l * c.Span() + t)]) * su[static_cast<std::size_t>(i)];
      // Only m <= l is summed because the matrix is symmetric and stored as a packed lower
      // triangle.
      for (std::int64_t m = 0; m <= l; ++m)
        for (std::int64_t i = 0; i < w; ++i)
          h[static_cast<std::size_t>(numerics::PackedIndex(l, m))] +=
              static_cast<long double>(c.equations[static_cast<std::size_t>(i)].d[static_cast<std::size_t>(l * c.Span() + t)]) * sd[static_cast<std::size_t>(i * n + m)];
    }
  }
  std::copy(g.begin(), g.end(), o.g());
  // At this point the target holds H itself; the caller inverts it in place.
  std::copy(h.begin(), h.end(), o.inverse_hessian());
}

// S = (1/N) sum of u(t) u(t)' over the usable rows.
std::int64_t ResidualCovariance(const NlsystemContext& c, std::vector<double>& s) {
  // Works on whatever residuals the arrays hold, so callers evaluate the wanted coefficients
  // first.
  const std::int64_t w = c.w;
  std::vector<long double> sum(static_cast<std::size_t>(w * (w + 1) / 2), 0.0L);
  std::int64_t rows = 0;
  for (std::int64_t t = c.sample.start; t <= c.sample.end; ++t) {
    if (!NlsystemUsable(c, t, false)) continue;
    ++rows;
    for (std::int64_t i = 0; i < w; ++i)
      for (std::int64_t j = 0; j <= i; ++j)
        sum[static_cast<std::size_t>(numerics::PackedIndex(i, j))] +=
            static_cast<long double>(c.equations[static_cast<std::size_t>(i)].u[static_cast<std::size_t>(t)]) *
            c.equations[static_cast<std::size_t>(j)].u[static_cast<std::size_t>(t)];
  }
  s.assign(sum.size(), 0.0);
  // The divisor is the number of entries, with no correction for parameters: residuals 1 and -1
  // give 2 / 2 = 1. Without usable rows the result is zeros and not a division by zero.
  for (std::size_t k = 0; k < sum.size(); ++k) s[k] = rows > 0 ? static_cast<double>(sum[k] / rows) : 0.0;
  return rows;
}

// The data test comes first, so a matrix that was never filled is reported by name and not as a
// size mismatch.
void CheckSquare(const language::MATRIX* m, std::int64_t w) {
  if (m->RawData() == nullptr) runtime::ReportError(kErrNoData, m->Name());
  if (m->Rows() != w || m->Cols() != w)
    runtime::ReportError(kErrDimensions, static_cast<long>(w), static_cast<long>(w), static_cast<long>(m->Rows()),
                         static_cast<long>(m->Cols()));
}

// The equations of the MODEL option: every member a FRML (error 908).
void ModelEquations(NlsystemContext& c, const language::MODEL* model) {
  for (std::int64_t i = 0; i < model->count; ++i) {
    const language::ModelMember& member = model->members[i];
    if (!member.formula) runtime::ReportError(kErrNotFormula);
    Equation e;
    // The cast relies on the formula test just above.
    e.frml = static_cast<language::FRML*>(member.object);
    c.equations.push_back(std::move(e));
  }
}

// The covariance options: CLUSTER's values grouped, else the lag window.
void CovarianceSetUp(NlsystemContext& c, std::vector<double>& clusters) {
  estimation::ESample& s = c.sample;
  const OptionFormula cluster(kClu);
  if (const double* v = language::ESample::EvaluateSeries(s, cluster.OrNull(), 1)) {
    // The array is indexed by entry number, while the evaluated series starts at 0 for the first
    // sample entry. With start 5, entry 7 takes v[2]; positions before the start stay missing.
    clusters.assign(static_cast<std::size_t>(c.Span()), runtime::MissingValue());
    for (std::int64_t t = s.start; t <= s.end; ++t) clusters[static_cast<std::size_t>(t)] = v[t - s.start];
  }
  CovarianceRequest request;
  request.robust = estimation::OptionSwitch(kRob);
  request.lags = estimation::OptionReal(kLag);
  // Passed separately so that an explicit zero can be told from an omitted option.
  request.lags_given = estimation::OptionGiven(kLag);
  request.window = estimation::OptionGiven(kLwi) ? static_cast<int>(estimation::OptionInteger(kLwi)) : kWindowNone;
  request.damp = estimation::OptionReal(kDam);
  if (const auto* lwf = estimation::OptionObject<language::MATRIX>(kLwf)) {
    request.user_window_given = true;
    if (lwf->RawData() == nullptr) runtime::ReportError(kErrNoData, lwf->Name());
    request.user_window.assign(static_cast<const double*>(lwf->RawData()),
                               static_cast<const double*>(lwf->RawData()) + lwf->ElementCount());
  }
  // The cluster values go in by pointer. They live in NlsystemRun, which lasts for the whole
  // instruction, and must not be resized after this call.
  SetUpCovarianceOptions(c.options, c.window, request, clusters.empty() ? nullptr : clusters.data(), s);
}

// The products of iteration k: the S-weighted ones, or with instruments the weight rebuilt
// when due and the GMM normal equations.
void Products(NlsystemContext& c, std::int64_t k, bool update_due) {
  // Both branches leave g and the matrix still to be inverted in the optimiser record, so Iterate
  // treats them alike.
  if (!c.instruments) {
    SigmaProducts(c, c.record.x());
    return;
  }
  if (update_due) {
    // A weight of the residuals reads those at the current coefficients.
    if (k > 0 && !c.gmm.factored) NlsystemOwnResiduals(c, c.record.x());
    // The weight has to come before the products, which apply it in the normal equations.
    NlsystemGmmWeight(c, k);
  }
  NlsystemGmmProducts(c, c.record.x());
}

// Robust covariance without instruments: B M B with M the middle matrix of the score rows
// D(t)' S^-1 u(t) by the options (clustered, lag window or plain).
void ScoreSandwich(NlsystemContext& c, const std::vector<double>& bread, double* cov) {
  estimation::SystemCovariance record;
  // The instrument count is zero because the scores come from derivatives and not from moments.
  estimation::SystemCovariance::Allocate(record, c.w, 0);
  // The same S^-1 as in the products must be used, so that the scores match the bread.
  record.sigma_inverse = c.inverse;
  record.parameters = c.n;
  estimation::ColumnRows residuals, derivatives;
  std::vector<estimation::ColumnReader> u, d;
  for (Equation& e : c.equations) u.push_back(estimation::ColumnReader::OfArray(e.u.data(), 0, c.sample.end, 0));
  for (Equation& e : c.equations)
    for (std::int64_t l = 0; l < c.n; ++l)
      d.push_back(estimation::ColumnReader::OfArray(e.d.data() + l * c.Span(), 0, c.sample.end, 0));
  estimation::ColumnRows::BuildFromColumns(residuals, std::move(u), nullptr);
  estimation::ColumnRows::BuildFromColumns(derivatives, std::move(d), nullptr);
  record.residual_rows = residuals.source;
  record.derivative_rows = derivatives.source;
  // The readers point into the equation arrays and the record into the two local row objects, so
  // both must stay in place until this returns. The arrays must already hold the values at the
  // estimates.
  estimation::SystemCovariance::RobustFromScores(record, &c.options, c.sample, bread.data(), c.n, cov);
}

void WriteDerivatives(NlsystemContext& c, language::MATRIX* der) {
  const estimation::ESample& s = c.sample;
  // The output has one series per equation and parameter, stored by columns: with w = 2, equation
  // 1 and parameter 2 (from 0) go to element 5.
  const std::vector<void*> elements = language::DimensionForOutput(der, c.w, c.n);
  for (std::int64_t j = 0; j < c.w; ++j)
    for (std::int64_t l = 0; l < c.n; ++l) {
      const std::size_t k = static_cast<std::size_t>(j + l * c.w);
      if (k >= elements.size()) continue;
      auto* series = static_cast<language::SERIES*>(elements[k]);
      // The range is opened for writing before any entry address is taken.
      language::SERIES::BeginWrite(series, {s.start, s.end});
      const Equation& e = c.equations[static_cast<std::size_t>(j)];
      for (std::int64_t t = s.start; t <= s.end; ++t)
        *static_cast<double*>(language::SERIES::EntryAddress(series, t)) =
            s.Included(t) ? e.d[static_cast<std::size_t>(l * c.Span() + t)] : runtime::MissingValue();
    }
}

void WriteSymmetric(language::MATRIX* target, const std::vector<double>& packed, std::int64_t n) {
  // A SYMMETRIC target stores the packed lower triangle; any other the full matrix.
  const std::vector<void*> elements = language::DimensionForOutput(target, n, n);
  // The element count tells the storage apart: n = 3 gives 6 packed or 9 full. For n = 1 both are
  // 1 and the copy is the same either way.
  if (elements.size() == packed.size()) {
    for (std::size_t k = 0; k < packed.size(); ++k) *static_cast<double*>(elements[k]) = packed[k];
    return;
  }
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j < n; ++j)
      if (static_cast<std::size_t>(i + j * n) < elements.size())
        *static_cast<double*>(elements[static_cast<std::size_t>(i + j * n)]) = numerics::SymmetricAt(packed.data(), i, j);
}

// The result points into the caller's title string, so it is valid only while that string lives
// unchanged.
const char* GmmTitle(const NlsystemGmm& g, std::string& title) {
  if (g.update == kUpdateNone) title = "GMM-Input Weight Matrix";
  else if (g.update == kUpdateOnce) title = "GMM-Single Weight Matrix";
  else if ((g.flags & 15) == 2) title = "GMM-No ZU Dependence";
  else if ((g.flags & estimation::kCovClustered) != 0) title = "GMM-Grouped Weight Matrix";
  else if ((g.flags & estimation::kCovLagWindow) != 0) title = "GMM-Continuously Updated Weight Matrix";
  else title = "GMM-Factored Weight Matrix";
  // The suffix applies just to weights that keep being updated; the two titles above never carry
  // it.
  if (g.update != kUpdateNone && g.update != kUpdateOnce && (g.flags & 16) != 0) title += " with Centering";
  return title.c_str();
}


// The settings and results of one NLSYSTEM beside its context.
struct NlsystemRun {
  const language::MATRIX* fixed = nullptr;  // CV: S held fixed
  bool factored = true;                     // S re-estimated between iterations
  bool constrained = false, robust = false;
  int update = kUpdateConverge;
  // Rank of the last Gauss-Newton matrix that was inverted in the iterations, and the entry count
  // behind the final S.
  std::int64_t rank = 0, rows = 0;
  double criterion = 0;
  // The packed coefficient covariance, the packed S of the unscaled final residuals, and the
  // cluster values by entry number.
  std::vector<double> covariance, sigma, clusters;
};

// The equations: the MODEL option, the FRML option, or the formulas after the range.
void GatherEquations(NlsystemContext& c) {
  const interp::ParameterBlock& parameters = interp::CurrentParameters();
  estimation::ESample& s = c.sample;
  s.start = EntryParameter(1);
  s.end = EntryParameter(2);
  if (const auto* model = estimation::OptionObject<language::MODEL>(kMod)) ModelEquations(c, model);
  // A model that supplied equations takes precedence, and the vector formula is then ignored.
  if (auto* vector_frml = estimation::OptionObject<language::FRML>(kFrm); vector_frml != nullptr && c.equations.empty())
    c.vector_code = language::FRML::Code(vector_frml, "NLSYSTEM");
  if (c.vector_code != nullptr) {
    // The range must be settled here already, because the trial evaluation below needs a first
    // entry.
    language::ESample::Normalize(s);
    const std::int64_t first = s.start;
    interp::CurrentEntry() = language::GetInterpreterCells().current_entry = first;
    std::int64_t type = 0;
    // The formula is evaluated once just to learn the number of equations from the rows of its
    // result. A vector of 4 rows gives 4 equations, none with a frml of its own.
    interp::EvalExpr(&type, c.vector_code);
    const bool array = type != 0 && language::GetTypeTable().IsValid(type) &&
                       language::GetTypeTable().Category(type) == language::kCatVector;
    const auto* m = array ? static_cast<const language::MATRIX*>(interp::ResultSlot()->address) : nullptr;
    if (m == nullptr) runtime::ReportError(kErrNoArray, static_cast<long>(first), 0L);
    if (m->RawData() == nullptr) runtime::ReportError(kErrNoData, m->Name());
    c.equations.resize(static_cast<std::size_t>(m->Rows()));
  }
  // Decided once before the loop: testing c.equations.empty() inside it would stop after the first
  // formula.
  const bool listed = c.vector_code == nullptr && c.equations.empty();
  // Parameters 1 and 2 are the entry range, so formulas start at 3. Blank positions are skipped
  // and do not count as equations.
  for (std::int64_t k = 3; k <= parameters.Count() && listed; ++k) {
    const interp::ParameterRecord& record = parameters.Record(k);
    if (record.Object() == nullptr) continue;
    Equation e;
    e.frml = static_cast<language::FRML*>(record.Object());
    c.equations.push_back(std::move(e));
  }
  c.w = static_cast<std::int64_t>(c.equations.size());
  if (c.w <= 0) runtime::ReportError(kErrMissingParameter, "NLSYSTEM", "formula list or MODEL option");
  for (Equation& e : c.equations) {
    // Equations of a vector formula share c.vector_code and have nothing to compile here.
    if (e.frml == nullptr) continue;
    if (!e.frml->HasCode()) runtime::ReportError(kErrNoCode, e.frml->Name(), "");
    e.code = language::FRML::Code(e.frml, "NLSYSTEM");
    e.block = std::make_shared<interp::BlockFormula>(e.code, nullptr);
    // The block form is dropped when it is not ready or reports draws; e.code stays set either
    // way.
    if (!e.block->Ready() || e.block->Draws()) e.block.reset();
    if (e.frml->dependent != nullptr) language::ESample::FitToSeries(s, e.frml->dependent, 0);
  }
  // Repeated because the dependent series may have changed the range since the trial evaluation.
  language::ESample::Normalize(s);
}

// Parameters, the sample, the residual and derivative arrays, the per-entry formulas, the
// first evaluation and the covariance options; answers the start values.
std::vector<double> SetUpSample(NlsystemContext& c, NlsystemRun& run) {
  estimation::ESample& s = c.sample;
  // The binding supplies n, the start values and the constraints, and the arrays below are sized
  // by n.
  estimation::ParmsetBind(estimation::OptionObject<language::PARMSET>(kPar), c.binding);
  c.n = c.binding.n;
  run.constrained = c.binding.m > 0;
  const OptionFormula smpl(kSmp);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  // Missing instruments are marked before the sample check and the first count, so the entry tests
  // below already see them.
  if (c.instruments) {
    estimation::ESample::IncludeSeries(s, estimation::InstrumentList());
    estimation::ESample::MarkMissing(s, estimation::InstrumentList());
  }
  language::ESample::Check(s);
  const std::int64_t n = c.n;
  for (Equation& e : c.equations) {
    // y is filled just for equations with a dependent variable; Report takes an empty y as the
    // sign to skip the fit statistics.
    if (e.frml != nullptr && e.frml->dependent != nullptr) {
      e.y.assign(static_cast<std::size_t>(c.Span()), runtime::MissingValue());
      for (std::int64_t t = s.start; t <= s.end; ++t) e.y[static_cast<std::size_t>(t)] = e.frml->dependent->Value(t);
    }
    e.u.assign(static_cast<std::size_t>(c.Span()), runtime::MissingValue());
    // Sized for at least one parameter, so the derivative array is never empty, even when n = 0.
    e.d.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1) * c.Span()), runtime::MissingValue());
  }
  c.start_code = estimation::OptionCode(kSta);
  c.only = estimation::OptionCode(kOnl);
  c.reject = estimation::OptionCode(kRej);
  c.estimate = estimation::OptionCode(kEst);
  c.jacobian = estimation::OptionCode(kJac);
  bool ok = true;
  // The estimate code runs before the first residuals, as it does before the products in each
  // iteration, so formulas that use its results find them set.
  if (!c.estimate.empty()) NlsystemEvaluateAt(c.estimate.data(), s.start, &ok);
  std::vector<double> x(c.binding.start);
  if (!NlsystemOwnResiduals(c, x.data())) runtime::ReportError(kErrNoEntries);
  // An entry stays only where every equation has a residual; the ends stay as they are.
  if (s.mask == nullptr) language::ESample::AllocateMask(s);
  // One missing residual drops the entry for the whole system, since u(t)' S^-1 u(t) needs all w
  // values.
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (s.Included(t) && !NlsystemUsable(c, t, false)) s.Exclude(t);
  if (language::ESample::Count(s) == 0) runtime::ReportError(kErrNoEntries);
  // Every entry gives one residual per equation.
  if (const std::int64_t usable = language::ESample::Count(s) * c.w; usable < n)
    runtime::ReportError(kErrTooFewEntries, "NLSYSTEM", static_cast<long>(usable), static_cast<long>(n));
  // When nothing is excluded the mask is dropped and the plain range describes the sample.
  if (!language::ESample::IsMasked(s)) s.mask = nullptr;
  // Comes after the exclusions, because the sample handed to the covariance options must be the
  // final one.
  CovarianceSetUp(c, run.clusters);
  return x;
}

// S (the identity or CV) and its inverse, and the GMM weighting with instruments.
void SetUpSigma(NlsystemContext& c, NlsystemRun& run) {
  const std::int64_t w = c.w;
  const auto* fixed = run.fixed = estimation::OptionObject<language::MATRIX>(kCv);
  c.sigma.assign(static_cast<std::size_t>(w * (w + 1) / 2), 0.0);
  if (fixed != nullptr) {
    CheckSquare(fixed, w);
    const auto* data = static_cast<const double*>(fixed->RawData());
    // The symmetric matrix is read as a packed lower triangle, the layout c.sigma uses.
    std::copy(data, data + w * (w + 1) / 2, c.sigma.begin());
  } else {
    // Starting from the identity makes the first pass an unweighted least squares over all
    // equations.
    for (std::int64_t i = 0; i < w; ++i) c.sigma[static_cast<std::size_t>(numerics::PackedIndex(i, i))] = 1.0;
  }
  // The factorisation overwrites its input, so S itself stays in c.sigma. A rank below w means S
  // is singular and has no inverse to weight with.
  c.inverse = c.sigma;
  if (numerics::CholeskyFactor(c.inverse.data(), w, numerics::kCholeskyInverse) < w)
    runtime::ReportError(kErrSingular, static_cast<long>(numerics::FirstDeficientColumn));
  // Without instruments S is re-estimated between iterations (the factored form).
  if (c.instruments) {
    // Must follow the inversion above, as the first GMM weight is built from c.inverse. Without
    // instruments the defaults in NlsystemRun stand.
    NlsystemSetUpGmm(c, fixed);
    run.factored = c.gmm.factored;
    run.update = c.gmm.update;
  }
}

void SetUpOptimizer(NlsystemContext& c, const NlsystemRun& run, const std::vector<double>& x) {
  const std::int64_t n = c.n;
  Optimizer& o = c.record;
  Optimizer::Init(o, n, false);
  Optimizer::AllocateHillClimbing(o, n, false);
  // The products give D'Wu, which is half the gradient of the criterion, and the optimiser has to
  // know that scale.
  o.half_gradient = 1;
  o.trace = estimation::OptionSwitch(kTra) ? 1 : 0;
  o.settings.iterations = estimation::OptionInteger(kIte);
  o.settings.subiterations = static_cast<std::int32_t>(estimation::OptionInteger(kSub));
  // The optimiser's own tolerance stays in place unless a valid value was given.
  if (estimation::OptionSet(kCvc) && Valid(estimation::OptionReal(kCvc)))
    o.settings.criterion = estimation::OptionReal(kCvc);
  o.method = static_cast<std::int32_t>(run.constrained ? estimation::OptimizerMethod::kBfgsInequalities
                                                   : estimation::OptimizerMethod::kGaussNewton);
  // Start values go in last, once the optimiser's arrays have been allocated.
  std::copy(x.begin(), x.end(), o.x());
}

// The iterations: products, Gauss-Newton (or constrained BFGS) step, S re-estimated; then the
// covariance, projected onto the active constraints when there are any.
void Iterate(NlsystemContext& c, NlsystemRun& run) {
  Optimizer& o = c.record;
  const estimation::ESample& s = c.sample;
  const std::int64_t n = c.n, w = c.w;
  run.rank = n;
  bool ok = true;
  // A weight computed once starts at pass 1, because in pass 0 NlsystemGmmWeight would build the
  // block weight and not use the residuals. The limit is inclusive: 30 iterations make 31 passes
  // from 0 and 30 from 1.
  const std::int64_t first = run.update == kUpdateOnce ? 1 : 0;
  for (std::int64_t k = first; k <= o.settings.iterations && n > 0; ++k) {
    if (run.factored) {
      // Each pass inverts a fresh copy of the S left by the previous pass. If that S has become
      // singular the estimation stops with an error that names the first failing column.
      c.inverse = c.sigma;
      const std::int64_t srank = numerics::CholeskyFactor(c.inverse.data(), w, numerics::kCholeskyInverse);
      if (srank < w) runtime::ReportError(kErrSingular, static_cast<long>(srank + 1));
    }
    // True on every pass for the converging rule, on pass 1 for the single update, and never for a
    // fixed weight, which keeps what setup built.
    const bool update_due = run.update == kUpdateConverge || (run.update == kUpdateOnce && k == 1);
    if (!c.estimate.empty()) NlsystemEvaluateAt(c.estimate.data(), s.start, &ok);
    if (run.constrained && k > first) {
      // BFGS keeps its own inverse Hessian: only the gradient is taken from the products.
      std::vector<double> kept(o.inverse_hessian(), o.inverse_hessian() + o.PackedSize());
      Products(c, k, update_due);
      std::copy(kept.begin(), kept.end(), o.inverse_hessian());
    } else {
      Products(c, k, update_due);
      // Inverted in place, giving the Gauss-Newton inverse for the step and, later, for the
      // covariance. The rank falls below n when some parameters are not identified.
      run.rank = numerics::CholeskyFactor(o.inverse_hessian(), n, numerics::kCholeskyInverse);
      // D'WD is half the Hessian of the criterion, D'Wu half its gradient: BFGS compares
      // gradients of one scale.
      if (run.constrained)
        for (std::int64_t i = 0; i < o.PackedSize(); ++i) o.inverse_hessian()[i] *= 0.5;
    }
    // Evaluated afresh because the weight may just have changed; a value under the old weight
    // could not be compared with trial points under the new one.
    double value = (c.instruments ? NlsystemGmmCriterion(c, o.x()) : SigmaCriterion(c, o.x()));
    const double old_value = value;
    o.iteration = k;
    if (run.constrained) {
      for (std::int64_t i = 0; i < n; ++i) o.g()[i] *= 2.0;
      // The constrained routines work with the binding as well, so it must hold the current
      // coefficients before they run.
      estimation::ParmsetStore(c.binding, o.x());
      // The update compares two successive gradients, so the first pass has nothing to update
      // from.
      if (k > first) estimation::ConstrainedBFGSUpdate(o, c.binding);
      estimation::HillClimbIteration(value, &CriterionCall, o, c.binding, &c, k, true, o.trace != 0);
    } else {
      Optimizer::HillClimbStep(value, &CriterionCall, o, &c);
      if (o.trace) Optimizer::PrintIteration(o, old_value, value);
    }
    estimation::ParmsetStore(c.binding, o.x());
    // Status 1 is not accepted on pass 0, where S is still the starting matrix; at least one more
    // pass is made with the re-estimated S. Status 2 stops at once.
    if ((o.status == 1 && k >= 1) || o.status == 2) break;
    if (run.factored && run.fixed == nullptr) {
      // The line search may have left the residuals at a rejected trial point, so they are
      // recomputed at the accepted one before S is formed.
      NlsystemOwnResiduals(c, o.x());
      ResidualCovariance(c, c.sigma);
    }
  }
  // Without parameters the loop never runs, and the system counts as converged.
  if (n == 0) o.status = 1;
  run.covariance.assign(o.inverse_hessian(), o.inverse_hessian() + o.PackedSize());
  if (run.constrained && n > 0) {
    // The Gauss-Newton inverse at the estimates, projected onto the active constraints.
    Products(c, o.iteration, false);
    numerics::CholeskyFactor(o.inverse_hessian(), n, numerics::kCholeskyInverse);
    run.covariance.assign(static_cast<std::size_t>(o.PackedSize()), 0.0);
    estimation::ProjectInverseHessian(run.covariance.data(), c.binding, o);
  }
}

// At the estimates: the criterion, the sandwiches, the J statistic and its variants, DERIVES
// and SWOUT.
void FinishEstimates(NlsystemContext& c, NlsystemRun& run, estimation::RegressionResults& r) {
  Optimizer& o = c.record;
  const std::int64_t n = c.n;
  // Residuals and derivatives at the estimates for the sandwiches, the J test and DERIVES.
  const bool robust = run.robust = estimation::OptionSwitch(kRob);
  const std::int64_t jrobust = estimation::OptionSet(kJro) ? estimation::OptionInteger(kJro) : 0;
  auto* der = estimation::OptionObject<language::MATRIX>(kDer);
  double& criterion = run.criterion;
  std::vector<double>& covariance = run.covariance;
  const std::int64_t rank = run.rank;
  // Copied because the covariance may be replaced by the sandwich, while the J variants still need
  // the plain inverse.
  std::vector<double> bread = covariance;
  if (c.instruments) {
    // Refills moments, residuals and derivatives at the final coefficients; the sandwich and the
    // zero-derivative test below read them.
    NlsystemGmmProducts(c, o.x());
    criterion = NlsystemGmmCriterion(c, o.x());
  } else {
    NlsystemOwnResiduals(c, o.x());
    for (std::int64_t l = 0; l < n; ++l) NlsystemDerivatives(c, o.x(), l);
    criterion = SigmaCriterion(c, o.x());
  }
  std::vector<double> sigma;
  ResidualCovariance(c, sigma);
  if (c.instruments) {
    // The sandwich of the estimator; the J variants need its middle matrix and factor.
    std::vector<double> sandwich(covariance.size());
    // NlsystemGmmSandwich takes S from c.sigma, so the final residual covariance has to be there
    // before the call.
    c.sigma = sigma;
    // Also run when only a J variant is asked for, because it leaves the needed matrices in the
    // context; the coefficient covariance then stays as it was.
    if (n > 0 && (robust || jrobust != 0)) NlsystemGmmSandwich(c, bread.data(), sandwich.data());
    if (robust && n > 0) covariance = sandwich;
    c.gmm.context.b = bread;
    // Over-identifying restrictions: moment rank 6 and parameter rank 4 give 2. It is held at zero
    // when the ranks would make it negative.
    r.j_df = static_cast<double>(std::max<std::int64_t>(c.gmm.moment_rank - rank, 0));
    r.j_stat = criterion;
    r.j_mode = -1;
    // Mode 1 replaces the statistic itself; mode 2 keeps the criterion as the statistic and
    // replaces its significance level, set to 0 when no degrees of freedom are left.
    if (jrobust == 1 && n > 0) {
      r.j_stat = estimation::CovarianceContext::JStatistic(c.gmm.context);
      r.j_mode = 1;
    } else if (jrobust == 2 && n > 0) {
      r.j_signif = r.j_df > 0 ? estimation::CovarianceContext::JSignificance(c.gmm.context, criterion) : 0.0;
      r.j_mode = 2;
    }
  } else if (robust && n > 0) {
    // The bread is a separate copy, so the result can be written straight over the covariance.
    ScoreSandwich(c, bread, covariance.data());
  }
  // A parameter whose derivative series are zero in every equation does not move the system.
  for (std::int64_t l = 0; l < n; ++l) {
    bool zero = true;
    for (const Equation& e : c.equations)
      for (std::int64_t t = c.sample.start; t <= c.sample.end && zero; ++t)
        zero = !c.sample.Included(t) || e.d[static_cast<std::size_t>(l * c.Span() + t)] == 0;
    if (zero)
      estimation::MarkUnmovedParameter(covariance, n, l, "NLSYSTEM", c.binding.parameters[static_cast<std::size_t>(l)].label);
  }
  if (der != nullptr) WriteDerivatives(c, der);
  // Saved in expanded form, so a structured weight and a computed one look the same to the user.
  if (auto* swo = estimation::OptionObject<language::MATRIX>(kSwo); swo != nullptr && c.instruments)
    WriteSymmetric(swo, NlsystemGmmFullWeight(c), c.gmm.q);

}

// The final residuals without the Jacobian scaling, S and the results record.
void FillResults(NlsystemContext& c, NlsystemRun& run, estimation::RegressionResults& r) {
  Optimizer& o = c.record;
  const estimation::ESample& s = c.sample;
  const std::int64_t n = c.n, w = c.w;
  // The final residuals, without the Jacobian scaling, and the system's covariance.
  c.raw = true;
  // c.raw stays on from here, so this stage must follow FinishEstimates, whose criterion needs the
  // scaled residuals. Report and Publish then read the unscaled ones.
  NlsystemOwnResiduals(c, o.x());
  estimation::ParmsetStore(c.binding, o.x());
  // The row count returned here becomes the number of observations in the results.
  const std::int64_t rows = run.rows = ResidualCovariance(c, run.sigma);
  const std::vector<double>& sigma = run.sigma;
  r.regressor_count = n;
  // The regressor count must be set first, since the coefficient, label and covariance arrays
  // filled below depend on it.
  estimation::RegressionResults::Allocate(r, 0);
  std::copy_n(o.x(), n, r.coefficients);
  std::copy(run.covariance.begin(), run.covariance.end(), r.covariance);
  for (std::int64_t i = 0; i < n; ++i)
    std::snprintf(r.labels + i * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize, "%s",
                  c.binding.parameters[static_cast<std::size_t>(i)].label);
  r.sample = s;
  r.state = 67;
  r.covariance_mode = 2;
  r.least_squares = false;
  r.covariance_switch = 1;
  r.robust_note = run.robust;
  r.options = c.options;
  r.function_value = run.criterion;
  // An estimated S adds its distinct elements: n = 4 and w = 3 give 4 + 6 = 10, while a given S
  // leaves 4.
  r.FreeParameters() = n + (run.fixed == nullptr ? w * (w + 1) / 2 : 0);
  r.Observations() = rows;
  r.Rank() = run.rank;
  r.AdjustmentA() = 0;
  // Factored in a copy to get the log determinant, since run.sigma is still to be reported.
  std::vector<double> factor = sigma;
  double log_det = 0;
  const std::int64_t srank = numerics::CholeskyFactor(factor.data(), w, numerics::kCholeskyFactorOnly, &log_det);
  const double t_count = static_cast<double>(rows);
  // With S estimated from these residuals the quadratic form sums to w times the row count, which
  // is where the w beside log_det comes from. For w = 2, 50 rows, log_det = 0 and no Jacobian this
  // is -91.89 - 50 = -141.89. A singular S or the use of instruments gives missing.
  r.log_likelihood = srank == w && !c.instruments ? -kHalfLogTwoPi * static_cast<double>(w) * t_count -
                                                        0.5 * t_count * (static_cast<double>(w) + log_det) + c.log_jacobian
                                                  : runtime::MissingValue();
  estimation::RegressionResults::TakeSampleArrays(r, s.end);
}

void Report(NlsystemContext& c, const NlsystemRun& run, estimation::RegressionResults& r) {
  const Optimizer& o = c.record;
  const std::int64_t n = c.n;
  estimation::REGOUT report(estimation::OptionSwitch(kPri));
  std::string title = "Non-Linear System Estimation";
  // title must outlive this call, because GmmTitle returns a pointer into it.
  report.Header(r, estimation::OptionText(kTit), c.instruments ? GmmTitle(c.gmm, title) : title.c_str(), nullptr);
  report.Convergence(o);
  report.StdErrorNote(r);
  report.Statistics(r, nullptr, nullptr,
                    estimation::kStatObservations |
                        (c.instruments ? estimation::kStatJ | estimation::kStatFunctionValue : estimation::kStatLogLikelihood));
  // A block per equation with a dependent variable: its fit over the same entries, with
  // the sums divided by the number of entries.
  const std::int64_t adjustment = r.AdjustmentB();
  r.AdjustmentB() = -n;
  for (Equation& e : c.equations) {
    if (e.y.empty()) continue;
    r.dependent = e.frml->dependent;
    report.Statistics(r, e.u.data(), e.y.data(), kEquationStatistics);
  }
  // Cleared so the coefficient table and the published results do not carry the last equation's
  // dependent variable.
  r.dependent = nullptr;
  r.AdjustmentB() = adjustment;
  r.Observations() = run.rows;
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.count = n;
  table.mode = 2;
  report.CoefficientTable(table);
  report.Output();
  const bool vcv = estimation::OptionSwitch(kVcv);
  if (vcv) estimation::ShowRegressionCovariance(r);
}

// Publication, RESIDS, CVOUT, the reserved variables and the residual covariance report.
void Publish(NlsystemContext& c, const NlsystemRun& run, estimation::RegressionResults& r) {
  const Optimizer& o = c.record;
  const estimation::ESample& s = c.sample;
  const std::int64_t w = c.w;
  const bool vcv = estimation::OptionSwitch(kVcv);
  // Comes first; the reserved variables set below are then specific to the system.
  estimation::PublishRegression(r, vcv, kPublishNlsystem);
  if (auto* res = estimation::OptionObject<language::MATRIX>(kRes)) {
    const std::vector<void*> elements = language::DimensionForOutput(res, w, 1);
    // Writing stops at the shorter of the equations and the output's elements.
    for (std::int64_t j = 0; j < w && j < static_cast<std::int64_t>(elements.size()); ++j) {
      auto* series = static_cast<language::SERIES*>(elements[static_cast<std::size_t>(j)]);
      language::SERIES::BeginWrite(series, {s.start, s.end});
      for (std::int64_t t = s.start; t <= s.end; ++t)
        *static_cast<double*>(language::SERIES::EntryAddress(series, t)) =
            s.Included(t) ? c.equations[static_cast<std::size_t>(j)].u[static_cast<std::size_t>(t)] : runtime::MissingValue();
    }
  }
  if (auto* cvo = estimation::OptionObject<language::MATRIX>(kCvo)) WriteSymmetric(cvo, run.sigma, w);
  // A copy is handed over because the function takes a writable array, and run.sigma is needed
  // again below.
  std::vector<double> published = run.sigma;
  estimation::SetSigmaLogdet(published.data(), w);
  language::SetReservedScalar("%LOGL", r.log_likelihood);
  language::SetReservedScalar("%NVAR", w);
  estimation::PublishConvergence(o);
  language::SetReservedScalar("%UZWZU", run.criterion);
  // Multipliers exist just when the parameter set has constraints.
  if (run.constrained) language::SetReservedArray("%LAGRANGE", c.binding.m, 1, c.binding.lagrange.data());
  language::SetReservedScalar("%FUNCVAL", run.criterion);
  if (estimation::OptionSwitch(kSig)) {
    // One fixed-width slot per equation, zeroed beforehand so that unused space reads as an empty
    // string.
    std::vector<char> labels(static_cast<std::size_t>(w) * estimation::kLabelSize + 1, 0);
    for (std::int64_t j = 0; j < w; ++j) {
      const Equation& e = c.equations[static_cast<std::size_t>(j)];
      char* slot = labels.data() + j * static_cast<std::int64_t>(estimation::kLabelSize);
      // The label is the dependent variable's name, else the formula's name, else a number counted
      // from 1: the first unnamed equation becomes Residual(1). Names are cut to 16 characters.
      if (e.frml != nullptr && e.frml->dependent != nullptr)
        std::snprintf(slot, estimation::kLabelSize, "%.16s", e.frml->dependent->Name());
      else if (e.frml != nullptr && e.frml->Name() != nullptr && e.frml->Name()[0] != 0) std::snprintf(slot, estimation::kLabelSize, "%.16s", e.frml->Name());
      else std::snprintf(slot, estimation::kLabelSize, "Residual(%ld)", static_cast<long>(j + 1));
    }
    std::vector<double> shown = run.sigma;
    estimation::ShowCovarianceReport("Covariance\\Correlation Matrix of Residuals", labels.data(), shown.data(), w, true);
  }
}

}  // namespace

// Handles one NLSYSTEM instruction. The order of the stages is fixed: the equations give w, the
// sample gives n and the arrays, S and the weight need both, and the optimiser needs the start
// values. FillResults switches the residuals to unscaled, so it comes after FinishEstimates. The
// context and the run last until the end because pointers into them are held by the readers and by
// the covariance engine.
void InstrNLS() {
  auto context = std::make_unique<NlsystemContext>();
  NlsystemContext& c = *context;
  c.instruments = estimation::OptionSwitch(kIns);
  // Tested before any other work, because the GMM setup cannot form moments from an empty list.
  if (c.instruments && estimation::InstrumentList().empty()) runtime::ReportError(kErrNoInstruments);
  NlsystemRun run;
  GatherEquations(c);
  const std::vector<double> x = SetUpSample(c, run);
  SetUpSigma(c, run);
  SetUpOptimizer(c, run, x);
  Iterate(c, run);
  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  FinishEstimates(c, run, r);
  FillResults(c, run, r);
  Report(c, run, r);
  Publish(c, run, r);
}

void InstallNlsystemHandler() {
  const auto table = interp::InstructionTable();
  // Rows are numbered from 1 and the table from 0, hence k - 1. Finding the row by its key keeps
  // the registration right if rows are moved.
  for (int k = interp::kFirstDispatchedRow; k <= interp::kInstructionCount; ++k)
    if (std::string_view(table[static_cast<std::size_t>(k - 1)].key) == "NLS") interp::RegisterInstructionHandler(k, &InstrNLS);
}

}  // namespace quob::regression
