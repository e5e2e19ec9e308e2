// DDV: tabulation and coding of the outcomes, the parameter layout of each model, the
// choice of likelihood, the fit statistics and the outputs.
#include "instructions/regression/limited/ddv_instruction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/limited/choice_statistics.h"
#include "instructions/regression/limited/discrete_likelihoods.h"
#include "instructions/regression/limited/limited_dep_frame.h"
#include "instructions/transform/handler_arguments.h"
#include "estimation/least_squares/row_block_reader.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Runs a discrete-choice or count estimation from options to published results. Tabulate is called
// back while the sample is built and collects the distinct outcomes; their number K then fixes the
// parameter layout, and the outcomes in the model are replaced by codes the evaluators can use as
// indexes. InstrDDV next hangs the likelihood functions and their work arrays on the shared
// LimitedDepModel, iterates, and reads coefficients, residuals and group counts back from it. The
// order matters: K must be known before results are allocated, coding must precede the first
// evaluation, and the observation counts must be settled before the coefficient table copies the
// degrees of freedom.
enum Option : int { kDis = 15, kTyp, kGre, kCut, kInd, kMod, kTit, kCoe, kEqu, kClu, kWei };
// Numbered from 1 because the option's integer is cast and compared directly with these names, so
// their order must follow the order of the option's choices.
enum Type : int { kBin = 1, kOrdered, kMultinomial, kConditional, kCount };

constexpr int kErrNoVariation = 1415;
constexpr int kErrRobustConditional = 4380;
constexpr int kErrTogether = 1420;
constexpr int kPublishFlags = 101;
constexpr int kTooFewEntries = 4470;
constexpr int kNegativeCount = 4503;
constexpr int kConstantDropped = 4506;

using transform::IsSeriesType;
using transform::SeriesParameter;

// The cast is unchecked: a caller must know from the option's definition that the value points to
// a T. An option that was not given or holds zero yields null, so callers can test the result
// alone.
template <typename T>
T* ObjectOption(int k) {
  return interp::OptionGiven(k) && interp::CurrentOptions()[k].value != 0
             ? reinterpret_cast<T*>(interp::CurrentOptions()[k].value)
             : nullptr;
}

// The type id is tested before the cast, so an option holding something other than a series counts
// as not given.
language::SERIES* SeriesOption(int k) {
  return interp::OptionGiven(k) && IsSeriesType(interp::CurrentOptions()[k].type_id) ? ObjectOption<language::SERIES>(k)
                                                                                      : nullptr;
}

