// The limited-dependent estimation frame shared by PRB, LGT, DDV and LDV.
#include "instructions/regression/limited/limited_dep_frame.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "estimation/covariance/covariance_engines.h"
#include "estimation/optimise/optimization_report.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/stored_series.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "instructions/regression/option_formula.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/type_table.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Carries a maximum-likelihood regression from its parsed options to coefficients and covariance,
// with the likelihood supplied through function pointers in LimitedDepModel. The calls build on
// each other: options are read, regressors fix the parameter count, the sample is settled, the
// optimiser gets its start values, and the Newton loop runs. All of these steps after the option
// reading work on the same model, whose sample lives inside its results. The enumerators are
// positions in the current statement's option records, so their order has to agree with the option
// order of every instruction that uses this code.
enum Option : int { kEnt, kIte, kTra, kPri, kVcv, kSmp, kIni, kUnr, kCvc, kSub, kRob, kLag, kLwi, kLwf, kDam };

constexpr int kErrMissingParameter = 403;
constexpr int kErrNoEntries = 510;
constexpr int kErrNoData = 601;
constexpr std::int64_t kRegressorListKind = 51;

const interp::OptionRecord& Opt(int k) { return interp::CurrentOptions()[k]; }

using transform::SeriesParameter;

std::vector<double> VectorValues(int k, const char* fallback) {
  const auto* m = reinterpret_cast<const language::MATRIX*>(Opt(k).value);
  // A missing matrix and one without storage both end in error 601, named after the matrix when
  // there is one. The lines below dereference m and so rely on ReportError not returning.
  if (m == nullptr || m->RawData() == nullptr) runtime::ReportError(kErrNoData, m != nullptr ? m->Name() : fallback);
  const auto* d = static_cast<const double*>(m->RawData());
  return std::vector<double>(d, d + m->ElementCount());
}

// The formula options live for the statement; the options record points at them.
std::optional<OptionFormula>& Formula(int slot) {
  // One slot each for SMPL, the cluster formula and the weight formula. Sharing a slot would
  // destroy a formula the options still point at.
  static std::optional<OptionFormula> formulas[3];
  return formulas[slot];
}

const language::EntryFormula* FormulaOption(int slot, int k) {
  if (k < 0) return nullptr;
  // Replaces the formula left by an earlier statement, so pointers obtained from this slot before
  // are no longer valid.
  Formula(slot).emplace(k);
  return Formula(slot)->OrNull();
}

// Values of a formula at every entry of the range (entry-indexed 0..end, missing at the
// excluded entries and where the formula is missing); the missing values exclude entries.
std::vector<double> FormulaValues(estimation::ESample& s, const language::EntryFormula* f) {
  std::vector<double> out;
  // An empty result means that the option was not given; callers test for emptiness rather than
  // keeping a separate flag.
  if (f == nullptr) return out;
  const double* values = language::ESample::EvaluateSeries(s, f, 1);
  if (values == nullptr) return out;
  out.assign(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  // The evaluated block begins at the start of the range, while the result is indexed from 0. With
  // start 5 and end 8, out has 9 elements and out[5] takes values[0].
  for (std::int64_t t = s.start; t <= s.end; ++t) out[static_cast<std::size_t>(t)] = values[t - s.start];
  return out;
}

void Exclude(estimation::ESample& s, std::int64_t t) {
  // The mask is created only when the first entry has to be excluded.
  if (s.mask == nullptr) language::ESample::AllocateMask(s);
  s.Exclude(t);
}

double ScoreElement(std::int64_t entry, std::int64_t i, const void* data, const void*) {
  const auto* m = static_cast<const LimitedDepModel*>(data);
  // The same layout as LimitedDepModel::Scores: P consecutive values for each entry.
  return m->scores[static_cast<std::size_t>(entry * m->P + i)];
}

double ValueOnly(const double* x, void* context) {
  auto& m = *static_cast<LimitedDepModel*>(context);
  // Derivatives are switched off here, so trying step lengths does not ask the model to refill the
  // gradient and the inverse Hessian that the step depends on.
  return (m.value_function != nullptr ? m.value_function : m.function)(x, m, false);
}

// The sandwich B M B of the score rows kept at the estimates, B the inverse Hessian.
void RobustCovariance(LimitedDepModel& m, const LimitedDepOptions& o, const double* inverse, double* cov) {
  estimation::RegressionResults& r = m.results;
  estimation::ESample& s = m.Sample();
  estimation::CovarianceOptions& co = r.options;
  LagWindow& window = m.window;
  CovarianceRequest q;
  q.robust = true;
  q.lags = o.lags;
  q.lags_given = o.lags_given;
  q.window = o.window;
  q.damp = o.damp;
  q.user_window = o.user_window;
  q.user_window_given = o.user_window_given;
  // Cluster values are passed as a null pointer when there are none, the same condition that
  // selects the clustered or the lag-window sum below.
  SetUpCovarianceOptions(co, window, q, m.clusters.empty() ? nullptr : m.clusters.data(), s);
  estimation::RowSource source;
  source.n = m.P;
  source.element_data = &m;
  source.getter = &ScoreElement;
  // Score rows exist for entries outside the sample too, so the mask has to be consulted while
  // summing.
  source.skip = &estimation::MaskSkip;
  source.skip_data = &s;
  estimation::CovarianceContext c;
  estimation::CovarianceContext::Init(c, m.P, m.P, source);
  c.options = &co;
  // Packed symmetric storage: P = 3 needs 6 elements.
  std::vector<double> middle(static_cast<std::size_t>(m.P * (m.P + 1) / 2), 0.0);
  if (!m.clusters.empty()) estimation::CovarianceMiddleClustered(middle.data(), nullptr, c, 0, s);
  else estimation::CovarianceMiddleLags(middle.data(), nullptr, c, 0, s);
  numerics::MultiplySymSandwich(middle.data(), inverse, cov, m.P);
  r.robust_note = true;
}

}  // namespace

