// GARCH with several series: reads the multivariate options, builds the shared mean model
// and the chosen variance form, estimates with the GARCH driver, then reports, publishes
// and stores variances, residuals, standardised residuals, likelihoods and derivatives.
#include "instructions/timeseries/garch/mv_garch_instruction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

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
#include "instructions/timeseries/garch/garch_options.h"
#include "instructions/timeseries/garch/garch_robust.h"
#include "instructions/timeseries/garch/garch_series_io.h"
#include "instructions/timeseries/garch/mv_garch_model.h"
#include "instructions/transform/regressor_card.h"
#include "language/frml.h"
#include "language/hash.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series_tables.h"
#include "numerics/cholesky.h"
#include "numerics/eigen_symmetric.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using estimation::Optimizer;
using estimation::OptimizerMethod;
using numerics::PackedIndex;

constexpr int kWarnIgnored = 209;
constexpr int kErrRequires = 210;
constexpr int kErrTooFewEntries = 4470;

// Converts the signed 64-bit counts used throughout to a container index; nothing is range
// checked, so a negative argument turns into a huge index.
std::size_t Z(std::int64_t i) { return static_cast<std::size_t>(i); }

// The report's section rows: a blank row after the mean block, "Mean Model(name)" before
// each variable's regressors.
struct MvGarchTable final : estimation::REGTABLEOUTPUT {
  // Row index at which the mean block ends; a blank section row is asked for there when the block
  // has more than one coefficient.
  std::int64_t mean_count = 0;
  // Set for constant-only means, whose rows are labelled "Mean(name)" already, so the loop in
  // SectionLabel is skipped for them.
  bool constants = true;
  std::vector<std::string> names;
  std::vector<std::int64_t> bases;  // of each variable with mean coefficients
  // Answers for row k whether a section row goes before it and fills text when it does. The
  // caller's buffer must hold 256 characters, the bound given to snprintf below.
  bool SectionLabel(std::int64_t k, char* text) const override {
    if (mean_count > 1 && k == mean_count) {
      text[0] = 0;
      return true;
    }
    for (std::size_t i = 0; i < bases.size() && !constants; ++i)
      if (k == bases[i]) {
        std::snprintf(text, 256, "Mean Model(%s)", names[i].c_str());
        return true;
      }
    return false;
  }
};

// An n x n SYMMETRIC (or full) array as a packed triangle.
std::vector<double> PackedOption(int option, std::int64_t n) {
  std::vector<double> out;
  const auto* a = estimation::OptionObject<language::MATRIX>(option);
  if (a == nullptr) return out;
  if (a->RawData() == nullptr) runtime::ReportError(601, a->Name());
  // The storage form is told from the element count: with n = 2, three elements mean a packed
  // triangle and four a full matrix. For n = 1 both counts are 1, and the array is then treated as
  // full.
  const bool packed = a->ElementCount() == n * (n + 1) / 2 && a->Rows() == n && a->ElementCount() != n * n;
  if (a->Rows() != n || (!packed && a->ElementCount() != n * n))
    runtime::ReportError(605, static_cast<long>(n), static_cast<long>(n), static_cast<long>(a->Rows()), static_cast<long>(a->Cols()));
  const auto* d = static_cast<const double*>(a->RawData());
  out.resize(Z(n * (n + 1) / 2));
  // A full array is stored by columns, so element (i, k) sits at i + k * n. With k never above i,
  // the upper triangle of a full array is not looked at, nor is symmetry checked.
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t k = 0; k <= i; ++k) out[Z(PackedIndex(i, k))] = packed ? d[PackedIndex(i, k)] : d[i + k * n];
  return out;
}

}  // namespace

