// PREGRESS: panel regressions by fixed effects, random effects (GLS on estimated or given
// variance components), first differences, between and pooled least squares, optionally
// with instruments, and the Hausman test of random against fixed effects.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "estimation/panel/cross_individual_sur.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/instrument_list.h"
#include "estimation/optimise/optimizer.h"
#include "estimation/panel/panel_regression.h"
#include "estimation/panel/random_effects_variances.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_labels.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/stored_series.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/option_formula.h"
#include "instructions/regression/panel/panel_covariance.h"
#include "instructions/regression/panel/panel_instructions.h"
#include "instructions/regression/panel/panel_setup.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/series/series_access.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/equation.h"
#include "language/frml.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "numerics/cholesky.h"
#include "numerics/distributions.h"
#include "numerics/multivariate_densities.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::PanelFit;
using estimation::PanelLeastSquares;
using estimation::PanelStats;
using estimation::Pair;
using estimation::RegressionResults;

// The order must match the instruction's option positions, because the enumerators are passed as
// indexes to the option accessors. A new option in the middle would shift all those after it.
enum PregressOption : int {
  kEnt, kEqu, kLas, kPri, kVcv, kSmp, kDef, kFrm, kBlo, kOrg, kGro, kEff, kMet, kIns, kVra, kVin, kVti, kVco, kCor,
  kUnr, kDfc, kTit, kInd, kTim, kIte, kCvc, kRob, kLag, kLwi, kLwf, kHau, kAbs, kClu, kBy
};
// Numbering starts at 1 because 0 is what the option reads as when no choice is made; InstrPRE
// then substitutes kFixed, and kIndividual for the effects.
enum Method : int { kFixed = 1, kRandom, kFirstDifference, kSur, kBetween, kPooled };
enum Effects : int { kIndividual = 1, kTime = 2, kBoth = 3 };
constexpr int kNoSeries = 506, kNoInstruments = 1408, kFewInstruments = 1409, kNoGrouping = 210,
              kBadComponent = 1505;
constexpr double kHalfLog2Pi = 0.9189385332046728;
constexpr std::int32_t kKindPanel = 127;
constexpr int kPublishPanel = 0x6F;
constexpr int kTooFewEntries = 4470;

// The variance components given by the user, or nothing after a warning (or none given).
std::optional<estimation::VarianceComponents> UserComponents(int effects) {
  if (!interp::OptionWritten(kVra)) return std::nullopt;
  const double vr = interp::OptionRealValue(kVra);
  const double vi = interp::OptionWritten(kVin) ? interp::OptionRealValue(kVin) : 0.0;
  const double vt = interp::OptionWritten(kVti) ? interp::OptionRealValue(kVti) : 0.0;
  // Written as a negated comparison so that a NaN is rejected as well. The caller treats an empty
  // result as no user input and estimates the components instead.
  if (!(vr > 0.0)) {
    runtime::ReportWarning(kBadComponent, "VRANDOM", vr, ">0");
    return std::nullopt;
  }
  if (effects == kTime && !(vt >= 0.0)) {
    runtime::ReportWarning(kBadComponent, "VTIME", vt, ">=0");
    return std::nullopt;
  }
  if (effects != kTime && !(vi >= 0.0)) {
    runtime::ReportWarning(kBadComponent, "VINDIV", vi, ">=0");
    return std::nullopt;
  }
  // A component that the chosen effects do not use is forced to zero, whatever the user wrote:
  // VINDIV is dropped for time effects and VTIME for individual effects.
  return estimation::VarianceComponents{vr, effects == kTime ? 0.0 : vi, effects == kIndividual ? 0.0 : vt};
}

// The entry-indexed values of a pair over 0..last, read in place from the series' storage
// where SERIES::Value would give the same values.
std::vector<double> PairColumn(const Pair& p, std::int64_t last) {
  // Element 0 and entries without a value stay missing, so the column can be indexed directly by
  // entry number. A pair's value at entry e is the series at e - lag.
  std::vector<double> v(static_cast<std::size_t>(last + 1), runtime::MissingValue());
  estimation::StoredSeries stored;
  if (estimation::StoredSeries::Of(p.series, &stored))
    for (std::int64_t e = 1; e <= last; ++e) v[static_cast<std::size_t>(e)] = stored.At(e - p.lag);
  else
    for (std::int64_t e = 1; e <= last; ++e) v[static_cast<std::size_t>(e)] = estimation::PairValue(p, e);
  return v;
}

// The value groups of an option formula over the sample (missing values excluded).
struct ValueGrouping {
  // The groups are built from values, and the search and the PanelStats record hold pointers into
  // this object. It must stay alive and unchanged for as long as the statistics are used.
  std::vector<double> values;
  std::vector<estimation::ValueGroup> groups;
  std::optional<estimation::GROUPSEARCH> search;
};