LimitedDepOptions ReadLimitedDepOptions(int equation_option, int cluster_option, int weight_option) {
  LimitedDepOptions o;
  o.entries = interp::OptionSet(kEnt) ? interp::OptionInteger(kEnt) : 0;
  o.iterations = interp::OptionInteger(kIte);
  o.trace = interp::OptionSwitch(kTra);
  o.print = interp::OptionSwitch(kPri);
  o.vcv = interp::OptionSwitch(kVcv);
  o.smpl = FormulaOption(0, kSmp);
  o.cluster = FormulaOption(1, cluster_option);
  o.weight = FormulaOption(2, weight_option);
  o.initial_given = interp::OptionGiven(kIni);
  if (o.initial_given) o.initial = VectorValues(kIni, "INITIAL");
  // A criterion that is set but holds a missing value counts as not given, which leaves the
  // optimiser's own default in force.
  o.criterion_given = interp::OptionSet(kCvc) && runtime::IsValidValue(interp::OptionReal(kCvc));
  if (o.criterion_given) o.criterion = interp::OptionReal(kCvc);
  o.subiterations = interp::OptionInteger(kSub);
  // CLUSTER asks for the clustered covariance by itself, with or without ROBUST.
  o.robust_switch = interp::OptionSwitch(kRob);
  o.robust = o.robust_switch || o.cluster != nullptr;
  o.lags_given = interp::OptionGiven(kLag);
  o.lags = interp::OptionReal(kLag);
  o.window = interp::OptionGiven(kLwi) ? static_cast<int>(interp::OptionInteger(kLwi)) : 0;
  o.user_window_given = interp::OptionGiven(kLwf);
  if (o.user_window_given) o.user_window = VectorValues(kLwf, "LWF");
  o.damp = interp::OptionReal(kDam);
  // A negative index means the instruction has no such option, so it has to be tested before any
  // lookup.
  if (equation_option >= 0 && interp::OptionGiven(equation_option) && Opt(equation_option).value != 0)
    o.equation = reinterpret_cast<language::EQUATION*>(Opt(equation_option).value);
  o.dependent = SeriesParameter(1);
  o.start = EntryParameter(2);
  o.end = EntryParameter(3);
  return o;
}

void TakeLimitedDepRegressors(LimitedDepModel& m, const LimitedDepOptions& o, const char* name, std::int64_t extra) {
  m.dependent_series = o.dependent;
  if (o.equation != nullptr) {
    m.pairs = estimation::CopyRegressorList(o.equation, false);
    // A dependent variable named as a parameter takes precedence over the one stored in the
    // equation.
    if (m.dependent_series == nullptr) m.dependent_series = o.equation->dependent;
  } else {
    const std::int64_t kind =
        language::GetTypeTable().Intern(language::kCatDescriptor, kRegressorListKind, language::kTypeInteger);
    const interp::CardValues card = interp::ReadSupplementaryCard(kind, o.entries, true);
    const std::span<const std::int64_t> items(card.words.data(), static_cast<std::size_t>(card.count));
    // Counting comes first because ExpandRegressorList writes into storage that must already have
    // its full size.
    m.pairs.resize(static_cast<std::size_t>(estimation::CountRegressorList(items)));
    if (!m.pairs.empty()) estimation::ExpandRegressorList(m.pairs.data(), items);
    estimation::SetLastParsedCard(items);
  }
  // Checked after both branches, since an equation may still have supplied the dependent variable.
  if (m.dependent_series == nullptr) runtime::ReportError(kErrMissingParameter, name, "depvar");
  m.k = static_cast<std::int64_t>(m.pairs.size());
  // The results have to be initialised before arrays are allocated in them;
  // AllocateLimitedDepResults does not do it itself.
  estimation::RegressionResults::Init(m.results);
  AllocateLimitedDepResults(m, extra);
}

