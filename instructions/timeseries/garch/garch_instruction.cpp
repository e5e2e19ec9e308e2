// GARCH: estimates a univariate conditional-variance model by maximum likelihood with the
// shared optimisers, numerical derivatives of each entry's log likelihood (kept for the
// BHHH matrix, the robust covariance and DER), then reports and stores the results.
#include "instructions/timeseries/garch/garch_ecm_mean.h"
#include "instructions/timeseries/garch/garch_instruction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "estimation/optimise/constrained_step.h"
#include "estimation/optimise/derivative_free.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/estimation_sample.h"
#include "estimation/instruction_options.h"
#include "estimation/optimise/optimization_report.h"
#include "estimation/optimise/optimizer.h"
#include "estimation/optimise/parmset_binding.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/user_function_option.h"
#include "instructions/timeseries/data_overflow.h"
#include "instructions/timeseries/garch/garch_driver.h"
#include "instructions/timeseries/garch/garch_entry_hooks.h"
#include "instructions/timeseries/garch/garch_model.h"
#include "instructions/timeseries/garch/garch_options.h"
#include "instructions/timeseries/garch/garch_robust.h"
#include "instructions/timeseries/garch/garch_series_io.h"
#include "instructions/timeseries/garch/mv_garch_instruction.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/regressor_card.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/parmset.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using estimation::Optimizer;
using estimation::OptimizerMethod;


constexpr int kErrMissingParameter = 403;
constexpr int kErrModelMember = 1311;
constexpr int kWarnIgnored = 209;
constexpr int kErrOutOfRange = 1505;
constexpr int kErrDimensions = 605;
constexpr int kErrTooFewEntries = 4470;
// METHOD choices BHH BFG SIM GEN ANN GA CG EVA; PMETHOD the same without EVA.

bool Valid(double v) { return runtime::IsValidValue(v); }

// Options out of their range stop the instruction before anything is written: the lag
// counts and the iteration limit below 0, a fixed shape outside its density's domain and,
// for one series, a PRESAMPLE that is not 1 x 1.
void CheckGarchOptions(std::int64_t n) {
  const std::pair<int, const char*> counts[] = {{kP, "P"}, {kQ, "Q"}, {kIte, "ITERS"}};
  for (const auto& [option, name] : counts)
    if (estimation::OptionGiven(option) && estimation::OptionInteger(option) < 0)
      runtime::ReportError(kErrOutOfRange, name, static_cast<double>(estimation::OptionInteger(option)), ">=0");
  const int distribution = estimation::OptionGiven(kDis) ? static_cast<int>(estimation::OptionInteger(kDis)) : kGarchNormal;
  if (distribution != kGarchNormal && estimation::OptionSet(kSha) && Valid(estimation::OptionReal(kSha))) {
    const double shape = estimation::OptionReal(kSha);
    // The bounds are open and are tested only for a fixed, nonmissing shape: with DIST=T a shape
    // of 2 stops and 2.1 passes, with DIST=GED 0 stops and 0.5 passes.
    if (distribution == kGarchStudent && !(shape > 2)) runtime::ReportError(kErrOutOfRange, "SHAPE", shape, ">2 with DIST=T");
    if (distribution == kGarchGed && !(shape > 0)) runtime::ReportError(kErrOutOfRange, "SHAPE", shape, ">0 with DIST=GED");
  }
  // A PRESAMPLE without data passes this test; InstrGAR reports it when it comes to read the
  // value.
  if (n != 1) return;
  if (const auto* pre = estimation::OptionObject<language::MATRIX>(kPre); pre != nullptr && pre->RawData() != nullptr &&
                                                                          (pre->Rows() != 1 || pre->ElementCount() != 1))
    runtime::ReportError(kErrDimensions, 1L, 1L, static_cast<long>(pre->Rows()), static_cast<long>(pre->Cols()));
}

}  // namespace

