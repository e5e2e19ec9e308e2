// LDV: limits, the scale's start value, the model choice, the estimation in gamma and h,
// the transformation back to beta and sigma, the report and the outputs.
#include "instructions/regression/limited/ldv_instruction.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/limited/discrete_likelihoods.h"
#include "instructions/regression/limited/limit_likelihoods.h"
#include "instructions/regression/limited/limited_dep_frame.h"
#include "instructions/regression/option_formula.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/type_table.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Estimates a linear model whose dependent variable is truncated, censored or known by interval.
// The limit formulas are evaluated by entry and checked against the sample, then one of three
// pairs of value and derivative functions is placed in the LimitedDepModel and driven by
// EvaluateModel. The optimizer works with gamma = beta/sigma and h = 1/sigma, h being the last
// parameter unless sigma is fixed. TransformToSigma therefore has to run after the iterations and
// before the report, the published results and the coefficient series, which expect beta and
// sigma.
enum Option : int { kUpp = 15, kLow, kTru, kCen, kInt, kSig, kGre, kTit, kEqu, kClu, kWei };

constexpr int kPublishFlags = 101;
constexpr int kOutOfRange = 1505;
constexpr int kTooFewEntries = 4470;
constexpr int kLimitsReversed = 4500;
constexpr int kNoLimits = 4501;
constexpr int kOutsideTruncation = 4502;
constexpr int kStatisticsFlags = 259;

using transform::IsSeriesType;
using transform::SeriesParameter;

// The type id is tested before the cast, so an option that holds something other than a series is
// treated as not given.
language::SERIES* SeriesOption(int k) {
  const interp::OptionRecord& o = interp::CurrentOptions()[k];
  return interp::OptionGiven(k) && o.value != 0 && IsSeriesType(o.type_id) ? reinterpret_cast<language::SERIES*>(o.value)
                                                                          : nullptr;
}

// A limit formula at every entry of the range (no exclusion); empty when not given.
std::vector<double> LimitValues(int option, const estimation::ESample& s, std::size_t size) {
  const OptionFormula formula(option);
  if (formula.OrNull() == nullptr) return {};
  std::vector<double> out(size, runtime::MissingValue());
  std::int64_t& current = language::GetInterpreterCells().current_entry;
  // Formulas are evaluated at the interpreter's current entry, which is shared state. It is moved
  // along the range here and must be put back, or later evaluations would start from the wrong
  // entry.
  const std::int64_t saved = current;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    current = t;
    double v = runtime::MissingValue();
    // An entry where the formula fails keeps the missing value, which the checks read as no limit
    // on that side.
    if (formula.Evaluate(&v) && static_cast<std::size_t>(t) < size) out[static_cast<std::size_t>(t)] = v;
  }
  current = saved;
  return out;
}

// 1/sqrt of the weighted mean squared deviation of the dependent variable (1 when not positive).
double ScaleStart(LimitedDepModel& m) {
  const estimation::ESample& s = m.Sample();
  double sw = 0, sy = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    const auto d = static_cast<std::size_t>(s.Mapped(t));
    const double w = m.weights.empty() ? 1.0 : m.weights[d];
    sw += w;
    sy += w * m.dependent[d];
  }
  const double mean = sw > 0 ? sy / sw : 0.0;
  // A second pass is needed because the deviations are taken from the final weighted mean.
  double ss = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    const auto d = static_cast<std::size_t>(s.Mapped(t));
    const double w = m.weights.empty() ? 1.0 : m.weights[d], e = m.dependent[d] - mean;
    ss += w * e * e;
  }
  const double v = sw > 0 ? ss / sw : 0.0;
  return v > 0 ? 1.0 / std::sqrt(v) : 1.0;
}

// An empty vector means the limit was not given, so it is tested before indexing.
bool Valid(const std::vector<double>& v, std::int64_t d) {
  return !v.empty() && runtime::IsValidValue(v[static_cast<std::size_t>(d)]);
}