void AllocateLimitedDepResults(LimitedDepModel& m, std::int64_t extra) {
  // With 3 regressors and 1 extra parameter P is 4, and the extra one sits at index 3, right after
  // the coefficients.
  m.P = m.k + extra;
  estimation::RegressionResults& r = m.results;
  r.regressor_count = m.k;
  estimation::RegressionResults::Allocate(r, extra);
  std::copy(m.pairs.begin(), m.pairs.end(), r.Pairs());
  r.dependent = m.dependent_series;
  if (m.k > 0) estimation::FormatRegressorLabels(r.Pairs(), m.k, r.labels);
}

void BuildLimitedDepSample(LimitedDepModel& m, const LimitedDepOptions& o, language::SERIES* shuffle,
                           bool require_entries, OutcomeHook hook, void* context) {
  estimation::ESample& s = m.Sample();
  s.start = o.start;
  s.end = o.end;
  s.pending = true;
  language::ESample::FitToSeries(s, m.dependent_series, 0);
  // Without a hook the regressors limit the range at once. With one this waits, so that the hook
  // sees the sample set by the dependent variable and SMPL alone.
  if (hook == nullptr) estimation::ESample::IncludeSeries(s, m.pairs);
  language::ESample::ApplySmpl(s, o.smpl);
  language::ESample::DropMissing(s, m.dependent_series, 0);
  if (hook != nullptr) {
    hook(m, context);
    estimation::ESample::IncludeSeries(s, m.pairs);
  }
  estimation::ESample::MarkMissing(s, m.pairs);
  language::ESample::Check(s);
  if (shuffle != nullptr) {
    m.map.assign(static_cast<std::size_t>(s.end + 1), 0);
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      const auto* entry = static_cast<const std::int64_t*>(language::SERIES::EntryAddress(shuffle, t));
      // An entry for which the series has no storage maps to itself.
      m.map[static_cast<std::size_t>(t)] = entry != nullptr ? *entry : t;
    }
    language::SERIES::Reserve(shuffle, {s.start, s.end}, "Using");
    // The sample borrows the model's map, so m.map must not be resized or reassigned while the
    // sample is in use.
    s.entry_map = m.map.data();
    estimation::ESample::CheckEntryMap(s, s.start, s.end);
  }
  m.clusters = FormulaValues(s, o.cluster);
  m.weights = FormulaValues(s, o.weight);
  // The negated comparison also catches NaN. A weight of zero passes and the entry stays in the
  // sample.
  for (std::int64_t t = s.start; t <= s.end && !m.weights.empty(); ++t)
    if (s.Included(t) && !(m.weights[static_cast<std::size_t>(t)] >= 0)) Exclude(s, t);
  // The count comes after the cluster and weight formulas, because both can remove entries.
  if (require_entries && language::ESample::Count(s) < 1) runtime::ReportError(kErrNoEntries);
  std::int64_t last = s.end;
  // A map may point past the end of the range. If the range is 1 to 3 and entry 1 maps to 10, the
  // arrays below need 11 elements.
  for (std::int64_t t = s.start; t <= s.end; ++t) last = std::max(last, s.Mapped(t));
  m.dependent.assign(static_cast<std::size_t>(last + 1), runtime::MissingValue());
  estimation::StoredSeries stored;
  const bool direct = estimation::StoredSeries::Of(m.dependent_series, &stored);
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    const std::int64_t d = s.Mapped(t);
    m.dependent[static_cast<std::size_t>(d)] = direct ? stored.At(d) : m.dependent_series->Value(d);
  }
  if (!m.weights.empty() && s.entry_map != nullptr) {
    // Weights were evaluated by sample entry and are moved to data entries, matching the dependent
    // values: if entry 2 maps to 7, by_data[7] takes weights[2]. Data entries that nothing maps to
    // keep 1. Cluster values stay indexed by sample entry.
    std::vector<double> by_data(static_cast<std::size_t>(last + 1), 1.0);
    for (std::int64_t t = s.start; t <= s.end; ++t) by_data[static_cast<std::size_t>(s.Mapped(t))] = m.weights[static_cast<std::size_t>(t)];
    m.weights = std::move(by_data);
  }
  m.residuals.assign(static_cast<std::size_t>(last + 1), 0.0);
}