// Works in a fixed order: options fill the model, the sample is found and data copied, Layout
// assigns parameter positions, starting values go into theta, one or two optimiser passes run, and
// the result is reported, published and stored. Many steps read sizes set by earlier ones, so
// moving a block usually means checking what Layout, K and theta depend on.
void RunMultivariateGarch(const std::vector<language::SERIES*>& series, language::EQUATION* equation,
                          language::MODEL* mean_model) {
  auto run = std::make_unique<GarchRun>();
  auto model = std::make_unique<MvGarchModel>();
  MvGarchModel& m = *model;
  // The run holds a plain pointer; ownership stays with the local unique_ptr, which lives until
  // this function returns.
  run->model = model.get();
  m.n = static_cast<std::int64_t>(series.size());
  const std::int64_t n = m.n;
  const std::int64_t p_in = estimation::OptionInteger(kP), q_in = estimation::OptionInteger(kQ);
  // A negative order means the option was not given. With neither order given the model is (1,1);
  // with only P = 2 given it becomes p = 2 and q = 0, not q = 1.
  m.p = p_in < 0 && q_in < 0 ? 1 : std::max<std::int64_t>(p_in, 0);
  m.q = p_in < 0 && q_in < 0 ? 1 : std::max<std::int64_t>(q_in, 0);
  m.form = estimation::OptionGiven(kMv) ? static_cast<int>(estimation::OptionInteger(kMv)) : kMvDve;
  m.variances = estimation::OptionGiven(kVar) ? static_cast<int>(estimation::OptionInteger(kVar)) : kVarSimple;
  const bool correlation =
      m.form == kMvDiagonal || m.form == kMvCc || m.form == kMvDcc || m.form == kMvAdcc || m.form == kMvCholesky;
  // The choice of variance equation applies just to the forms listed above, so for the others
  // VARIANCES is reset without a message.
  if (!correlation) m.variances = kVarSimple;
  bool exponential = estimation::OptionSwitch(kExp);
  if (exponential && !correlation) runtime::ReportError(kErrRequires, "GARCH with EXP option", "MV=CC/DCC/ADCC/DIAGONAL/Cholesky");
  // VARMA and SPILLOVER win over EXP: the user is warned and the switch is dropped, leaving
  // m.variances as chosen.
  if (exponential && (m.variances == kVarVarma || m.variances == kVarSpillover)) {
    runtime::ReportWarning(kWarnIgnored, "EXP", m.variances == kVarVarma ? "VARIANCES=VARMA" : "VARIANCES=SPILLOVER");
    exponential = false;
  }
  // Koutmos variances are exponential already. Clearing the local switch keeps the next block from
  // overwriting m.variances; Layout sets m.exponential for this case.
  if (exponential && m.variances == kVarKoutmos) exponential = false;
  if (exponential) {
    m.variances = kVarExponential;
    m.exponential = true;
  }
  m.asymmetric = estimation::OptionSwitch(kAsy);
  m.conditional = estimation::OptionSwitch(kCon);
  // Giving the option at all requests integrated variances, and the value 1 also removes the
  // drift. Layout may clear both flags again for forms that do not support them.
  m.integrated = estimation::OptionGiven(kI);
  m.integrated_nodrift = m.integrated && estimation::OptionInteger(kI) == 1;
  m.separate_factors = estimation::OptionSet(kXbe) && estimation::OptionInteger(kXbe) == 2;
  m.dcc = estimation::OptionGiven(kDcc) ? static_cast<int>(estimation::OptionInteger(kDcc)) : kDccCov;
  // The TES variant is accepted for MV=DCC alone, so the asymmetric form is rejected before the
  // values are looked for.
  if (m.form == kMvAdcc && m.dcc == kDccTes) runtime::ReportError(kErrRequires, "DCC=TES", "MV=DCC");
  if (m.form == kMvDcc && m.dcc == kDccTes) {
    const auto* tes = estimation::OptionObject<language::MATRIX>(kTes);
    if (tes == nullptr) runtime::ReportError(kErrRequires, "DCC=TES", "TES");
    if (tes->RawData() == nullptr) runtime::ReportError(601, tes->Name());
    if (tes->ElementCount() < 2) runtime::ReportError(605, 2L, 1L, static_cast<long>(tes->Rows()), static_cast<long>(tes->Cols()));
    const auto* d = static_cast<const double*>(tes->RawData());
    // The first two elements are taken and later ones ignored. In this variant Layout reserves no
    // extra parameters, so these values are not estimated.
    m.tes.assign(d, d + 2);
  }
  m.distribution = estimation::OptionGiven(kDis) ? static_cast<int>(estimation::OptionInteger(kDis)) : 1;
  // A user density takes the place of DIST.
  m.density = estimation::UserFunctionOption(kDen, "DEN");
  if (m.density != nullptr) {
    // Resetting the distribution also makes the shape block below pass over SHAPE, so a user
    // density never adds a shape parameter of its own.
    m.distribution = 1;
    m.density_h = language::MATRIX::CreateOfType(language::kTypeSymReal);
    m.density_u = language::MATRIX::CreateOfType(language::kTypeVectorReal);
  }
  if (m.distribution != 1) {
    // A valid value given by the user fixes the shape; otherwise it becomes the last of the
    // model's own parameters and is estimated.
    if (estimation::OptionSet(kSha) && runtime::IsValidValue(estimation::OptionReal(kSha))) m.fixed_shape = estimation::OptionReal(kSha);
    else m.shape_estimated = true;
  }
  if (const auto* sig = estimation::OptionObject<language::MATRIX>(kSig)) {
    if (sig->RawData() == nullptr) runtime::ReportError(601, sig->Name());
    if (sig->ElementCount() < n) runtime::ReportError(605, static_cast<long>(n), 1L, static_cast<long>(sig->Rows()), static_cast<long>(sig->Cols()));
    const auto* d = static_cast<const double*>(sig->RawData());
    // One value per series is needed; extra elements are ignored.
    m.sign.assign(d, d + n);
  }

  // Mean: one constant per series, none, or one regressor list shared by every series.
  std::vector<estimation::Pair> pairs;
  if (mean_model != nullptr) {
    // Each member's regressors, one block of coefficients and columns after another.
    for (std::int64_t i = 0; i < n; ++i) {
      const language::EQUATION* member = mean_model->members[i].Equation();
      // The position is taken before the member's terms are appended. Members with 2 and 3 terms
      // give bases 0 and 2 and counts 2 and 3. Coefficient and column bases agree here because no
      // column is shared between members.
      m.mean_bases.push_back(static_cast<std::int64_t>(pairs.size()));
      m.column_bases.push_back(static_cast<std::int64_t>(pairs.size()));
      m.mean_counts.push_back(member->size);
      pairs.insert(pairs.end(), member->terms, member->terms + member->size);
    }
    m.constants_only = false;
    m.mean_per = 0;
  } else if (equation != nullptr || estimation::OptionSwitch(kReg)) {
    if (equation != nullptr) pairs.assign(equation->terms, equation->terms + equation->size);
    else
      for (const transform::LaggedSeries& v : transform::ReadRegressorCard(0))
        pairs.push_back({const_cast<language::SERIES*>(v.series), v.lag});
    m.constants_only = false;
    m.mean_per = static_cast<std::int64_t>(pairs.size());
  } else {
    // With neither equations nor regressors, each series has one constant or no mean coefficient
    // at all.
    m.mean_per = estimation::OptionSwitch(kMea) ? 1 : 0;
  }
  // %MVGAVGE (the first variable's residuals) and %GARCHV (the first variance) columns.
  for (const estimation::Pair& v : pairs) {
    // Kind 1 marks the moving-average series, 2 the variance series and 0 ordinary data. The first
    // two depend on the parameters, so their values cannot be copied in once beforehand.
    m.column_kind.push_back(v.series == language::SpecialSeries(language::kSeriesMovingAverage)  ? 1
                            : v.series == language::SpecialSeries(language::kSeriesGarchVariance) ? 2
                                                                                                  : 0);
    m.column_lag.push_back(v.lag);
  }
  // Empty kind and lag vectors stand for "ordinary data throughout", which data_column below
  // relies on. An empty regressor list ends up here too.
  if (std::all_of(m.column_kind.begin(), m.column_kind.end(), [](int k) { return k == 0; })) {
    m.column_kind.clear();
    m.column_lag.clear();
  }
  const auto data_column = [&](std::size_t i) { return m.column_kind.empty() || m.column_kind[i] == 0; };
  std::vector<estimation::Pair> shifts;
  if (estimation::OptionSwitch(kXre))
    for (const transform::LaggedSeries& v : transform::ReadRegressorCard(0))
      shifts.push_back({const_cast<language::SERIES*>(v.series), v.lag});
  m.shift_count = static_cast<std::int64_t>(shifts.size());
  // Series that can shorten the sample: ordinary mean regressors, variance shifters and the
  // dependent series after the first, which is passed separately. Generated columns are left out,
  // since they have no data to limit the range.
  std::vector<estimation::Pair> narrowing;
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (data_column(i)) narrowing.push_back(pairs[i]);
  narrowing.insert(narrowing.end(), shifts.begin(), shifts.end());
  for (std::size_t i = 1; i < series.size(); ++i) narrowing.push_back({series[i], 0});
  const estimation::ESample sample = GarchSample(series.front(), narrowing);
  m.start = sample.start;
  m.end = sample.end;
  const std::int64_t len = m.Length();
  // The data are stored series by series, so series i starts at i * len. The residuals m.u are
  // stored the other way, entry by entry, with series i of entry t at t * n + i; mixing the two up
  // still gives indices within range.
  m.y.resize(Z(n * len));
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t t = m.start; t <= m.end; ++t) m.y[Z(i * len + t - m.start)] = series[Z(i)]->Value(t);
  m.columns.resize(Z(static_cast<std::int64_t>(pairs.size()) * len));
  for (std::size_t i = 0; i < pairs.size(); ++i)
    for (std::int64_t t = m.start; t <= m.end && data_column(i); ++t)
      m.columns[i * Z(len) + Z(t - m.start)] = estimation::PairValue(pairs[i], t);
  m.shifts.resize(Z(m.shift_count * len));
  for (std::size_t i = 0; i < shifts.size(); ++i)
    for (std::int64_t t = m.start; t <= m.end; ++t) m.shifts[i * Z(len) + Z(t - m.start)] = estimation::PairValue(shifts[i], t);
  // The largest magnitude over dependent series, regressors and shifters is checked together with
  // the sample length before any products are formed.
  double largest = LargestMagnitude(m.y.data(), static_cast<std::int64_t>(m.y.size()));
  largest = std::max(largest, LargestMagnitude(m.columns.data(), static_cast<std::int64_t>(m.columns.size())));
  largest = std::max(largest, LargestMagnitude(m.shifts.data(), static_cast<std::int64_t>(m.shifts.size())));
  CheckCrossProducts("GARCH", largest, len);
  // Must follow the sample, the shift count and the shape choice, since these fix the array sizes
  // and parameter positions. It must come before anything that uses m.count, and before QBAR is
  // stored below, because it fills m.qbar with zeros.
  m.Layout();
  // Matrix targets: their types are checked before anything is estimated.
  auto* hmatrices = static_cast<language::SERIES*>(
      GarchTypedTarget(kHma, language::kCatSeries, language::kTypeSymReal, "HMATRICES", "SERIES[SYMMETRIC]"));
  auto* rvectors = static_cast<language::SERIES*>(
      GarchTypedTarget(kRve, language::kCatSeries, language::kTypeVectorReal, "RVECTORS", "SERIES[VECTOR]"));
  void* mvh = GarchTypedTarget(kMvh, language::kCatSymmetric, language::kTypeSeriesReal, "MVH", "SYMMETRIC[SERIES]");
  // Declared at function level so that it lives through both optimiser passes and the final
  // evaluation.
  GarchEntryHooks hook_storage;
  m.hooks = GarchEntryHooks::FromOptions(hook_storage, sample, n);
  if (m.hooks != nullptr && !m.constants_only) m.live = pairs;
  if (m.form == kMvDcc || m.form == kMvAdcc) {
    const std::vector<double> qbar = PackedOption(kQba, n);
    if (!qbar.empty()) {
      m.qbar = qbar;
      m.qbar_given = true;
    }
  }
  estimation::ParmsetBinding& binding = run->binding;
  if (auto* parmset = estimation::OptionObject<language::PARMSET>(kPar)) {
    estimation::ParmsetBind(parmset, binding);
    // PARMSET parameters follow the model's own, so the first of them sits at index m.count of
    // theta.
    binding.offset = m.count;
  }
  const std::int64_t K = m.count + binding.n;
  run->k = K;
  // At least as many entries as estimated parameters are required, PARMSET parameters included.
  if (len < K) runtime::ReportError(kErrTooFewEntries, "GARCH", static_cast<long>(len), static_cast<long>(K));
  // A shape fixed by the user gets a row in the table without being part of theta, so the report
  // can have K + 1 rows while the optimiser works with K.
  const bool fixed_row = !m.shape_estimated && m.fixed_shape != 0;
  // Analytic scores only where they are exact; elsewhere numerical derivatives.
  if (estimation::OptionSwitch(kAna)) {
    // A PARMSET rules out analytic scores first; otherwise the model names the option that does,
    // or gives null when there is none.
    const char* conflict = binding.n > 0 ? "PARMSET" : m.AnalyticConflict();
    run->analytic = conflict == nullptr;
    if (!run->analytic) runtime::ReportWarning(kWarnIgnored, "ANA", conflict);
  }

  // The zeros matter: StartValues leaves the variance constants untouched for an integrated model
  // without drift.
  std::vector<double> theta(Z(K), 0.0);
  // Starting values build on each other, and later sources overwrite earlier ones: mean
  // coefficients, then the presample matrix S, then the variance parameters derived from S, then
  // PARMSET values, then INITIAL. Replacing S after StartValues would leave the variance
  // parameters based on the old matrix.
  m.FitMean(theta.data());
  const std::vector<double> presample = PackedOption(kPre, n);
  if (!presample.empty()) m.S = presample;
  m.StartValues(theta.data());
  if (binding.n > 0) estimation::ParmsetRead(binding, theta.data());
  if (const auto* init = estimation::OptionObject<language::MATRIX>(kIni)) {
    if (init->RawData() == nullptr) runtime::ReportError(601, init->Name());
    const auto* d = static_cast<const double*>(init->RawData());
    // A short vector replaces just the leading values and the rest keep their computed starts;
    // elements beyond K are ignored.
    std::copy_n(d, std::min<std::int64_t>(init->ElementCount(), K), theta.begin());
  }
  if (const auto* hes = estimation::OptionObject<language::MATRIX>(kHes)) {
    if (hes->RawData() == nullptr) runtime::ReportError(601, hes->Name());
    if (hes->Rows() != K)
      runtime::ReportError(605, static_cast<long>(K), static_cast<long>(K), static_cast<long>(hes->Rows()), static_cast<long>(hes->Cols()));
    const auto* d = static_cast<const double*>(hes->RawData());
    run->hessian.assign(Z(K * K), 0.0);
    // The supplied values are read in packed order and written to both triangles of a full K x K
    // array.
    for (std::int64_t i = 0; i < K; ++i)
      for (std::int64_t j = 0; j <= i; ++j) run->hessian[Z(i + j * K)] = run->hessian[Z(j + i * K)] = d[PackedIndex(i, j)];
  }
  run->derivatives.assign(Z(K * len), 0.0);
  run->integrated_groups = m.IntegratedGroups();

  Optimizer& o = run->record;
  Optimizer::Init(o, K, false);
  o.maximize = 1;
  const bool trace = estimation::OptionSwitch(kTra);
  o.trace = trace ? 1 : 0;
  o.settings.subiterations = static_cast<std::int32_t>(estimation::OptionInteger(kSub));
  if (estimation::OptionSet(kCvc) && runtime::IsValidValue(estimation::OptionReal(kCvc))) o.settings.criterion = estimation::OptionReal(kCvc);
  std::copy(theta.begin(), theta.end(), o.x());
  // The choice is clamped before it serves as a 1-based position in the method table, so an
  // out-of-range value picks the nearest end. Without a choice the main pass takes entry 2 and the
  // preliminary pass entry 3.
  const std::int64_t choice = estimation::OptionGiven(kMet) ? std::clamp<std::int64_t>(estimation::OptionInteger(kMet), 1, 8) : 2;
  const std::int64_t pchoice = estimation::OptionGiven(kPme) ? std::clamp<std::int64_t>(estimation::OptionInteger(kPme), 1, 7) : 3;
  const double t0 = estimation::OptionSet(kT0) ? estimation::OptionReal(kT0) : 0.0;
  const std::int64_t piters = estimation::OptionSet(kPit) ? estimation::OptionInteger(kPit) : 0;
  // The preliminary pass works on the same run record as the main one, so it must come first; it
  // is skipped when no preliminary iterations are requested.
  if (piters > 0 && K > 0) GarchRunPass(*run, kGarchMethodCodes[pchoice - 1], piters, t0, trace);
  const std::int32_t method = kGarchMethodCodes[choice - 1];
  GarchRunPass(*run, method, estimation::OptionInteger(kIte), t0, trace);
  // The method is read from the optimiser's record, not from the option. With no iteration made,
  // no covariance is formed and the standard errors are reported as missing.
  const bool derivative_based = (o.method == 1 || o.method == 2 || o.method == 3) && o.iteration > 0;
  std::copy_n(o.x(), K, theta.data());
  std::vector<double> covariance;
  if (derivative_based) {
    GarchDerivatives(*run, false, false, true);
    std::vector<double> middle;
    const bool robust = estimation::OptionSwitch(kRob);
    // The middle matrix has to be filled before the covariance is formed; without the robust
    // switch it is passed on empty.
    if (robust) GarchWindowedMiddle(*run, sample, middle);
    covariance = GarchCovariance(*run, robust, middle);
  }

  // The final value with the per-entry log likelihoods; the reported coefficients carry
  // the integrated-variance constraint.
  std::vector<double> lik(Z(len), runtime::MissingValue());
  const double f = GarchObjective(*run, theta.data(), lik.data());
  // The objective is the negative of the log likelihood, hence the change of sign. An invalid
  // value is turned into a missing value, not negated.
  const double logl = runtime::IsValidValue(f) ? -f : runtime::MissingValue();
  // The objective above was given theta as the optimiser left it; the adjustment happens
  // afterwards. For a group estimated at 0.15 and 0.80, x ends at 0.05 and the leading coefficient
  // is reported as 0.20, so the group sums to one.
  for (const auto& g : run->integrated_groups) {
    double x = 1;
    for (std::int64_t i : g) x -= theta[Z(i)];
    theta[Z(g.front())] += x;
  }

  // Report.
  const std::int64_t rows = K + (fixed_row ? 1 : 0);
  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  r.regressor_count = rows;
  estimation::RegressionResults::Allocate(r, 0);
  // Labels are fixed-width slots in one block; clearing them makes a slot that is never written
  // read as an empty string.
  std::memset(r.labels, 0, Z(rows) * estimation::kLabelSize);
  std::vector<std::string> names;
  for (language::SERIES* s : series) {
    char name[17];
    language::SeriesNameOf(s, name);
    names.emplace_back(name);
  }
  const auto label_at = [&](std::int64_t k) { return r.labels + k * static_cast<std::int64_t>(estimation::kLabelSize); };
  for (std::int64_t i = 0; i < n; ++i) {
    if (m.constants_only && m.CountOf(i) == 1) std::snprintf(label_at(i), estimation::kLabelSize, "Mean(%s)", names[Z(i)].c_str());
    else
      for (std::int64_t j = 0; j < m.CountOf(i) && !m.constants_only; ++j)
        estimation::RegressorLabel(pairs[Z(m.ColumnOf(i) + j)], label_at(m.BaseOf(i) + j));
  }
  // The names are completed in this loop before the next one takes pointers to their text.
  // Collecting the pointers while strings are still being assigned could leave some of them
  // dangling.
  std::vector<std::string> shift_names(shifts.size());
  std::vector<const char*> shift_labels;
  for (std::size_t i = 0; i < shifts.size(); ++i) {
    char text[estimation::kLabelSize] = {};
    estimation::RegressorLabel(shifts[i], text);
    shift_names[i] = text;
  }
  for (const std::string& s : shift_names) shift_labels.push_back(s.c_str());
  // For a fixed shape this also writes a label at index m.count. With a PARMSET that row belongs
  // to its first parameter, so the loop below must run afterwards to overwrite it.
  m.Labels(r.labels, shift_labels.data());
  for (std::int64_t i = 0; i < binding.n; ++i)
    std::snprintf(label_at(m.count + i), estimation::kLabelSize, "%s", binding.parameters[Z(i)].label);
  // A fixed shape's row comes after every estimated value, PARMSET parameters included.
  if (fixed_row) std::snprintf(label_at(K), estimation::kLabelSize, "%s", m.distribution == 3 ? "Shape(GED)" : "Shape(t degrees)");
  std::copy(theta.begin(), theta.end(), r.coefficients);
  if (fixed_row) r.coefficients[K] = m.fixed_shape;
  // Zeroing all rows first leaves the fixed shape's row with zero variance and covariances, as the
  // loop below copies the K estimated rows alone.
  std::fill_n(r.covariance, rows * (rows + 1) / 2, 0.0);
  for (std::int64_t i = 0; i < K && !covariance.empty(); ++i)
    for (std::int64_t j = 0; j <= i; ++j) r.covariance[PackedIndex(i, j)] = covariance[Z(PackedIndex(i, j))];
  const bool has_cov = derivative_based && !covariance.empty();
  r.covariance_switch = has_cov ? 1 : 0;
  r.covariance_mode = 2;
  r.state = has_cov ? 0x43 : 0x03;
  r.function_value = logl;
  r.log_likelihood = logl;
  r.sample = sample;
  r.dependent = nullptr;
  // Counts the estimated parameters, so a fixed shape's extra row is not among them.
  r.FreeParameters() = K;
  if (fixed_row) r.AdjustmentA() = -1;
  r.robust_note = has_cov && estimation::OptionSwitch(kRob);
  // An evaluate-only run prints no report, whatever the print switch says, but its results are
  // still published and stored.
  const bool print = estimation::OptionSwitch(kPri) && method != static_cast<std::int32_t>(OptimizerMethod::kEvaluateOnly);
  const std::string method_name(Optimizer::MethodName(o));
  estimation::REGOUT report(print);
  report.Header(r, estimation::OptionText(kTit), m.Title(), method_name.c_str());
  report.StdErrorNote(r);
  report.Convergence(o);
  report.Statistics(r, nullptr, nullptr, estimation::kStatObservations | estimation::kStatLogLikelihood);
  MvGarchTable table;
  // Assigns just the base part of the table; the section fields declared in MvGarchTable are
  // filled separately below.
  static_cast<estimation::REGTABLEOUTPUT&>(table) = estimation::REGTABLEOUTPUT::Of(r);
  table.count = rows;
  table.mode = 2;
  table.trailing = fixed_row ? 1 : 0;
  table.show_errors = has_cov;
  table.mean_count = m.TotalMean();
  table.constants = m.constants_only;
  for (std::int64_t i = 0; i < n; ++i)
    if (m.CountOf(i) > 0) table.bases.push_back(m.BaseOf(i));
  table.names = names;
  report.CoefficientTable(table);
  report.Output();
  if (estimation::OptionSwitch(kVcv) && has_cov) estimation::ShowRegressionCovariance(r);
  estimation::PublishRegression(r, estimation::OptionSwitch(kVcv), 0x65);
  if (!has_cov) {
    // Without a covariance the table shows no standard errors: neither do these.
    const std::vector<double> none(static_cast<std::size_t>(rows), runtime::MissingValue());
    // Comes after PublishRegression so that these missing values replace whatever it stored under
    // the two names.
    language::SetReservedArray("%STDERRS", rows, 1, none.data());
    language::SetReservedArray("%TSTATS", rows, 1, none.data());
  }
  estimation::PublishConvergence(o);
  if (binding.m > 0) language::SetReservedArray("%LAGRANGE", binding.m, 1, binding.lagrange.data());
  language::SetReservedScalar("%FUNCVAL", logl);
  language::SetReservedScalar("%LOGL", logl);
  language::SetReservedScalar("%NREGMEAN", m.TotalMean());
  if (m.distribution != 1)
    language::SetReservedScalar("%SHAPE", m.shape_estimated ? theta[Z(m.shape_base)] : m.fixed_shape);

  // Each member equation of the MODEL takes its coefficients and residuals.
  for (std::int64_t i = 0; mean_model != nullptr && i < n; ++i) {
    language::EQUATION* member = mean_model->members[i].Equation();
    // A member whose coefficient storage is too small for the block is left unchanged, residuals
    // included.
    if (member->CoefficientCount() < m.CountOf(i)) continue;
    std::copy_n(theta.data() + m.BaseOf(i), m.CountOf(i), member->Coefficients());
    // Indexed by absolute entry number, hence m.end + 1 elements; entries before the sample start
    // stay missing.
    std::vector<double> entry_residuals(Z(m.end + 1), runtime::MissingValue());
    for (std::int64_t t = 0; t < len; ++t) entry_residuals[Z(m.start + t)] = m.u[Z(t * n + i)];
    member->SetResiduals(entry_residuals.data(), {m.start, m.end});
    if (member->formula != nullptr) {
      // The formula is rebuilt from the coefficients just copied in, so this has to follow the
      // copy.
      member->formula->BuildLinear(m.CountOf(i), member->terms, member->Coefficients(), nullptr, nullptr);
      member->formula->dependent = member->dependent;
    }
  }
  // The equation takes the first variable's mean coefficients and residuals.
  if (equation != nullptr && equation->CoefficientCount() >= m.mean_per) {
    std::copy_n(theta.data(), m.mean_per, equation->Coefficients());
    std::vector<double> entry_residuals(Z(m.end + 1), runtime::MissingValue());
    for (std::int64_t t = 0; t < len; ++t) entry_residuals[Z(m.start + t)] = m.u[Z(t * n)];
    equation->SetResiduals(entry_residuals.data(), {m.start, m.end});
    if (equation->formula != nullptr) {
      equation->formula->BuildLinear(m.mean_per, equation->terms, equation->Coefficients(), nullptr, nullptr);
      equation->formula->dependent = equation->dependent;
    }
  }
  // VECHMAT: the first lag of the fitted variance model in VECH form, "C" (N x 1) and
  // "A", "B", "D" (N x N); forms without one give warning 209.
  if (auto* hash = estimation::OptionObject<language::HASH>(kVec)) {
    // With n = 2 there are N = 3 distinct variance elements, so the lag matrices are 3 x 3 with 9
    // values each.
    const std::int64_t NN = m.N * m.N;
    std::vector<double> c(Z(m.N)), a(Z(NN)), b(Z(NN)), d(Z(NN));
    if (!m.VechForm(theta.data(), c.data(), a.data(), b.data(), d.data())) {
      runtime::ReportWarning(kWarnIgnored, "VECHMAT", "your choice for MV");
    } else {
      // VechForm fills its arrays by rows while a MATRIX is stored by columns. For N = 3, row 1
      // and column 2 move from position 5 to position 7. A null data pointer skips the copy.
      const auto put = [&](const char* key, const std::vector<double>& rows_first, std::int64_t cols) {
        auto* target = static_cast<language::MATRIX*>(hash->Element(key));
        auto* data = static_cast<double*>(language::MATRIX::Dimension(target, m.N, cols));
        for (std::int64_t row = 0; row < m.N && data != nullptr; ++row)
          for (std::int64_t l = 0; l < cols; ++l) data[row + l * m.N] = rows_first[Z(row * cols + l)];
      };
      put("C", c, 1);
      put("A", a, m.N);
      put("B", b, m.N);
      put("D", d, m.N);
    }
  }
  // Stored series: the output copy of H, the residuals, the likelihoods.
  WriteGarchSeries(estimation::OptionObject<language::SERIES>(kHse), sample, m.hout.data(), m.N);
  WriteGarchSeries(estimation::OptionObject<language::SERIES>(kRes), sample, m.u.data(), n);
  WriteGarchSeries(estimation::OptionObject<language::SERIES>(kLik), sample, lik.data());
  WriteGarchMatrixSeries(hmatrices, sample, m.hout.data(), n, true);
  WriteGarchMatrixSeries(rvectors, sample, m.u.data(), n, false);
  WriteGarchElementSeries(mvh, sample, m.hout.data(), n);
  const auto rse = GarchSeriesVector(kRse, n);
  // Residuals are interleaved by entry, so series i starts at offset i and continues in steps of
  // n.
  for (std::size_t i = 0; i < rse.size(); ++i) WriteGarchSeries(rse[i], sample, m.u.data() + i, n);
  const auto std_resids = GarchSeriesVector(kStd, n);
  if (!std_resids.empty()) {
    // FACTORBY=CHO: z = L^-1 u with L the lower Cholesky factor of H(t); EIGEN: with
    // H(t) = V diag(lambda) V', z = diag(lambda)^-1/2 V'u.
    std::vector<double> z(Z(n * len), runtime::MissingValue()), factor(Z(m.N));
    const bool eigen = estimation::OptionSet(kFac) && estimation::OptionInteger(kFac) == 2;
    std::vector<double> vectors(Z(n * n)), values(Z(n)), sub(Z(n));
    for (std::int64_t t = 0; t < len && eigen; ++t) {
      numerics::SymmetricTridiagonalize(m.hout.data() + t * m.N, n, vectors.data(), values.data(), sub.data());
      if (numerics::TridiagonalQL(n, vectors.data(), values.data(), sub.data()) != 0) continue;
      for (std::int64_t i = 0; i < n; ++i) {
        if (!(values[Z(i)] > 0)) continue;
        double x = 0;
        // Column i of the eigenvector array holds the vector for value i, so this sum is element i
        // of V'u.
        for (std::int64_t k = 0; k < n; ++k) x += vectors[Z(k + i * n)] * m.u[Z(t * n + k)];
        z[Z(t * n + i)] = x / std::sqrt(values[Z(i)]);
      }
    }
    for (std::int64_t t = 0; t < len && !eigen; ++t) {
      // The factorisation overwrites its input, so it works on a copy and leaves m.hout intact for
      // the output series.
      std::copy_n(m.hout.data() + t * m.N, m.N, factor.data());
      if (numerics::CholeskyFactor(factor.data(), n, numerics::kCholeskyInverseFactor) != n) continue;
      for (std::int64_t i = 0; i < n; ++i) {
        double x = 0;
        // The factor now holds the packed inverse of L, so a triangular product is enough. With H
        // = (4; 2, 5) the inverse is (0.5; -0.25, 0.5), and residuals (2, 3) give z = (1, 1).
        for (std::int64_t j = 0; j <= i; ++j) x += factor[Z(PackedIndex(i, j))] * m.u[Z(t * n + j)];
        z[Z(t * n + i)] = x;
      }
    }
    for (std::size_t i = 0; i < std_resids.size(); ++i) WriteGarchSeries(std_resids[i], sample, z.data() + i, n);
  }
  // Without a derivative-based estimate the derivative array was not refreshed at the final
  // parameters, so the DERIVES targets are left untouched.
  if (derivative_based) {
    const auto der = GarchSeriesVector(kDer, K);
    for (std::size_t i = 0; i < der.size(); ++i) WriteGarchSeries(der[i], sample, run->Derivative(static_cast<std::int64_t>(i)));
  }
}

}  // namespace quob::timeseries