// The limits must make sense at every entry of the sample before anything is estimated:
// an interval needs lower <= upper and some entry with a limit; a truncated model needs every
// observation inside its truncation region.
void CheckLimits(LimitedDepModel& m, bool interval) {
  const estimation::ESample& s = m.Sample();
  // Codes 2, 3 and 4 stand for below, above and both, the same numbering Suffix turns into words;
  // 1 means no truncation.
  const bool lower_truncated = m.truncate == 2 || m.truncate == 4, upper_truncated = m.truncate == 3 || m.truncate == 4;
  bool any_limit = false;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    const std::int64_t d = s.Mapped(t);
    // Limits are stored by entry and looked up with t, whereas the dependent variable below needs
    // the mapped position d.
    const bool has_lower = Valid(m.lower_limits, t), has_upper = Valid(m.upper_limits, t);
    const double lower = has_lower ? m.lower_limits[static_cast<std::size_t>(t)] : 0.0;
    const double upper = has_upper ? m.upper_limits[static_cast<std::size_t>(t)] : 0.0;
    any_limit = any_limit || has_lower || has_upper;
    if (interval) {
      // Equal bounds pass. The test needs both limits, since a missing one leaves that side open.
      if (has_lower && has_upper && lower > upper)
        runtime::ReportError(kLimitsReversed, "LDV", static_cast<long>(t), lower, upper);
      // The dependent variable is not compared with the limits of an interval model.
      continue;
    }
    const double y = m.dependent[static_cast<std::size_t>(d)];
    // The comparison is strict, so an observation lying exactly on a limit is accepted.
    if ((lower_truncated && has_lower && y < lower) || (upper_truncated && has_upper && y > upper))
      runtime::ReportError(kOutsideTruncation, "LDV", y, static_cast<long>(t));
  }
  // Can be decided only after the whole sample has been seen, as single entries without limits are
  // allowed.
  if (interval && !any_limit) runtime::ReportError(kNoLimits, "LDV");
}

// To be called for codes other than 1; whatever is not 2 or 3 reads as both sides.
const char* Suffix(int choice) { return choice == 2 ? "Below" : choice == 3 ? "Above" : "Above and Below"; }

// beta = gamma/h and sigma = 1/h with the covariance J V J'.
void TransformToSigma(LimitedDepModel& m, const double* x) {
  estimation::RegressionResults& r = m.results;
  const std::int64_t k = m.k, P = m.P;
  // With sigma fixed, h is not among the estimated parameters and x[k] would lie past them, so the
  // value set from the option is used.
  const double h = m.fixed_sigma ? m.h : x[k];
  // J: rows the reported parameters, columns gamma and h.
  std::vector<double> J(static_cast<std::size_t>(P * P), 0.0);
  for (std::int64_t i = 0; i < k; ++i) {
    // Derivatives of beta = gamma/h: 1/h in gamma and -gamma/h² in h. For gamma = 2 and h = 0.5,
    // beta is 4 and the two entries are 2 and -8; sigma is 2 and its own entry is -1/h² = -4.
    J[static_cast<std::size_t>(i * P + i)] = 1.0 / h;
    // A fixed sigma has no column for h; P equals k then, and this index would fall outside the
    // row.
    if (!m.fixed_sigma) J[static_cast<std::size_t>(i * P + k)] = -x[i] / (h * h);
  }
  if (!m.fixed_sigma) J[static_cast<std::size_t>(k * P + k)] = -1.0 / (h * h);
  // Works on a copy, because the elements of the result draw on the whole old covariance, which is
  // overwritten afterwards.
  std::vector<double> V(r.covariance, r.covariance + P * (P + 1) / 2), out(V.size(), 0.0);
  for (std::int64_t i = 0; i < P; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      double sum = 0;
      for (std::int64_t a = 0; a < P; ++a)
        for (std::int64_t b = 0; b < P; ++b)
          sum += J[static_cast<std::size_t>(i * P + a)] * numerics::SymmetricAt(V.data(), a, b) *
                 J[static_cast<std::size_t>(j * P + b)];
      out[static_cast<std::size_t>(numerics::PackedIndex(i, j))] = sum;
    }
  std::copy(out.begin(), out.end(), r.covariance);
  for (std::int64_t i = 0; i < k; ++i) r.coefficients[i] = x[i] / h;
  // Written even when sigma is fixed, although the slot then lies beyond the P estimated
  // parameters and the printed table.
  r.coefficients[k] = 1.0 / h;
  // Reports sigma squared as the residual variance, in place of one computed from a sum of
  // squares.
  r.seesq = r.ml_variance = 1.0 / (h * h);
}

}  // namespace