void StartLimitedDep(LimitedDepModel& m, const LimitedDepOptions& o, std::int64_t index_count,
                     const std::vector<double>& defaults) {
  estimation::ColumnRows::Build(m.rows, m.pairs, &m.Sample());
  // At least one element, so that the row has storage even in a model without regressors.
  m.row.assign(static_cast<std::size_t>(std::max<std::int64_t>(m.k, 1)), 0.0);
  estimation::Optimizer& op = m.optimizer;
  estimation::Optimizer::Init(op, m.P, false);
  op.method = static_cast<std::int32_t>(estimation::OptimizerMethod::kNewtonRaphson);
  op.maximize = 1;
  op.trace = o.trace ? 1 : 0;
  op.settings.iterations = o.iterations;
  if (o.criterion_given) op.settings.criterion = o.criterion;
  op.settings.subiterations = static_cast<std::int32_t>(o.subiterations);
  estimation::Optimizer::AllocateHillClimbing(op, m.P, false);
  // Parameters beyond the end of the defaults start at zero.
  for (std::int64_t i = 0; i < m.P; ++i)
    op.x()[i] = static_cast<std::size_t>(i) < defaults.size() ? defaults[static_cast<std::size_t>(i)] : 0.0;
  // INITIAL may be shorter or longer than index_count. With 5 values and an index_count of 3 the
  // first 3 are used, and parameters past index_count keep their defaults.
  const std::int64_t copied = std::min<std::int64_t>(static_cast<std::int64_t>(o.initial.size()), index_count);
  for (std::int64_t i = 0; i < copied; ++i) op.x()[i] = o.initial[static_cast<std::size_t>(i)];
}

double IterateLimitedDep(LimitedDepModel& m, const LimitedDepOptions& o) {
  estimation::Optimizer& op = m.optimizer;
  const std::int64_t P = m.P;
  op.status = 0;
  op.iteration = 0;
  // With zero iterations the loop is skipped, and the results below describe the start values.
  for (std::int64_t j = 1; j <= o.iterations; ++j) {
    double value = m.function(op.x(), m, true);
    // A likelihood that cannot be evaluated stops the iterations before its derivatives are used
    // for a step.
    if (!runtime::IsValidValue(value)) {
      op.status = 3;
      break;
    }
    // The model writes the Hessian into the array named for its inverse, and this call inverts it
    // in place. The step has to come after it.
    numerics::CholeskyFactor(op.inverse_hessian(), P, numerics::kCholeskyInverse);
    const double old_value = value;
    estimation::Optimizer::HillClimbStep(value, &ValueOnly, op, &m);
    op.iteration = j;
    if (op.trace) estimation::Optimizer::PrintIteration(op, old_value, value);
    if (op.status != 0) break;
  }
  // The value, the residuals and the covariance belong to the estimates reported.
  if (o.robust) m.scores.assign(static_cast<std::size_t>(P * (m.Sample().end + 1)), 0.0);
  // The score rows were allocated just before this call. While scores was empty, Scores returned
  // null and the iterations stored no rows.
  const double value = m.function(op.x(), m, true);
  double* inverse = op.inverse_hessian();
  // The evaluation above has overwritten the array with a fresh Hessian, so it must be inverted
  // again before it can serve as the covariance.
  numerics::CholeskyFactor(inverse, P, numerics::kCholeskyInverse);
  estimation::RegressionResults& r = m.results;
  std::copy_n(op.x(), P, r.coefficients);
  // The inverse Hessian serves as the outer factor of the sandwich here, and as the covariance
  // itself in the ordinary case.
  if (o.robust) RobustCovariance(m, o, inverse, r.covariance);
  else std::copy_n(inverse, op.PackedSize(), r.covariance);
  r.covariance_switch = 1;
  r.covariance_mode = 2;
  // The model function returns minus the log likelihood, so the sign is turned for the results,
  // while the caller receives the value unturned.
  r.function_value = r.log_likelihood = -value;
  return value;
}

void PublishLimitedDepIterations(const estimation::Optimizer& o) {
  estimation::PublishConvergence(o);
}

}  // namespace quob::regression