// Random individual effects: used receives x - theta_i mean_i(x) for each regressor and the
// result holds u - theta_i mean_i(u) for u = y - X b, theta_i = 1 - sqrt(s2 / (T_i s2_mu + s2)).
std::vector<double> QuasiDemeaned(std::vector<std::vector<double>>& used, const std::vector<const double*>& columns,
                                  const std::vector<double>& y, const std::vector<double>& b, PanelStats& stats,
                                  const language::ESample& s, const estimation::VarianceComponents& v) {
  const auto k = static_cast<std::int64_t>(used.size());
  const auto groups = static_cast<std::size_t>(stats.n);
  // Each individual has one row of k + 1 sums: the regressors first, then the residual in column
  // k. The first pass fills the sums and counts, and the second can then subtract the means.
  const auto width = static_cast<std::size_t>(k + 1);
  std::vector<double> u(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  std::vector<long double> sums(groups * width, 0.0L);
  std::vector<double> count(groups, 0.0);
  auto x = [&](std::int64_t j, std::int64_t e) {
    const double* col = columns[static_cast<std::size_t>(j)];
    // A null column is the constant, read as 1. After the transformation it becomes 1 - theta, not
    // zero, so it stays in the regression.
    return col == nullptr ? 1.0 : col[e];
  };
  for (std::int64_t e = s.start; e <= s.end; ++e) {
    const std::int64_t i = s.Included(e) ? stats.IndividualOf(e) : -1;
    if (i < 0) continue;
    long double ue = y[static_cast<std::size_t>(e)];
    for (std::int64_t j = 0; j < k; ++j) ue -= static_cast<long double>(b[static_cast<std::size_t>(j)]) * x(j, e);
    u[static_cast<std::size_t>(e)] = static_cast<double>(ue);
    long double* g = sums.data() + static_cast<std::size_t>(i) * width;
    for (std::int64_t j = 0; j < k; ++j) g[j] += x(j, e);
    g[k] += ue;
    count[static_cast<std::size_t>(i)] += 1.0;
  }
  for (std::int64_t e = s.start; e <= s.end; ++e) {
    const std::int64_t i = s.Included(e) ? stats.IndividualOf(e) : -1;
    if (i < 0) continue;
    const double c = count[static_cast<std::size_t>(i)];
    // With sigma2 = 1, indiv = 0.75 and 4 entries, theta = 1 - sqrt(1 / (3 + 1)) = 0.5, so half
    // the individual mean is removed. With indiv = 0 theta is 0 and the data are unchanged. Theta
    // differs between individuals when their counts differ. The count is at least 1 here, since
    // the same entries were counted in the first pass.
    const double theta = 1.0 - std::sqrt(v.sigma2 / (c * v.indiv + v.sigma2));
    const long double* g = sums.data() + static_cast<std::size_t>(i) * width;
    for (std::int64_t j = 0; j < k; ++j)
      used[static_cast<std::size_t>(j)][static_cast<std::size_t>(e)] = x(j, e) - theta * static_cast<double>(g[j] / c);
    u[static_cast<std::size_t>(e)] -= theta * static_cast<double>(g[k] / c);
  }
  return u;
}

}  // namespace