// Works in a fixed order. The series and the mean equation are settled first, and more than one
// series goes to the multivariate routine. For one series the model's switches and data are
// filled, its parameters laid out, starting values set, and a preliminary and a main optimiser
// pass run on one record. The covariance follows, then one last evaluation, whose variances and
// residuals feed the report and the stored series. Options are tested early, so a wrong one stops
// the instruction before it has estimated anything.
void InstrGAR() {
  const interp::ParameterBlock& parameters = interp::CurrentParameters();
  std::vector<language::SERIES*> records;
  // Series start at the third parameter; those that resolve to null are skipped, and the rest are
  // expanded as one list.
  for (std::int64_t k = 3; k <= parameters.Count(); ++k)
    if (language::SERIES* s = transform::SeriesParameter(static_cast<int>(k))) records.push_back(s);
  std::vector<language::SERIES*> series;
  if (!records.empty()) series = language::ExpandSeriesList(records.data(), static_cast<std::int64_t>(records.size()));
  auto* equation = estimation::OptionObject<language::EQUATION>(kEqu);
  // A MODEL gives the dependent variables and each one's mean equation.
  auto* mean_model = estimation::OptionObject<language::MODEL>(kMod);
  // The model's own dependents replace whatever series were named on the instruction.
  if (mean_model != nullptr) {
    series.clear();
  }
  if (mean_model != nullptr && mean_model->error_correction) {
    // The error-correction form: the differences on the composite regressors, shared by all.
    const GarchEcmMean ecm = ErrorCorrectionMean(mean_model);
    // From here on the form is handled like a plain shared equation: this replaces any equation
    // given as an option, and clearing mean_model keeps the member loop below from adding the
    // dependents again.
    series = ecm.dependents;
    equation = ecm.regressors;
    mean_model = nullptr;
  }
  if (mean_model != nullptr) {
    for (std::int64_t i = 0; i < mean_model->count; ++i) {
      language::EQUATION* member = mean_model->members[i].Equation();
      if (member == nullptr || member->dependent == nullptr) runtime::ReportError(kErrModelMember, "GARCH");
      series.push_back(member->dependent);
    }
    // A model with one member is reduced to that member's equation, so the one-series path can use
    // it unchanged.
    if (mean_model->count == 1) {
      equation = mean_model->members[0].Equation();
      mean_model = nullptr;
    }
  }
  // Without series the equation's dependent variable is the one series.
  if (series.empty() && equation != nullptr && equation->dependent != nullptr) series.push_back(equation->dependent);
  if (series.empty()) runtime::ReportError(kErrMissingParameter, "GARCH", "series (list of)");
  CheckGarchOptions(static_cast<std::int64_t>(series.size()));
  // Set before the paths part, so it holds for one series and for several.
  language::SetReservedScalar("%NVAR", static_cast<std::int64_t>(series.size()));
  if (series.size() > 1) {
    // At most one of the equation and the model is passed; a model with several members takes
    // precedence.
    RunMultivariateGarch(series, mean_model != nullptr ? nullptr : equation, mean_model);
    return;
  }
  language::SERIES* y = series.front();
  auto run = std::make_unique<GarchRun>();
  auto model = std::make_unique<GarchModel>();
  GarchModel& m = *model;
  // The run only borrows the model, which must therefore outlive every pass and derivative call
  // made through it.
  run->model = model.get();
  // Lags: neither given is GARCH(1,1); only one given leaves the other at 0.
  const std::int64_t p_in = estimation::OptionInteger(kP), q_in = estimation::OptionInteger(kQ);
  // CheckGarchOptions has already stopped on negative lags that were given, so a negative value
  // here means the option is absent. P=2 alone gives p=2, q=0; P=0 with Q=0 stays 0, 0 and does
  // not fall back to 1, 1.
  m.p = p_in < 0 && q_in < 0 ? 1 : std::max<std::int64_t>(p_in, 0);
  m.q = p_in < 0 && q_in < 0 ? 1 : std::max<std::int64_t>(q_in, 0);
  m.asymmetric = estimation::OptionSwitch(kAsy);
  m.exponential = estimation::OptionSwitch(kExp);
  m.conditional = estimation::OptionSwitch(kCon);
  m.integrated = estimation::OptionGiven(kI) ? static_cast<int>(estimation::OptionInteger(kI)) : kGarchNotIntegrated;
  // The exponential form takes no integrated restriction, so the choice is dropped without a
  // message.
  if (m.exponential) m.integrated = kGarchNotIntegrated;
  m.distribution = estimation::OptionGiven(kDis) ? static_cast<int>(estimation::OptionInteger(kDis)) : kGarchNormal;
  // A user density takes the place of DIST.
  m.density = estimation::UserFunctionOption(kDen, "DEN");
  // Normal here also keeps the block below from adding a shape parameter next to the user's
  // density.
  if (m.density != nullptr) m.distribution = kGarchNormal;
  if (m.distribution != kGarchNormal) {
    // A SHAPE holding the missing value counts as not given, and the shape is then estimated.
    if (estimation::OptionSet(kSha) && Valid(estimation::OptionReal(kSha))) m.fixed_shape = estimation::OptionReal(kSha);
    else m.shape_estimated = true;
  }
  if (const auto* sig = estimation::OptionObject<language::MATRIX>(kSig)) {
    if (sig->RawData() == nullptr || sig->ElementCount() < 1) runtime::ReportError(601, sig->Name());
    m.sign = static_cast<const double*>(sig->RawData())[0];
    if (m.sign == 0) m.sign = -1;  // s <= 0 selects the negative residuals, as without SIG
  }
  // The mean: MEAN's constant (or none), or the regressors of the supplementary card.
  std::vector<estimation::Pair> pairs;
  if (equation != nullptr || estimation::OptionSwitch(kReg)) {
    // An equation wins over the card: when both are asked for, the card is not read here.
    if (equation != nullptr) pairs.assign(equation->terms, equation->terms + equation->size);
    else
      for (const transform::LaggedSeries& v : transform::ReadRegressorCard(0))
        pairs.push_back({const_cast<language::SERIES*>(v.series), v.lag});
    // %MVGAVGE and %GARCHV read the model's own residuals and variances.
    for (const estimation::Pair& v : pairs) {
      const int kind = v.series == language::SpecialSeries(language::kSeriesMovingAverage)  ? 1
                       : v.series == language::SpecialSeries(language::kSeriesGarchVariance) ? 2
                                                                                              : 0;
      m.column_kind.push_back(kind);
      m.column_lag.push_back(v.lag);
    }
    // An empty column_kind stands for "all columns are plain data", which the tests further down
    // rely on. One special column is enough to keep the kinds and lags of all of them.
    if (std::all_of(m.column_kind.begin(), m.column_kind.end(), [](int k) { return k == 0; })) {
      m.column_kind.clear();
      m.column_lag.clear();
    }
    m.constants_only = false;
    m.mean_count = static_cast<std::int64_t>(pairs.size());
  } else {
    m.mean_count = estimation::OptionSwitch(kMea) ? 1 : 0;
  }
  // Variance regressors from the next card; they narrow the sample too.
  std::vector<estimation::Pair> shifts;
  // This card is read after the regressor card, so with both options on the mean's regressors must
  // come first in the input.
  if (estimation::OptionSwitch(kXre))
    for (const transform::LaggedSeries& v : transform::ReadRegressorCard(0))
      shifts.push_back({const_cast<language::SERIES*>(v.series), v.lag});
  m.shift_count = static_cast<std::int64_t>(shifts.size());
  std::vector<estimation::Pair> narrowing;
  // Columns the model produces itself have no data of their own to limit the sample, so only plain
  // regressors and variance regressors do.
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (m.column_kind.empty() || m.column_kind[i] == 0) narrowing.push_back(pairs[i]);
  narrowing.insert(narrowing.end(), shifts.begin(), shifts.end());
  const estimation::ESample sample = GarchSample(y, narrowing);
  m.start = sample.start;
  m.end = sample.end;
  m.y.resize(static_cast<std::size_t>(m.Length()));
  // The dependent variable and the regressors a run of entries at a time, in place where
  // their storage allows.
  ReadGarchEntries(y, 0, false, m.start, m.Length(), m.y.data());
  // Columns lie one after another: with 500 entries, column 2 starts at element 1000. The slots of
  // special columns keep their place but stay zero here, so that column i still belongs to pair i.
  m.columns.resize(static_cast<std::size_t>(m.mean_count * m.Length()));
  m.shifts.resize(static_cast<std::size_t>(m.shift_count * m.Length()));
  for (std::size_t i = 0; i < shifts.size(); ++i)
    ReadGarchEntries(shifts[i].series, shifts[i].lag, true, m.start, m.Length(),
                     m.shifts.data() + i * static_cast<std::size_t>(m.Length()));
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (m.column_kind.empty() || m.column_kind[i] == 0)
      ReadGarchEntries(pairs[i].series, pairs[i].lag, true, m.start, m.Length(),
                       m.columns.data() + i * static_cast<std::size_t>(m.Length()));
  // One bound over the dependent variable, the regressors and the variance regressors is enough
  // for the check on cross products, which comes before the mean is fitted.
  double largest = LargestMagnitude(m.y.data(), static_cast<std::int64_t>(m.y.size()));
  largest = std::max(largest, LargestMagnitude(m.columns.data(), static_cast<std::int64_t>(m.columns.size())));
  largest = std::max(largest, LargestMagnitude(m.shifts.data(), static_cast<std::int64_t>(m.shifts.size())));
  CheckCrossProducts("GARCH", largest, m.Length());
  // The lags, distribution, mean and variance regressor counts must be final by now; the parameter
  // count and base positions are read only after this call.
  m.Layout();
  // With formulas running inside the likelihood the regressors are read as it runs.
  auto* hmatrices = static_cast<language::SERIES*>(
      GarchTypedTarget(kHma, language::kCatSeries, language::kTypeSymReal, "HMATRICES", "SERIES[SYMMETRIC]"));
  // The matrix and vector targets are looked up before the estimation, though they are written
  // only at the end.
  auto* rvectors = static_cast<language::SERIES*>(
      GarchTypedTarget(kRve, language::kCatSeries, language::kTypeVectorReal, "RVECTORS", "SERIES[VECTOR]"));
  void* mvh = GarchTypedTarget(kMvh, language::kCatSymmetric, language::kTypeSeriesReal, "MVH", "SYMMETRIC[SERIES]");
  GarchEntryHooks hook_storage;
  // hooks points into the local hook_storage, which has to last as long as the likelihood can
  // still be evaluated.
  m.hooks = GarchEntryHooks::FromOptions(hook_storage, sample, 1);
  if (m.hooks != nullptr && !m.constants_only) {
    // The kinds may have been emptied above, so they are brought back to one per pair, new ones as
    // 0. Each 0 then becomes 3, while 1 and 2 stay. This has to follow the reading of the columns,
    // which picks the plain ones by kind 0.
    m.column_kind.resize(pairs.size(), 0);
    m.column_lag.resize(pairs.size(), 0);
    m.live = pairs;
    for (int& kind : m.column_kind)
      if (kind == 0) kind = 3;
  }
  estimation::ParmsetBinding& binding = run->binding;
  auto* parmset = estimation::OptionObject<language::PARMSET>(kPar);
  if (parmset != nullptr) {
    estimation::ParmsetBind(parmset, binding);
    // PARMSET parameters follow the model's own: with 4 model parameters and 2 from the PARMSET,
    // these take positions 4 and 5 and K is 6.
    binding.offset = m.count;
  }
  const std::int64_t K = m.count + binding.n;
  run->k = K;
  // As many entries as parameters is still accepted; one fewer stops.
  if (m.Length() < K) runtime::ReportError(kErrTooFewEntries, "GARCH", static_cast<long>(m.Length()), static_cast<long>(K));
  // A fixed shape is not among the K estimated values but gets a row of its own in the report. A
  // fixed_shape of 0 means there is none.
  const bool fixed_row = !m.shape_estimated && m.fixed_shape != 0;
  // Analytic scores only where they are exact; elsewhere numerical derivatives.
  if (estimation::OptionSwitch(kAna)) {
    // A PARMSET is named as the conflict ahead of any in the model. The warning does not stop the
    // run: analytic stays false and numerical derivatives are used.
    const char* conflict = binding.n > 0 ? "PARMSET" : m.AnalyticConflict();
    run->analytic = conflict == nullptr;
    if (!run->analytic) runtime::ReportWarning(kWarnIgnored, "ANA", conflict);
  }

  std::vector<double> theta(static_cast<std::size_t>(K), 0.0);
  // The starting point is built in layers, later ones overwriting earlier ones: the fitted mean,
  // the model's starting values, the PARMSET's current values, then INITIAL.
  m.FitMean(theta.data());
  if (const auto* pre = estimation::OptionObject<language::MATRIX>(kPre)) {
    if (pre->RawData() == nullptr) runtime::ReportError(601, pre->Name());
    // Only the first element counts; it is stored ahead of StartValues.
    m.presample = static_cast<const double*>(pre->RawData())[0];
  }
  m.StartValues(theta.data());
  if (binding.n > 0) estimation::ParmsetRead(binding, theta.data());
  if (const auto* init = estimation::OptionObject<language::MATRIX>(kIni)) {
    if (init->RawData() == nullptr) runtime::ReportError(601, init->Name());
    const auto* d = static_cast<const double*>(init->RawData());
    // A short INITIAL replaces only the leading values and the surplus of a long one is ignored:
    // with K=6, four elements set positions 0 to 3 and leave 4 and 5 as they were.
    const std::int64_t use = std::min<std::int64_t>(init->ElementCount(), K);
    for (std::int64_t i = 0; i < use; ++i) theta[static_cast<std::size_t>(i)] = d[i];
  }
  if (const auto* h = estimation::OptionObject<language::MATRIX>(kHes)) {
    if (h->RawData() == nullptr) runtime::ReportError(601, h->Name());
    // The matrix must match the parameter count, PARMSET included. It is read as a packed lower
    // triangle and mirrored into a full square: for K=3, six stored values fill nine cells.
    if (h->Rows() != K)
      runtime::ReportError(605, static_cast<long>(K), static_cast<long>(K), static_cast<long>(h->Rows()),
                           static_cast<long>(h->Cols()));
    const auto* d = static_cast<const double*>(h->RawData());
    run->hessian.assign(static_cast<std::size_t>(K * K), 0.0);
    for (std::int64_t i = 0; i < K; ++i)
      for (std::int64_t j = 0; j <= i; ++j)
        run->hessian[static_cast<std::size_t>(i + j * K)] = run->hessian[static_cast<std::size_t>(j + i * K)] =
            d[numerics::PackedIndex(i, j)];
  }
  // Column i starts at i times the sample length, the layout that GarchRun::Derivative assumes.
  run->derivatives.assign(static_cast<std::size_t>(K * m.Length()), 0.0);

  Optimizer& o = run->record;
  Optimizer::Init(o, K, false);
  o.maximize = 1;
  const bool trace = estimation::OptionSwitch(kTra);
  o.trace = trace ? 1 : 0;
  o.settings.subiterations = static_cast<std::int32_t>(estimation::OptionInteger(kSub));
  // A missing CVCRIT leaves the criterion that Init has set.
  if (estimation::OptionSet(kCvc) && Valid(estimation::OptionReal(kCvc)))
    o.settings.criterion = estimation::OptionReal(kCvc);
  std::copy(theta.begin(), theta.end(), o.x());
  // Without METHOD choice 2 (BFG) is used, without PMETHOD choice 3 (SIM). Values beyond the list
  // are clamped, so METHOD=9 becomes 8; PMETHOD ends at 7, which keeps EVA out of the preliminary
  // pass. The choices count from 1, hence the - 1 when the code is looked up.
  const std::int64_t choice = estimation::OptionGiven(kMet) ? std::clamp<std::int64_t>(estimation::OptionInteger(kMet), 1, 8) : 2;
  const std::int64_t pchoice = estimation::OptionGiven(kPme) ? std::clamp<std::int64_t>(estimation::OptionInteger(kPme), 1, 7) : 3;
  const double t0 = estimation::OptionSet(kT0) ? estimation::OptionReal(kT0) : 0.0;
  const std::int64_t piters = estimation::OptionSet(kPit) ? estimation::OptionInteger(kPit) : 0;
  // Works on the same record as the main pass, so the point it reaches is there for the main pass
  // to start from. No preliminary iterations, or no parameters, skips it.
  if (piters > 0 && K > 0) GarchRunPass(*run, kGarchMethodCodes[pchoice - 1], piters, t0, trace);
  const std::int32_t method = kGarchMethodCodes[choice - 1];
  GarchRunPass(*run, method, estimation::OptionInteger(kIte), t0, trace);
  // Standard errors need a derivative-based main pass that ran at least one iteration.
  const bool derivative_based = (o.method == 1 || o.method == 2 || o.method == 3) && o.iteration > 0;
  std::copy_n(o.x(), K, theta.data());

  // Covariance: the inverse Hessian of the last pass (projected onto active constraints),
  // or for BHHH the inverse outer product of the scores at the estimates.
  std::vector<double> covariance;
  if (m.integrated != kGarchNotIntegrated && m.p + m.q > 0) {
    // The tied parameter comes first: the last of the q terms, or with q=0 the last of the p
    // terms. The loop adds the others and relies on the p terms following the q terms directly.
    // With a_base=2, q=2, p=1 the group is 3, 2, 4. It must be in place before GarchCovariance,
    // which maps the covariance by it.
    std::vector<std::int64_t> group{m.q > 0 ? m.a_base + m.q - 1 : m.b_base + m.p - 1};
    for (std::int64_t j = m.a_base; j < m.a_base + m.q + m.p; ++j)
      if (j != group.front()) group.push_back(j);
    run->integrated_groups.push_back(group);
  }
  if (derivative_based) {
    const bool robust = estimation::OptionSwitch(kRob);
    // The scores at the estimates, where anything reads them: BHHH's covariance, ROBUST's
    // middle, DER's series, or a PARMSET (its constraints' multipliers). BFGS's covariance is
    // its matrix alone; a likelihood that runs formulas is left to run as it always has.
    const bool scores_read = o.method == static_cast<std::int32_t>(OptimizerMethod::kBhhh) || robust ||
                             estimation::OptionObject<language::MATRIX>(kDer) != nullptr || binding.n > 0 ||
                             !m.LanesUsable();
    // The order matters: the scores at the final point first, then the middle matrix made for
    // ROBUST, then the covariance that uses both. An empty middle tells GarchCovariance to use the
    // summed outer products.
    if (scores_read) GarchDerivatives(*run, false, false, true);
    std::vector<double> middle;
    if (robust) GarchWindowedMiddle(*run, sample, middle);
    covariance = GarchCovariance(*run, robust, middle);
  }
  // Changes only theta, the copy that is reported; the optimiser's own x keeps its values.
  if (m.integrated != kGarchNotIntegrated) m.ApplyIntegratedConstraint(theta.data());

  // The final value with the per-entry log likelihoods, variances and residuals.
  std::vector<double> lik(static_cast<std::size_t>(m.Length()), runtime::MissingValue());
  // With an integrated model the last evaluation takes the optimiser's point, not the adjusted
  // theta; otherwise the two are equal.
  std::vector<double> final_x(theta);
  if (m.integrated != kGarchNotIntegrated) std::copy_n(o.x(), K, final_x.data());
  // This call also leaves the model's variances and residuals at the final point, which everything
  // stored below reads, so no other evaluation may come between. Entries of lik that it does not
  // write stay missing, and an unusable value gives a missing log likelihood.
  const double f = GarchObjective(*run, final_x.data(), lik.data());
  const double logl = Valid(f) ? -f : runtime::MissingValue();
  std::vector<double> variances(static_cast<std::size_t>(m.Length()));
  for (std::int64_t t = 0; t < m.Length(); ++t) {
    // The first p elements of h come before the sample: with p=1, entry 0 is read from h[1]. The
    // exponential form keeps logs, so a stored 0 becomes a variance of 1.
    const double h = m.h[static_cast<std::size_t>(t + m.p)];
    variances[static_cast<std::size_t>(t)] = m.exponential ? std::exp(h) : h;
  }

  // Report.
  const std::int64_t rows = K + (fixed_row ? 1 : 0);
  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  r.regressor_count = rows;
  estimation::RegressionResults::Allocate(r, 0);
  // Labels sit in slots of fixed width, label i starting at i times kLabelSize; zeroing them first
  // leaves the unused bytes null.
  std::memset(r.labels, 0, static_cast<std::size_t>(rows) * estimation::kLabelSize);
  char name[17];
  language::SeriesNameOf(y, name);
  m.Labels(r.labels, name);
  // Mean regressors take the first rows and variance regressors those from v_base on, in the same
  // order as their parameters in theta. Both are set after Labels, so these names are the ones
  // that stay.
  for (std::size_t i = 0; i < shifts.size(); ++i)
    estimation::RegressorLabel(shifts[i], r.labels + (m.v_base + static_cast<std::int64_t>(i)) * static_cast<std::int64_t>(estimation::kLabelSize));
  for (std::size_t i = 0; i < pairs.size(); ++i)
    estimation::RegressorLabel(pairs[i], r.labels + static_cast<std::int64_t>(i) * static_cast<std::int64_t>(estimation::kLabelSize));
  // The rows start at m.count, matching binding.offset; a name too long for its slot is cut.
  for (std::int64_t i = 0; i < binding.n; ++i)
    std::snprintf(r.labels + (m.count + i) * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize, "%s",
                  binding.parameters[static_cast<std::size_t>(i)].label);
  // A fixed shape's row comes after every estimated value, PARMSET parameters included.
  if (fixed_row)
    std::snprintf(r.labels + K * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize, "%s",
                  m.distribution == kGarchGed ? "Shape(GED)" : "Shape(t degrees)");
  std::copy(theta.begin(), theta.end(), r.coefficients);
  if (fixed_row) r.coefficients[K] = m.fixed_shape;
  // The packed triangle is sized by rows, not K: 5 rows take 15 elements. Clearing it leaves zeros
  // for the fixed shape's row, and everywhere when there is no covariance.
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
  // A run that only evaluates prints nothing, even with PRINT on, but its results are still
  // published and stored below.
  const bool print = estimation::OptionSwitch(kPri) && method != static_cast<std::int32_t>(OptimizerMethod::kEvaluateOnly);
  const std::string method_name(Optimizer::MethodName(o));
  estimation::REGOUT report(print);
  report.Header(r, estimation::OptionText(kTit), m.Title(), method_name.c_str());
  report.StdErrorNote(r);
  report.Convergence(o);
  report.Statistics(r, nullptr, nullptr,
                    estimation::kStatDependent | estimation::kStatObservations | estimation::kStatLogLikelihood);
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.count = rows;
  table.mode = 2;
  table.trailing = fixed_row ? 1 : 0;
  table.show_errors = has_cov;
  report.CoefficientTable(table);
  report.Output();
  if (estimation::OptionSwitch(kVcv) && has_cov) estimation::ShowRegressionCovariance(r);
  estimation::PublishRegression(r, estimation::OptionSwitch(kVcv), 0x65);
  if (!has_cov) {
    // Without a covariance the table shows no standard errors: neither do these.
    const std::vector<double> none(static_cast<std::size_t>(rows), runtime::MissingValue());
    // Has to come after PublishRegression, so that the missing values are the ones left in the two
    // arrays.
    language::SetReservedArray("%STDERRS", rows, 1, none.data());
    language::SetReservedArray("%TSTATS", rows, 1, none.data());
  }
  estimation::PublishConvergence(o);
  // Set only when the PARMSET carries constraints.
  if (binding.m > 0) language::SetReservedArray("%LAGRANGE", binding.m, 1, binding.lagrange.data());
  language::SetReservedScalar("%FUNCVAL", logl);
  language::SetReservedScalar("%LOGL", logl);
  language::SetReservedScalar("%NREGMEAN", m.mean_count);
  // With a normal distribution, which includes a user density, %SHAPE is not set here.
  if (m.distribution != kGarchNormal)
    language::SetReservedScalar("%SHAPE", m.shape_estimated ? theta[static_cast<std::size_t>(m.shape_base)] : m.fixed_shape);

  // The equation takes the mean coefficients and the residuals over the sample.
  if (equation != nullptr && equation->CoefficientCount() >= m.mean_count) {
    // An equation with too little room for the mean coefficients is left entirely alone: no
    // coefficients, residuals or formula.
    std::copy_n(theta.data(), m.mean_count, equation->Coefficients());
    // The array is indexed by entry, not by sample position: for a sample of 101 to 600 it has 601
    // elements, the first residual lies at 101 and everything before it is missing.
    std::vector<double> entry_residuals(static_cast<std::size_t>(m.end + 1), runtime::MissingValue());
    std::copy(m.u.begin(), m.u.end(), entry_residuals.begin() + m.start);
    equation->SetResiduals(entry_residuals.data(), {m.start, m.end});
    // The formula is rebuilt from the terms so that it carries the coefficients just stored.
    if (equation->formula != nullptr) {
      equation->formula->BuildLinear(m.mean_count, equation->terms, equation->Coefficients(), nullptr, nullptr);
      equation->formula->dependent = equation->dependent;
    }
  }
  // Stored series.
  if (estimation::OptionGiven(kVec)) runtime::ReportWarning(kWarnIgnored, "VECHMAT", "your choice for MV");
  WriteGarchSeries(estimation::OptionObject<language::SERIES>(kHse), sample, variances.data());
  WriteGarchSeries(estimation::OptionObject<language::SERIES>(kRes), sample, m.u.data());
  // The E-GARCH form fills only HSERIES and RESIDS of these.
  if (!m.exponential) {
    // With one series each entry's matrix is 1 x 1 and each vector has one element, so the plain
    // arrays can be passed as they are.
    WriteGarchMatrixSeries(hmatrices, sample, variances.data(), 1, true);
    WriteGarchMatrixSeries(rvectors, sample, m.u.data(), 1, false);
    WriteGarchElementSeries(mvh, sample, variances.data(), 1);
  }
  WriteGarchSeries(estimation::OptionObject<language::SERIES>(kLik), sample, lik.data());
  if (auto* resids = language::SpecialSeries(language::kSeriesResiduals)) {
    // Cleared first, so that entries outside this sample do not keep residuals of an earlier
    // estimation.
    resids->Clear();
    WriteGarchSeries(resids, sample, m.u.data());
  }
  const auto rse = GarchSeriesVector(kRse, 1);
  if (!rse.empty()) WriteGarchSeries(rse[0], sample, m.u.data());
  const auto std_resids = GarchSeriesVector(kStd, 1);
  if (!std_resids.empty()) {
    std::vector<double> z(static_cast<std::size_t>(m.Length()));
    // The variances are already out of logs here, so one formula serves both forms: a residual of
    // 3 with a variance of 4 gives 1.5.
    for (std::size_t t = 0; t < z.size(); ++t) z[t] = m.u[t] / std::sqrt(variances[t]);
    WriteGarchSeries(std_resids[0], sample, z.data());
  }
  // Other runs have not taken the scores at the final estimates, so their DER series are left
  // alone.
  if (derivative_based) {
    const auto der = GarchSeriesVector(kDer, K);
    for (std::size_t i = 0; i < der.size(); ++i) WriteGarchSeries(der[i], sample, run->Derivative(static_cast<std::int64_t>(i)));
  }
}

// Finds the instruction by its key, so its row number is not fixed in the code. Rows count from 1
// and the table from 0, hence the n - 1; the search goes on after a match, so every row with this
// key gets the handler.
void InstallGarchHandler() {
  const auto table = interp::InstructionTable();
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == "GAR") interp::RegisterInstructionHandler(n, &InstrGAR);
}

}  // namespace quob::timeseries