// The values of a series at the entries of the sample's range, by entry (0..end); the
// series is made to cover the range first (error 506 for a null series).
std::vector<double> SeriesValues(language::SERIES* series, const estimation::ESample& s) {
  language::SERIES::Reserve(series, {s.start, s.end}, "Using");
  // Indexed by absolute entry, not by offset from the start: a range of 5 to 10 gives 11 slots,
  // with 0 to 4 left missing.
  std::vector<double> out(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  for (std::int64_t t = s.start; t <= s.end; ++t) out[static_cast<std::size_t>(t)] = series->Value(t);
  return out;
}

// The outcome value a row brings to the table (missing: none).
double TableValue(int type, double y, const std::vector<double>& modes, std::int64_t t) {
  // Nonzero outcomes are folded into 1, so a two-outcome variable holding 0 and 5 still gives two
  // table rows, 0 and 1.
  if (type == kBin || (type == kConditional && modes.empty())) return y != 0 ? 1.0 : 0.0;
  // With modes, the category is the mode that was chosen. Rows of alternatives not chosen bring
  // nothing, otherwise a mode nobody chose would enter the table.
  if (type == kConditional) return y != 0 ? modes[static_cast<std::size_t>(t)] : runtime::MissingValue();
  return y;
}

// Exact comparison is enough because both sides come from the same stored values. A value absent
// from the table also gives 0, which is the code of the smallest outcome, so the result cannot
// tell the two apart.
std::int64_t CodeOf(const OutcomeValueTable& table, double v) {
  for (const OutcomeValue& row : table)
    if (row.value == v) return row.code;
  return 0;
}

// The values are indexed by absolute entry and must reach s.end. An entry without an address is
// skipped.
void WriteSeries(language::SERIES* target, const estimation::ESample& s, const std::vector<double>& values) {
  language::SERIES::BeginWrite(target, {s.start, s.end});
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (auto* cell = static_cast<double*>(language::SERIES::EntryAddress(target, t))) *cell = values[static_cast<std::size_t>(t)];
}

// Residual on the scale of the outcome, actual minus expected, unlike m.residuals, which holds
// derivatives of the log likelihood. A logit with y = 1 and z = 0 gives 0.5; a count of 3 with z =
// 0 gives 3 - 1 = 2.
double ResidualOf(int type, int distribution, double y, double z) {
  if (type == kCount) return y - std::exp(z);
  return y - ChoiceCDF(distribution, z);
}

// State handed to Tabulate through an untyped pointer. It lives in InstrDDV, so the table is still
// there after the sample has been built.
struct Tabulation {
  int type;
  language::SERIES* modes_series;
  std::vector<double> modes;
  OutcomeValueTable table;
};

// The outcome table over the entries included so far, sorted by value; the code of a row
// is its position.
void Tabulate(LimitedDepModel& m, void* context) {
  // The context must be the Tabulation passed along with this callback; nothing checks the type.
  auto& tab = *static_cast<Tabulation*>(context);
  const estimation::ESample& s = m.Sample();
  // An empty range leaves the table empty instead of sizing vectors from a negative end.
  if (s.start < 0 || s.end < s.start) return;
  if (tab.modes_series != nullptr) tab.modes = SeriesValues(tab.modes_series, s);
  OutcomeValueTable& table = tab.table;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    const double v = TableValue(tab.type, m.dependent_series->Value(t), tab.modes, t);
    // A missing value would otherwise become a category of its own.
    if (!runtime::IsValidValue(v)) continue;
    if (std::none_of(table.begin(), table.end(), [v](const OutcomeValue& r) { return r.value == v; }))
      table.push_back({v, 0, 0});
  }
  // Codes are given after sorting so that they follow the size of the outcomes, which the ordered
  // model depends on. Outcomes met as 5, 2, 9 become 2 with code 0, 5 with code 1 and 9 with code
  // 2.
  std::sort(table.begin(), table.end(), [](const OutcomeValue& a, const OutcomeValue& b) { return a.value < b.value; });
  for (std::size_t j = 0; j < table.size(); ++j) table[j].code = static_cast<std::int64_t>(j);
}

}  // namespace