// Runs in a fixed sequence: regressors and instruments, sample, groupings, column data, estimation
// by method, residuals, results record, robust covariance, report, stored output. The sample must
// be final before the columns and cross products are formed, because those steps and the residual
// loops all rely on the same included entries.
void InstrPRE() {
  auto* equation = static_cast<language::EQUATION*>(interp::OptionPointer(kEqu));
  language::SERIES* dependent = transform::SeriesParameter(1);
  std::vector<Pair> pairs;
  if (equation != nullptr) {
    pairs = estimation::CopyRegressorList(equation, false);
    // A dependent variable written on the instruction takes precedence over the one kept in the
    // equation.
    if (dependent == nullptr) dependent = equation->dependent;
  } else {
    pairs = interp::ReadRegressorCard(interp::OptionCount(kEnt));
  }
  if (dependent == nullptr) runtime::ReportError(kNoSeries);
  const int method = transform::OptionInteger(kMet) == 0 ? kFixed : static_cast<int>(transform::OptionInteger(kMet));
  const int effects = transform::OptionInteger(kEff) == 0 ? kIndividual : static_cast<int>(transform::OptionInteger(kEff));
  const bool iv = interp::OptionOn(kIns);
  if (iv && estimation::InstrumentList().empty()) runtime::ReportError(kNoInstruments);
  const auto k = static_cast<std::int64_t>(pairs.size());

  // Columns: the regressors, the dependent variable, the instruments not among them.
  std::vector<Pair> columns_pairs = pairs;
  // The dependent variable sits at index k, directly after the regressors, and later code relies
  // on that position. With k = 3 it is column 3 and the first additional instrument is column 4.
  columns_pairs.push_back({dependent, 0});
  std::vector<std::int64_t> z;
  if (iv) {
    for (const Pair& p : estimation::InstrumentList()) {
      std::int64_t at = -1;
      // An instrument that is also a regressor reuses that regressor's column, so z holds a mix of
      // indexes below k and above k. No column is stored twice on account of this overlap.
      for (std::int64_t j = 0; j < k; ++j)
        if (estimation::SamePair(pairs[static_cast<std::size_t>(j)], p)) at = j;
      if (at < 0) {
        at = static_cast<std::int64_t>(columns_pairs.size());
        columns_pairs.push_back(p);
      }
      z.push_back(at);
    }
    // The test compares the number of instruments with the number of regressors; instruments that
    // are themselves regressors count.
    if (static_cast<std::int64_t>(z.size()) < k)
      runtime::ReportError(kFewInstruments, static_cast<long>(k), static_cast<long>(z.size()), static_cast<int>(k));
  }
  const auto m = static_cast<std::int64_t>(columns_pairs.size());

  RegressionResults r;
  RegressionResults::Init(r);
  r.regressor_count = k;
  RegressionResults::Allocate(r, 0);
  std::copy(pairs.begin(), pairs.end(), r.Pairs());
  r.dependent = dependent;

  // Sample.
  estimation::ESample& s = r.sample;
  s.start = EntryParameter(2);
  s.end = EntryParameter(3);
  s.pending = true;
  const OptionFormula smpl(kSmp);
  language::ESample::FitToSeries(s, dependent, method == kFirstDifference ? 1 : 0);
  estimation::ESample::IncludeSeries(s, columns_pairs);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  estimation::ESample::MarkMissing(s, columns_pairs);
  // A difference at entry e needs both e and e - 1. With lag 2 that means the series at e - 2 and
  // e - 3, so the sample also drops entries where the value at lag + 1 is missing. The constant
  // has no such requirement.
  if (method == kFirstDifference)
    for (const Pair& p : columns_pairs)
      if (!language::IsConstantSeries(p.series)) language::ESample::DropMissing(s, p.series, p.lag + 1);
  language::ESample::Normalize(s);
  language::ESample::Check(s);

  // Groupings.
  const transform::CompiledFormula group = transform::OptionFormula(kGro), by = transform::OptionFormula(kBy);
  if (group.Given() && method == kSur) runtime::ReportError(kNoGrouping, "PREGRESS(METHOD=SUR)", "BLOCK or panel CALENDAR");
  // GROUP alone identifies individuals but says nothing about periods, so time or two-way effects
  // also need BY.
  if (group.Given() && !by.Given() && effects != kIndividual)
    runtime::ReportError(kNoGrouping, "PREGRESS(EFFECTS)", "a period grouping: BY, BLOCK or panel CALENDAR");
  ValueGrouping periods;
  if (group.Given() && by.Given()) {
    FormulaEntryValues(s, by, periods.values);
    // Exclude works on the mask, so one is allocated first if the sample has none. Entries with a
    // missing BY value, and below those with a missing cluster value, leave before the grouping is
    // set up, so that the groups are formed from the reduced sample.
    if (s.mask == nullptr) language::ESample::AllocateMask(s);
    for (std::int64_t e = s.start; e <= s.end; ++e)
      if (!runtime::IsValidValue(periods.values[static_cast<std::size_t>(e)])) s.Exclude(e);
  }
  const transform::CompiledFormula cluster = transform::OptionFormula(kClu);
  PanelRobustRequest robust;
  if (method != kSur) robust = ReadPanelRobust(s, cluster, {kRob, kLag, kLwi, kLwf});
  if (!robust.clusters.empty()) {
    if (s.mask == nullptr) language::ESample::AllocateMask(s);
    for (std::int64_t e = s.start; e <= s.end; ++e)
      if (!runtime::IsValidValue(robust.clusters[static_cast<std::size_t>(e)])) s.Exclude(e);
  }
  PanelSetup setup;
  SetUpPanelGrouping("PREGRESS", s, group, {kBlo, kOrg}, setup);
  PanelStats& stats = setup.stats;
  if (group.Given() && by.Given()) {
    estimation::ESample es;
    static_cast<language::ESample&>(es) = s;
    periods.groups = estimation::GroupByValue(periods.values.data(), es);
    periods.search.emplace(&periods.groups);
    // Replaces the period side of the grouping with the BY values: the record points at them, t
    // becomes the number of distinct values, and the three period functions are switched to match.
    // These have to change together, or period indexes would disagree with t.
    stats.record.second = {periods.values.data(), &periods.groups, &*periods.search, -1};
    stats.t = static_cast<std::int64_t>(periods.groups.size());
    stats.period = {estimation::SecondValueGroupOf, estimation::SecondValueGroupFirst, estimation::SecondValueGroupNext};
  }
  // First differences never reach back into the previous individual: such entries leave.
  if (method == kFirstDifference) {
    std::vector<double> previous;  // GROUP values from the entry before the start on
    if (setup.by_group) {
      language::ESample wide;
      // The range is widened by one entry because setup.group_values is missing outside the
      // sample. Without the entry before the start, the first sample entry would always look like
      // the start of a new individual and be lost.
      wide.start = std::max<std::int64_t>(1, s.start - 1);
      wide.end = s.end;
      FormulaEntryValues(wide, group, previous);
    }
    auto same_individual = [&](std::int64_t e) {
      if (!setup.by_group) return stats.IndividualOf(e - 1) == stats.IndividualOf(e);
      const double a = previous[static_cast<std::size_t>(e - 1)], b = previous[static_cast<std::size_t>(e)];
      // A missing GROUP value never matches, so an entry whose predecessor has no group is treated
      // as the first of its individual.
      return runtime::IsValidValue(a) && a == b;
    };
    if (s.mask == nullptr) language::ESample::AllocateMask(s);
    for (std::int64_t e = s.start; e <= s.end; ++e)
      if (s.Included(e) && (e - 1 < 1 || !same_individual(e))) s.Exclude(e);
  }
  // The exclusions made since the first check may have emptied the sample, so it is checked again.
  language::ESample::Check(s);

  // Column data, entry-indexed; the constant is a null column.
  std::vector<std::vector<double>> data(static_cast<std::size_t>(m));
  // The pointers refer to buffers inside data, which is sized once and not resized, so they stay
  // valid to the end of the function.
  std::vector<const double*> columns(static_cast<std::size_t>(m), nullptr);
  for (std::int64_t j = 0; j < m; ++j) {
    const Pair& p = columns_pairs[static_cast<std::size_t>(j)];
    if (language::IsConstantSeries(p.series)) continue;
    data[static_cast<std::size_t>(j)] = PairColumn(p, s.end);
    columns[static_cast<std::size_t>(j)] = data[static_cast<std::size_t>(j)].data();
  }
  const std::vector<double>& y = data[static_cast<std::size_t>(k)];
  estimation::PanelMeans(y.data(), stats, s);
  std::int64_t observations = 0;
  for (std::int64_t e = s.start; e <= s.end; ++e) observations += s.Included(e) ? 1 : 0;

  // The effects filter over all columns.
  stats.columns = columns;
  stats.InitFilter(m, effects, nullptr, 0);
  const std::vector<double> raw = estimation::RawCrossProducts(columns, s);
  const double na = runtime::MissingValue();
  // Each call resets the filter and runs it over the sample, replacing the accumulator, effect
  // estimates and diffuse step count in stats. Whatever is read from stats afterwards belongs to
  // the latest run.
  auto run_filter = [&](double s2, double mu, double la) {
    stats.ResetFilter(s2, mu, la);
    stats.RunFilter(s);
    return PanelLeastSquares(stats.accumulator.data(), m, k, z, raw.data());
  };

  // One entry-indexed column per regressor, in the form the estimator used it: less its effects,
  // differenced, or quasi-demeaned. It stays missing outside the sample and is left empty when no
  // robust covariance was requested.
  std::vector<std::vector<double>> used;  // the regressors the robust covariance reads
  if (robust.on) used.assign(static_cast<std::size_t>(k), std::vector<double>(static_cast<std::size_t>(s.end + 1), na));
  double hausman_stat = 0, hausman_df = 0;
  PanelFit fit, fixed;
  estimation::CrossSurResult sur;
  std::int64_t diffuse = 0;
  const char* description = "";
  const char* vmethod = "";
  std::optional<estimation::VarianceComponents> components;
  std::vector<double> residuals(static_cast<std::size_t>(s.end + 1), na);
  bool use_effects = false;  // residuals from the filter's effect estimates
  if (method == kFixed || method == kRandom) {
    // Missing values in place of the two effect variances select the fixed effects fit. Random
    // effects need it too, as input to the variance estimation and as the comparison fit in the
    // Hausman test.
    fixed = run_filter(1.0, na, na);
    diffuse = stats.diffuse_steps;
  }
  if (method == kFixed) {
    // The effects are free parameters too: one period per individual leaves none for the rest.
    if (observations < k + diffuse)
      runtime::ReportError(kTooFewEntries, "PREGRESS", static_cast<long>(observations), static_cast<long>(k + diffuse));
    fit = fixed;
    description = iv ? "Fixed Effects-IV" : "Fixed Effects";
    use_effects = true;
  } else if (method == kRandom) {
    description = iv ? "Random Effects-IV" : "Random Effects";
    components = UserComponents(effects);
    const int vcomp = transform::OptionInteger(kVco) == 0 ? estimation::kVcompWK : static_cast<int>(transform::OptionInteger(kVco));
    const bool user = components.has_value();
    if (user) {
      vmethod = "User Input";
    } else {
      estimation::RandomEffectsInput in;
      in.stats = &stats;
      in.sample = &s;
      in.columns = columns;
      in.k = k;
      in.instruments = z;
      in.reference = raw.data();
      in.effects = effects;
      in.method = vcomp;
      in.correct = transform::OptionInteger(kCor) == 0 ? estimation::kCorrectFull : static_cast<int>(transform::OptionInteger(kCor));
      in.fixed = &fixed;
      in.diffuse_steps = diffuse;
      in.observations = observations;
      components = estimation::RandomEffectsVariances(in);
      vmethod = estimation::VarianceMethodName(vcomp);
    }
    const estimation::VarianceComponents& v = *components;
    // This run must come after the variance estimation and after fixed was saved: it overwrites
    // the filter state, and the likelihood, residuals and stored effects below use the random
    // effects values left in stats.
    fit = run_filter(v.sigma2, v.indiv, v.time);
    diffuse = stats.diffuse_steps;
    use_effects = true;
    // The residual sum of squares is already standardized by the variances, so it enters as rss /
    // 2 without dividing by sigma2. The variances themselves enter through the filter's sum of
    // logs.
    r.log_likelihood = -fit.rss / 2.0 - (static_cast<double>(observations) * kHalfLog2Pi + stats.log_variance_sum / 2.0);
    language::SetReservedScalar("%VRANDOM", v.sigma2);
    language::SetReservedScalar("%VINDIV", v.indiv);
    language::SetReservedScalar("%VTIME", v.time);
    // The Hausman test.
    const bool hausman = user || vcomp == estimation::kVcompWH || vcomp == estimation::kVcompWOO ? interp::OptionOn(kHau) : true;
    if (hausman) {
      const estimation::HausmanResult h = estimation::HausmanTest(fixed, fit, v.sigma2);
      hausman_stat = h.statistic;
      hausman_df = static_cast<double>(h.degrees_of_freedom);
    }
  } else if (method == kSur) {
    description = "Cross Individual SUR";
    const double criterion = interp::OptionWritten(kCvc) ? interp::OptionRealValue(kCvc)
                                                          : estimation::GlobalOptimizerSettings().criterion;
    // Only the regressors and the dependent variable, columns 0 to k, go into the system;
    // additional instrument columns are left out.
    const std::vector<const double*> model(columns.begin(), columns.begin() + k + 1);
    sur = estimation::CrossIndividualSUR(model, k, stats.block_size, s, interp::OptionCount(kIte), criterion);
    fit.b = sur.b;
    fit.inverse = sur.inverse;
    fit.rank = sur.rank;
    residuals = sur.residuals;
    // The density function receives a writable copy, because sur.sigma is needed unchanged later
    // for %SIGMA and %LOGDET.
    std::vector<double> sigma = sur.sigma;
    r.log_likelihood = numerics::LogConcDensity(sigma.data(), sur.equations, static_cast<double>(sur.rows));
  } else if (method == kFirstDifference) {
    description = iv ? "First Difference-IV" : "First Difference";
    std::vector<std::vector<double>> diff(static_cast<std::size_t>(m));
    std::vector<const double*> dcols(static_cast<std::size_t>(m), nullptr);
    std::vector<double> zero(static_cast<std::size_t>(s.end + 1), 0.0);
    for (std::int64_t j = 0; j < m; ++j) {
      if (columns[static_cast<std::size_t>(j)] == nullptr) {
        // The difference of a constant is zero in every entry, so a shared column of zeros stands
        // in for it. This also spares the code below from testing for null columns.
        dcols[static_cast<std::size_t>(j)] = zero.data();
        continue;
      }
      const Pair& p = columns_pairs[static_cast<std::size_t>(j)];
      std::vector<double>& dv = diff[static_cast<std::size_t>(j)];
      dv.assign(static_cast<std::size_t>(s.end + 1), na);
      // Starts at 2 or later so that e - 1 is a real entry. Instruments are differenced like the
      // other columns, since the loop covers all m of them.
      for (std::int64_t e = std::max<std::int64_t>(s.start, 2); e <= s.end; ++e)
        if (s.Included(e)) dv[static_cast<std::size_t>(e)] = estimation::PairValue(p, e) - estimation::PairValue(p, e - 1);
      dcols[static_cast<std::size_t>(j)] = dv.data();
    }
    for (std::int64_t j = 0; j < k && robust.on; ++j)
      used[static_cast<std::size_t>(j)].assign(dcols[static_cast<std::size_t>(j)], dcols[static_cast<std::size_t>(j)] + s.end + 1);
    const std::vector<double> cross = estimation::RawCrossProducts(dcols, s);
    fit = PanelLeastSquares(cross.data(), m, k, z);
    for (std::int64_t e = s.start; e <= s.end; ++e) {
      if (!s.Included(e)) continue;
      long double u = dcols[static_cast<std::size_t>(k)][e];
      for (std::int64_t j = 0; j < k; ++j) u -= static_cast<long double>(fit.b[static_cast<std::size_t>(j)]) * dcols[static_cast<std::size_t>(j)][e];
      residuals[static_cast<std::size_t>(e)] = static_cast<double>(u);
    }
  } else {
    const bool between = method == kBetween;
    description = between ? (iv ? "Between-IV" : "Between") : (iv ? "Pooled Sample-IV" : "Pooled Sample");
    const int flags = (effects == kTime ? estimation::kGroupPeriods : estimation::kGroupIndividuals) | estimation::kGroupByCount;
    const std::vector<double> cross =
        between ? estimation::GroupSumCrossProducts(stats, columns, s, flags) : raw;
    fit = PanelLeastSquares(cross.data(), m, k, z);
  }
  if (method == kBetween || method == kPooled || use_effects) {
    const std::int64_t mm = stats.effect_count;
    for (std::int64_t e = s.start; e <= s.end; ++e) {
      if (!s.Included(e)) continue;
      const std::int64_t i = stats.IndividualOf(e), t = stats.PeriodOf(e);
      auto effect = [&](std::int64_t j) {
        if (!use_effects) return 0.0;
        // The estimates are stored by column, with mm effects for each, so row j holds the effects
        // of column j and row k those of the dependent variable. For two-way effects the first
        // stats.n values are individuals and the periods follow.
        const double* est = stats.estimates.data() + j * mm;
        if (effects == kIndividual) return est[i];
        if (effects == kTime) return t >= 0 ? est[t] : 0.0;
        return est[i] + (t >= 0 ? est[stats.n + t] : 0.0);
      };
      // The residual is (y - effect of y) - sum of b * (x - effect of x). If y = 10 with effect 4,
      // x = 3 with effect 1, and b = 2, then u = 6 - 2 * 2 = 2. Between and pooled estimates have
      // effects of zero here and use the plain data. Long double accumulation limits rounding
      // loss.
      long double u = y[static_cast<std::size_t>(e)] - effect(k);
      for (std::int64_t j = 0; j < k; ++j) {
        const double* col = columns[static_cast<std::size_t>(j)];
        const double xj = (col == nullptr ? 1.0 : col[e]) - effect(j);
        u -= static_cast<long double>(fit.b[static_cast<std::size_t>(j)]) * xj;
        if (robust.on) used[static_cast<std::size_t>(j)][static_cast<std::size_t>(e)] = xj;
      }
      residuals[static_cast<std::size_t>(e)] = static_cast<double>(u);
    }
  }
  std::int64_t groups_with_data = method == kSur ? sur.equations : stats.individuals_with_data;
  if (method == kBetween) {
    // Each entry's residual becomes its group's mean residual.
    const bool by_period = effects == kTime;
    const std::int64_t g = by_period ? stats.t : stats.n;
    std::vector<long double> sum(static_cast<std::size_t>(g), 0.0L), count(static_cast<std::size_t>(g), 0.0L);
    auto group_of = [&](std::int64_t e) { return by_period ? stats.PeriodOf(e) : stats.IndividualOf(e); };
    for (std::int64_t e = s.start; e <= s.end; ++e)
      if (s.Included(e) && group_of(e) >= 0) {
        sum[static_cast<std::size_t>(group_of(e))] += residuals[static_cast<std::size_t>(e)];
        count[static_cast<std::size_t>(group_of(e))] += 1;
      }
    // The groups are recounted, since they may be periods here while the initial value counts
    // individuals.
    groups_with_data = 0;
    for (long double c : count) groups_with_data += c > 0 ? 1 : 0;
    for (std::int64_t e = s.start; e <= s.end; ++e)
      if (s.Included(e) && group_of(e) >= 0)
        residuals[static_cast<std::size_t>(e)] =
            static_cast<double>(sum[static_cast<std::size_t>(group_of(e))] / count[static_cast<std::size_t>(group_of(e))]);
  }

  // The results record.
  std::copy(fit.b.begin(), fit.b.end(), r.coefficients);
  std::copy(fit.inverse.begin(), fit.inverse.end(), r.covariance);
  r.Rank() = fit.rank;
  r.state = kKindPanel;
  r.covariance_switch = 1;
  // The random effects and SUR inverses already contain the error variances, so they are marked
  // differently from the inverses that still have to be scaled by the residual variance.
  const bool unscaled = method == kRandom || method == kSur;
  r.covariance_mode = unscaled ? 2 : 1;
  r.variance_mode = unscaled ? 2 : 0;
  const std::int64_t dfc = interp::OptionCount(kDfc);
  r.AdjustmentA() = dfc;
  // Between estimation has only as many independent observations as groups. With 50 entries, 10
  // groups and k = rank = 3 the value is 50 - 10 + 3 - 3 = 40, and 50 - 3 - 40 = 7 is the groups
  // less the rank. Elsewhere it adds the effects absorbed by the filter and takes off redundant
  // regressors.
  r.AdjustmentB() = method == kBetween ? observations - groups_with_data + fit.rank - k : fit.rank + diffuse - k;
  // For SUR the distinct elements of sigma are added: 3 equations and rank 2 give 2 + 6 = 8.
  // Otherwise one variance is added, except with user components, which are recognized by the
  // first letter of vmethod. Changing the text "User Input", or a method name starting with U,
  // would alter this count.
  r.FreeParameters() = method == kSur ? fit.rank + sur.equations * (sur.equations + 1) / 2
                                      : fit.rank + diffuse + (method == kRandom && vmethod[0] == 'U' ? 0 : 1);
  if (method != kRandom && method != kSur) r.log_likelihood = na;
  r.least_squares = !unscaled && !iv;
  if (iv && method != kSur) {
    // The GLS data of random effects are standardized already; the other methods' J is
    // divided by the residual variance.
    r.j_mode = fit.j_df == 0 ? 0 : method == kRandom ? -1 : -2;
    r.j_stat = fit.j;
    r.j_df = static_cast<double>(fit.j_df);
  }
  // The record takes a writable pointer while y is const, so it is given a copy.
  std::vector<double> yv = y;
  r.residuals = residuals.data();
  r.dependent_values = yv.data();
  if (k > 0) estimation::FormatRegressorLabels(r.Pairs(), k, r.labels);
  RegressionResults::TakeSampleArrays(r, s.end);
  RegressionResults::CountObservations(r);
  {
    long double rss = 0;
    // Summed from the stored residuals, not taken from the fit, so it agrees with what is
    // reported. After between estimation a group of 4 entries with mean residual 0.5 contributes 4
    // * 0.25 = 1.
    for (std::int64_t e = s.start; e <= s.end; ++e)
      if (s.Included(e)) rss += static_cast<long double>(residuals[static_cast<std::size_t>(e)]) * residuals[static_cast<std::size_t>(e)];
    r.rss = static_cast<double>(rss);
    r.seesq = r.DegreesOfFreedom() != 0 ? r.rss / static_cast<double>(r.DegreesOfFreedom()) : 0.0;
  }

  if (robust.on) {
    // Only random effects residuals and regressors are set against an inverse containing sigma2. A
    // sigma2 of 2 gives a scale factor of 1 / 4; every other method that gets here uses 1.
    const double s2 = method == kRandom ? components->sigma2 : 1.0;
    if (method == kRandom && effects == kIndividual) {
      // The GLS sandwich takes X'Omega^-1 u once: the regressors and the residuals both
      // quasi-demeaned by each individual's theta (the filtered values carry Omega^-1 whole).
      std::vector<double> quasi = QuasiDemeaned(used, columns, y, fit.b, stats, s, *components);
      // The quasi-demeaned residuals serve the covariance only. The pointer is put back because
      // the report and the stored equation read r.residuals later, after quasi has gone out of
      // scope.
      double* filtered = r.residuals;
      r.residuals = quasi.data();
      ApplyPanelRobust(r, robust, used, 1.0 / (s2 * s2));
      r.residuals = filtered;
    } else {
      ApplyPanelRobust(r, robust, used, 1.0 / (s2 * s2));
    }
  }
  estimation::REGOUT report(interp::OptionOn(kPri));
  report.Header(r, interp::OptionString(kTit), description, vmethod);
  report.StdErrorNote(r);
  int bits = method == kBetween || method == kSur ? 0x103 : 0x10F;
  if (iv && method != kSur) bits = (bits & ~0x100) | 0x40;
  report.Statistics(r, r.residuals, r.dependent_values, bits);
  language::SetReservedScalar("%NGROUP", static_cast<std::int64_t>(groups_with_data));
  if (method == kSur) {
    language::SetReservedArray("%SIGMA", sur.equations, sur.equations, sur.sigma.data());
    // The factorization works in place, so it gets a copy of sigma. %LOGDET is missing unless
    // every equation yields a pivot, that is, unless sigma has full rank.
    std::vector<double> factor = sur.sigma;
    double log_det = 0;
    const bool full = numerics::CholeskyFactor(factor.data(), sur.equations, numerics::kCholeskyFactorOnly, &log_det) == sur.equations;
    language::SetReservedScalar("%LOGDET", full ? log_det : na);
  }
  if (method == kRandom) {
    const estimation::VarianceComponents& v = *components;
    report.AddStatisticFormat("S.D. (eta_it)", std::sqrt(v.sigma2), nullptr);
    if (effects != kTime) report.AddStatisticFormat("S.D. (mu_i)", std::sqrt(v.indiv), nullptr);
    if (effects != kIndividual) report.AddStatisticFormat("S.D. (lambda_t)", std::sqrt(v.time), nullptr);
    // The degrees of freedom are still 0 when the test was not run, and in that case neither the
    // report lines nor the %CDSTAT, %SIGNIF and %NDFTEST scalars are written.
    if (hausman_df > 0) {
      char label[64];
      runtime::FormatString(label, sizeof label, "Hausman Test(%ld)", static_cast<long>(hausman_df));
      const double signif = numerics::ChiSquareSignif(hausman_stat, hausman_df);
      report.AddStatisticFormat(label, hausman_stat, "%12.6lf");
      report.AddStatistic("Significance Level", signif, estimation::kPictureSignificance);
      language::SetReservedScalar("%CDSTAT", hausman_stat);
      language::SetReservedScalar("%SIGNIF", signif);
      language::SetReservedScalar("%NDFTEST", static_cast<std::int64_t>(hausman_df));
    }
  }
  if (interp::OptionOn(kUnr)) {
    // Expansion can change the number of regressors, so labels are rebuilt and everything taken
    // from r from here on uses r.regressor_count. The effects at the end still use k, fit.b and
    // stats, which keep the original arrangement.
    RegressionResults::ExpandEncoded(r, 0);
    if (r.regressor_count > 0) estimation::FormatRegressorLabels(r.Pairs(), r.regressor_count, r.labels);
  }
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.count = r.regressor_count;
  report.CoefficientTable(table);
  report.Output();
  if (interp::OptionOn(kVcv)) estimation::ShowRegressionCovariance(r);
  estimation::PublishRegression(r, interp::OptionOn(kVcv), kPublishPanel);

  // Results go to the equation named by DEFINE if there is one; otherwise an equation supplied as
  // input is updated itself.
  if (auto* target = static_cast<language::EQUATION*>(interp::OptionPointer(kDef)))
    RegressionResults::StoreInEquation(r, target, r.residuals);
  else if (equation != nullptr)
    RegressionResults::StoreInEquation(r, equation, r.residuals);
  if (auto* frml = static_cast<language::FRML*>(interp::OptionPointer(kFrm))) {
    frml->BuildLinear(r.regressor_count, r.Pairs(), r.coefficients, nullptr, nullptr);
    frml->dependent = r.dependent;
    frml->variance = r.seesq;
  }
  language::StoreGlobalResiduals(residuals.data(), {s.start, s.end});
  if (language::SERIES* out = transform::SeriesParameter(4))
    language::StoreResiduals(residuals.data(), out, {s.start, s.end}, dependent->Name());
  if (language::SERIES* out = transform::SeriesParameter(5)) out->SetFromArray(r.coefficients, r.regressor_count);

  // The estimated effects of each entry's individual and period.
  if (use_effects) {
    const std::int64_t mm = stats.effect_count;
    // An effect is the dependent variable's estimate less b times each regressor's estimate for
    // the same group: 10 - 2 * 4 = 2 for one regressor. Entries without a group get a missing
    // value.
    auto effect_of = [&](std::int64_t e, bool time_effect) {
      const std::int64_t g = time_effect ? stats.PeriodOf(e) : stats.IndividualOf(e);
      if (g < 0) return na;
      const std::int64_t at = time_effect && effects == kBoth ? stats.n + g : g;
      // With k = 2, 10 individuals and 5 periods, mm is 15. In a two-way model period 3 is at 10 +
      // 3 = 13, and its value for the dependent variable is at 2 * 15 + 13 = 43.
      long double v = stats.estimates[static_cast<std::size_t>(k * mm + at)];
      for (std::int64_t j = 0; j < k; ++j)
        v -= static_cast<long double>(fit.b[static_cast<std::size_t>(j)]) * stats.estimates[static_cast<std::size_t>(j * mm + at)];
      return static_cast<double>(v);
    };
    for (int which = 0; which < 2; ++which) {
      const bool time_effect = which == 1;
      // With one-way effects the other dimension has no estimates, so a series requested for it is
      // left untouched.
      if ((time_effect && effects == kIndividual) || (!time_effect && effects == kTime)) continue;
      language::SERIES* out = transform::OptionSeries(time_effect ? kTim : kInd);
      if (out == nullptr) continue;
      double* w = transform::WritableRange(out, s.start, s.end);
      for (std::int64_t e = s.start; e <= s.end; ++e) w[e - s.start] = effect_of(e, time_effect);
    }
  }
}

}  // namespace quob::regression