void InstrLDV() {
  const LimitedDepOptions o = ReadLimitedDepOptions(kEqu, kClu, kWei);
  LimitedDepModel m;
  // The final argument differs from the DDV call: one extra place is asked for beside the
  // regressors, used for SIGMA.
  TakeLimitedDepRegressors(m, o, "LDV", 1);
  BuildLimitedDepSample(m, o, nullptr, true);
  estimation::ESample& s = m.Sample();
  const std::int64_t k = m.k;
  m.fixed_sigma = interp::OptionSet(kSig) && runtime::IsValidValue(interp::OptionReal(kSig));
  // Written as a negated comparison so that a value which does not compare as positive is refused,
  // zero included; h = 1/sigma needs a positive sigma.
  if (m.fixed_sigma && !(interp::OptionReal(kSig) > 0.0))
    runtime::ReportError(kOutOfRange, "SIGMA", interp::OptionReal(kSig), ">0");
  // Sigma counts as a parameter only when it is estimated, which also sets the minimum number of
  // usable entries tested next.
  m.P = m.fixed_sigma ? k : k + 1;
  const std::int64_t usable = language::ESample::Count(s);
  if (usable < m.P) runtime::ReportError(kTooFewEntries, "LDV", static_cast<long>(usable), static_cast<long>(m.P));
  std::snprintf(m.results.labels + k * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize,
                "SIGMA");
  m.upper_limits = LimitValues(kUpp, s, m.dependent.size());
  m.lower_limits = LimitValues(kLow, s, m.dependent.size());
  // An omitted option means 1, that is no truncation; censoring below works the same way.
  m.truncate = interp::OptionGiven(kTru) ? static_cast<int>(interp::OptionInteger(kTru)) : 1;
  m.censor = interp::OptionGiven(kCen) ? static_cast<int>(interp::OptionInteger(kCen)) : 1;
  const bool interval = interp::OptionSwitch(kInt);
  CheckLimits(m, interval);
  std::vector<double> defaults(static_cast<std::size_t>(m.P), 0.0);
  // With a fixed sigma the scale goes into m.h and the start vector has k elements; otherwise
  // element k starts h while the slopes start at 0.
  if (m.fixed_sigma) m.h = 1.0 / interp::OptionReal(kSig);
  else defaults[static_cast<std::size_t>(k)] = ScaleStart(m);

  std::string name;
  m.setup = &SetObservationLimits;
  m.function = &EvaluateModel;
  // The interval switch comes first and truncation next, so a censoring choice takes effect only
  // when neither is in use. With no choice at all the censored pair is used under the name of
  // least squares.
  if (interval) {
    name = "ML-Interval Regression";
    m.value = &IntervalLogLik;
    m.derivs = &IntervalDerivs;
  } else if (m.truncate != 1) {
    name = std::string("ML-Truncated ") + Suffix(m.truncate);
    m.value = &TruncatedLogLik;
    m.derivs = &TruncatedDerivs;
  } else {
    name = m.censor != 1 ? std::string("ML-Censored ") + Suffix(m.censor) : "ML-Least Squares";
    m.value = &CensoredLogLik;
    m.derivs = &CensoredDerivs;
  }
  StartLimitedDep(m, o, k, defaults);
  // Set between the start and the iterations so that it is in force when they begin.
  if (interval) m.optimizer.method = static_cast<std::int32_t>(estimation::OptimizerMethod::kBhhh);
  IterateLimitedDep(m, o);
  estimation::RegressionResults& r = m.results;
  // Replaces coefficients and covariance in the results; what follows reads beta and sigma from
  // there, not gamma and h.
  TransformToSigma(m, m.optimizer.x());

  if (language::SERIES* gresids = SeriesOption(kGre)) {
    language::SERIES::BeginWrite(gresids, {s.start, s.end});
    for (std::int64_t t = s.start; t <= s.end; ++t)
      if (auto* cell = static_cast<double*>(language::SERIES::EntryAddress(gresids, t)))
        *cell = s.Included(t) ? m.residuals[static_cast<std::size_t>(s.Mapped(t))] : runtime::MissingValue();
  }
  if (language::SERIES* target = SeriesParameter(4)) language::SERIES::BeginWrite(target, {s.start, s.end});

  estimation::REGOUT report(o.print);
  report.Header(r, interp::OptionGiven(kTit) ? interp::OptionText(kTit) : nullptr, name.c_str(), "Newton-Raphson");
  report.Convergence(m.optimizer);
  report.StdErrorNote(r);
  report.Statistics(r, nullptr, nullptr, kStatisticsFlags);
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  // Restricts the table to the estimated parameters, which drops the SIGMA row when sigma was
  // fixed.
  table.count = m.P;
  table.mode = 2;
  report.CoefficientTable(table);
  report.Output();
  estimation::PublishRegressionTable(r, o.vcv, kPublishFlags, m.P);
  PublishLimitedDepIterations(m.optimizer);
  language::SetReservedScalar("%SEESQ", r.seesq);
  // Both variables get the same number, the square of the estimated or fixed sigma.
  language::SetReservedScalar("%SIGMASQ", r.seesq);
  language::SetReservedScalar("%FUNCVAL", r.log_likelihood);
  language::SetReservedScalar("%LOGL", r.log_likelihood);
  // Copies the k slopes without sigma.
  if (language::SERIES* coefficients = SeriesParameter(5)) coefficients->SetFromArray(r.coefficients, k);
}

// Matches the instruction by key over the dispatched rows; row numbers start at 1, table positions
// at 0.
void InstallLdvHandler() {
  const auto table = interp::InstructionTable();
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == "LDV") interp::RegisterInstructionHandler(n, &InstrLDV);
}

}  // namespace quob::regression