void InstrDDV() {
  const LimitedDepOptions o = ReadLimitedDepOptions(kEqu, kClu, kWei);
  const int type = interp::OptionGiven(kTyp) ? static_cast<int>(interp::OptionInteger(kTyp)) : kBin;
  const int distribution = interp::OptionGiven(kDis) ? static_cast<int>(interp::OptionInteger(kDis)) : 1;
  // The conditional logit evaluator accumulates by group and stores no score rows, so there is
  // nothing to build a robust or clustered covariance from. When the robust switch itself was not
  // set, the message names CLUSTER as the cause.
  if (o.robust && type == kConditional) {
    if (!o.robust_switch) runtime::ReportError(kErrTogether, "CLUSTER", "TYPE=CONDITIONAL");
    runtime::ReportError(kErrRobustConditional);
  }
  LimitedDepModel m;
  m.distribution = distribution;
  TakeLimitedDepRegressors(m, o, "DDV", 0);
  if (type == kOrdered) {
    // The cut points are the ordered model's intercepts: a CONSTANT regressor cannot be
    // estimated beside them.
    const auto constant = std::find_if(m.pairs.begin(), m.pairs.end(),
                                       [](const estimation::Pair& p) { return language::IsConstantSeries(p.series); });
    if (constant != m.pairs.end()) {
      runtime::ReportWarning(kConstantDropped, "DDV");
      m.pairs.erase(constant);
      // The parameter layout, the cut offsets and the index products below all use m.k, so it has
      // to follow the shortened regressor list.
      m.k = static_cast<std::int64_t>(m.pairs.size());
    }
  }
  // The outcome values are tabulated before missing regressors, WEI and CLU remove entries.
  Tabulation tab{type, SeriesOption(kMod), {}, {}};
  // Tabulate runs inside this call. An outcome can therefore stay in the table with a zero count
  // when its entries are removed later.
  BuildLimitedDepSample(m, o, nullptr, true, &Tabulate, &tab);
  estimation::ESample& s = m.Sample();
  OutcomeValueTable& table = tab.table;
  std::vector<double> modes, individuals;
  if (type == kConditional) {
    if (tab.modes_series != nullptr) modes = SeriesValues(tab.modes_series, s);
    language::SERIES* indiv = SeriesOption(kInd);
    if (indiv == nullptr) runtime::ReportError(506);
    individuals = SeriesValues(indiv, s);
  }
  // Applies to every model type, a constant count variable included: with one distinct outcome
  // there is nothing to explain.
  if (table.size() == 1) {
    char name[17];
    // The precision limits the name to 16 characters, which with the terminator fills the buffer
    // exactly.
    std::snprintf(name, sizeof name, "%.16s", m.dependent_series->Name());
    runtime::ReportError(kErrNoVariation, name, table[0].value != 0 ? "NonZero" : "Zero");
  }
  const auto K = static_cast<std::int64_t>(table.size());
  m.K = K;
  const std::int64_t k = m.k;
  // Parameters beyond the first k. With k = 2 and K = 4, the ordered model adds 3 cuts for 5 in
  // total, and the multinomial adds (4 - 2) * 2 = 4 for 6, three blocks of 2, the lowest category
  // being the base without a block.
  std::int64_t extra = 0, index_count = k;
  if (type == kOrdered) extra = K - 1;
  if (type == kMultinomial) {
    extra = (K - 2) * k;
    index_count = (K - 1) * k;
  }
  AllocateLimitedDepResults(m, extra);
  estimation::RegressionResults& r = m.results;
  const std::int64_t usable = language::ESample::Count(s);
  // Tested after allocation because m.P depends on the number of categories, not just on the
  // regressors.
  if (usable < m.P) runtime::ReportError(kTooFewEntries, "DDV", static_cast<long>(usable), static_cast<long>(m.P));

  // Coding and the weighted category counts.
  std::vector<double> coded(m.dependent.size(), runtime::MissingValue());
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    // Two indexes are in play: d addresses the model's own arrays (dependent, weights), while t
    // addresses values read by entry, such as modes.
    const std::int64_t d = s.Mapped(t);
    const double y = m.dependent[static_cast<std::size_t>(d)];
    const double w = m.weights.empty() ? 1.0 : m.weights[static_cast<std::size_t>(d)];
    double c;
    if (type == kCount) {
      if (y < 0.0) runtime::ReportError(kNegativeCount, "DDV", y, static_cast<long>(t));
      // Counts enter the likelihood as they are; the code serves just to find the table row that
      // collects the weight.
      c = y;
      table[static_cast<std::size_t>(CodeOf(table, y))].count += w;
    } else if (type == kConditional) {
      c = y != 0 ? 1.0 : 0.0;
      // Only chosen rows add weight. Without modes they are counted under the value 1.
      if (c != 0) table[static_cast<std::size_t>(CodeOf(table, modes.empty() ? 1.0 : modes[static_cast<std::size_t>(t)]))].count += w;
    } else {
      const std::int64_t code = CodeOf(table, TableValue(type, y, modes, t));
      c = static_cast<double>(code);
      table[static_cast<std::size_t>(code)].count += w;
    }
    coded[static_cast<std::size_t>(d)] = c;
  }
  // Swapped in after the loop. From here on the outcomes are codes, which the ordered and
  // multinomial evaluators use directly as array indexes.
  m.dependent = std::move(coded);
  // Without modes the conditional logit has no named categories, only chosen or not, so zero tells
  // the statistics to leave out the comparison with category shares.
  const std::int64_t statistics_categories = type == kConditional && modes.empty() ? 0 : K;

  // Labels, start values and the model's functions.
  std::vector<double> defaults(static_cast<std::size_t>(m.P), 0.0);
  const char* name = "Binary Probit";
  // The row-by-row driver is the default; the multinomial and conditional models replace it below
  // because they do not fit one index and one value per row.
  m.function = &EvaluateModel;
  if (type == kBin) {
    static constexpr const char* kNames[] = {"Binary Probit", "Binary Logit", "Binary-Extreme Value"};
    name = kNames[std::clamp(distribution, 1, 3) - 1];
    m.value = &BinaryValue;
    m.derivs = &BinaryDerivs;
  } else if (type == kOrdered) {
    static constexpr const char* kNames[] = {"Ordered Probit", "Ordered Logit", "Ordered Extreme Value"};
    name = kNames[std::clamp(distribution, 1, 3) - 1];
    m.setup = &BuildCutArray;
    m.value = &OrderedValue;
    m.derivs = &OrderedDerivs;
    // K categories need K + 1 bounds, the two outer ones standing for infinity.
    m.cuts.assign(static_cast<std::size_t>(K + 1), runtime::MissingValue());
    m.score.assign(static_cast<std::size_t>(m.P), 0.0);
    for (std::int64_t j = 0; j + 1 < K; ++j) {
      // Start values must increase strictly, or a category would begin with zero probability and a
      // log of minus infinity. With K = 4 the cuts start at 0, 0.75 and 1.5.
      defaults[static_cast<std::size_t>(k + j)] = 3.0 * static_cast<double>(j) / static_cast<double>(K);
      std::snprintf(r.labels + (k + j) * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize,
                    "Cut(%d)", static_cast<int>(j + 1));
    }
  } else if (type == kMultinomial) {
    name = "Multinomial Logit";
    m.function = &EvaluateMultinomial;
    m.eta.assign(static_cast<std::size_t>(K), 0.0);
    m.score.assign(static_cast<std::size_t>(m.P), 0.0);
    // The labels of the first k parameters are repeated for the other blocks, since the same
    // regressors appear in each category's equation.
    for (std::int64_t j = 1; j + 1 < K; ++j)
      std::memcpy(r.labels + j * k * static_cast<std::int64_t>(estimation::kLabelSize), r.labels,
                  static_cast<std::size_t>(k) * estimation::kLabelSize);
  } else if (type == kConditional) {
    name = "Conditional Logit";
    m.function = &EvaluateConditionalLogit;
    // The model keeps a bare pointer into this vector, which must stay alive and keep its size
    // until the iterations end.
    m.individuals = individuals.data();
    m.indiv_first = 0;
    m.indiv_last = static_cast<std::int64_t>(individuals.size()) - 1;
    m.mean.assign(static_cast<std::size_t>(m.P), 0.0);
    // Packed lower triangle: 3 parameters take 6 elements.
    m.second.assign(static_cast<std::size_t>(m.P * (m.P + 1) / 2), 0.0);
  } else {
    name = "Poisson Regression";
    m.value = &PoissonValue;
    m.derivs = &PoissonDerivs;
  }
  StartLimitedDep(m, o, index_count, defaults);
  // The function slots, work arrays and start values must be in place by now, as the iterations
  // reach the likelihood only through m.
  IterateLimitedDep(m, o);

  // Residual targets.
  if (language::SERIES* gresids = SeriesOption(kGre)) WriteSeries(gresids, s, [&] {
      std::vector<double> v(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
      for (std::int64_t t = s.start; t <= s.end; ++t)
        if (s.Included(t)) v[static_cast<std::size_t>(t)] = m.residuals[static_cast<std::size_t>(s.Mapped(t))];
      return v;
    }());
  if (language::SERIES* target = SeriesParameter(4)) {
    // Stays missing for the ordered, multinomial and conditional models, where a single expected
    // outcome is not computed.
    std::vector<double> v(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
    if (type == kBin || type == kCount) {
      double* x = m.row.data();
      // The regressor rows are read a second time because the index z is not kept by the
      // evaluators; here it is formed with the final coefficients.
      estimation::RowBlockReader reader(m.rows.source, s.start, s.end);
      for (std::int64_t t = 0; reader.Next(t, x);) {
        double z = 0;
        for (std::int64_t i = 0; i < k; ++i) z += x[i] * r.coefficients[i];
        v[static_cast<std::size_t>(t)] = ResidualOf(type, distribution, m.dependent[static_cast<std::size_t>(s.Mapped(t))], z);
      }
    }
    WriteSeries(target, s, v);
  }

  // The report.
  estimation::REGOUT report(o.print);
  report.Header(r, interp::OptionGiven(kTit) ? interp::OptionText(kTit) : nullptr, name, "Newton-Raphson");
  report.Convergence(m.optimizer);
  report.StdErrorNote(r);
  if (type == kConditional) {
    report.Statistics(r, nullptr, nullptr, estimation::kStatDependent);
    report.AddDateRange(s.start, s.end);
    // The unit of observation is the group, not the row: 100 choosers with 4 alternatives each and
    // k = 3 give 100 observations and 97 degrees of freedom. The counts are those of the latest
    // likelihood evaluation, which resets them on entry.
    report.AddCount("Usable Observations", m.groups_used);
    report.AddCount("Degrees of Freedom", m.groups_used - k);
    if (m.groups_seen != m.groups_used) report.AddCount("Skipped/Missing", m.groups_seen - m.groups_used);
    // Stored before the statistics and the table below, which take their counts from the results.
    r.Observations() = m.groups_used;
    r.DegreesOfFreedom() = m.groups_used - k;
    r.sum_weights = m.groups_weight;
  } else {
    report.Statistics(r, nullptr, nullptr, estimation::kStatDependent | estimation::kStatObservations);
    double weights = 0;
    for (std::int64_t t = s.start; t <= s.end; ++t)
      if (s.Included(t)) weights += m.weights.empty() ? 1.0 : m.weights[static_cast<std::size_t>(s.Mapped(t))];
    r.sum_weights = weights;
  }
  if (type == kCount) PoissonStatistics(report, r, m);
  else ChoiceStatistics(report, r, table, statistics_categories, type == kOrdered || type == kConditional);
  estimation::REGTABLEOUTPUT table_out;
  table_out.covariance = r.covariance;
  table_out.dependent = r.dependent;
  table_out.degrees_of_freedom = r.DegreesOfFreedom();
  table_out.mode = 2;
  table_out.observations_suppressed = r.observations_suppressed;
  std::vector<std::int64_t> positions(static_cast<std::size_t>(m.P));
  // Identity map: parameters are shown in the order in which they were estimated.
  for (std::int64_t i = 0; i < m.P; ++i) positions[static_cast<std::size_t>(i)] = i;
  // The multinomial model prints one table per non-base category, by moving the pointers k
  // parameters at a time; other models print one table of P rows.
  const std::int64_t blocks = type == kMultinomial ? K - 1 : 1;
  const std::int64_t per_block = type == kMultinomial ? k : m.P;
  for (std::int64_t j = 0; j < blocks; ++j) {
    table_out.coefficients = r.coefficients + j * per_block;
    table_out.standard_errors = r.standard_errors + j * per_block;
    table_out.labels = r.labels + j * per_block * static_cast<std::int64_t>(estimation::kLabelSize);
    table_out.position_map = positions.data() + j * per_block;
    table_out.count = per_block;
    report.CoefficientTable(table_out);
  }
  report.Output();
  estimation::PublishRegressionTable(r, o.vcv, kPublishFlags, m.P);
  PublishLimitedDepIterations(m.optimizer);
  language::SetReservedScalar("%FUNCVAL", r.log_likelihood);
  language::SetReservedScalar("%LOGL", r.log_likelihood);
  if (type == kMultinomial)
    if (auto* coe = ObjectOption<language::MATRIX>(kCoe)) {
      // Coefficients lie category by category, k in a row, so one straight copy of (K - 1) * k
      // values fills the matrix.
      auto* data = static_cast<double*>(language::MATRIX::Dimension(coe, k, K - 1));
      std::copy_n(r.coefficients, (K - 1) * k, data);
    }
  if (type == kOrdered)
    if (auto* cut = ObjectOption<language::MATRIX>(kCut)) {
      // The cuts follow the k slopes in the coefficient vector, hence the offset.
      auto* data = static_cast<double*>(language::MATRIX::Dimension(cut, K - 1, 1));
      std::copy_n(r.coefficients + k, K - 1, data);
    }
}

// Finds the instruction by its key, so the handler does not depend on the row's position. Rows are
// numbered from 1 while the table is indexed from 0.
void InstallDdvHandler() {
  const auto table = interp::InstructionTable();
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == "DDV") interp::RegisterInstructionHandler(n, &InstrDDV);
}

}  // namespace quob::regression
