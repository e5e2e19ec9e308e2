// RLS: recursive least squares with coefficient, standard-error, residual-variance, CUSUM,
// degrees-of-freedom and likelihood histories.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/overflow_check.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/row_source.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/option_formula.h"
#include "instructions/regression/linear/regressor_source.h"
#include "instructions/regression/stepwise/rls_instruction.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/regression/entry_values.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::Pair;
using estimation::RegressionResults;

// Estimates a regression by updating its coefficients one entry at a time and writes the path of
// the estimates to history series. InstrRLS gathers parameters and options into a request, and
// EstimateRls does the work. It settles the sample, fixes a processing order, solves an initial
// block by ordinary least squares, then updates beta, P and the residual sums for the later
// entries. P and beta are shared state: the history writer reads them as they stand, so it has to
// run after an entry's update. The likelihood needs the final variance and is filled in last.
constexpr int kNoSeries = 506;
constexpr int kTooFewEntries = 4470;
constexpr std::int32_t kKindRecursive = 127;
constexpr std::int32_t kKindReusable = 0x10;
constexpr double kHalfLog2Pi = 0.9189385332046728;
constexpr int kPublishRls = 0x6F;
constexpr int kRlsStatistics = estimation::kStatDependent | estimation::kStatObservations |
                               estimation::kStatResidualSums | estimation::kStatFit | estimation::kStatDurbinWatson;

// The values are implicit, from 0 for kEnt to 19 for kLik, and go to the option readers as option
// numbers, so inserting or moving a name shifts the ones after it.
enum RlsOption : int {
  kEnt, kEqu, kLas, kPri, kVcv, kSmp, kSpr, kWei, kOrd, kInd, kCoh, kSeh, kSig, kCsu, kCsq, kDfh, kTit, kCon, kDis, kLik,
};

using transform::SeriesParameter;

language::SERIES* SeriesOption(int k) {
  return static_cast<language::SERIES*>(interp::OptionObjectOf(k, language::kCatSeries));
}


// One history series being written: its storage and first stored entry.
struct History {
  double* data = nullptr;
  std::int64_t first = 0;
  void Open(language::SERIES* series, std::int64_t start, std::int64_t end) {
    // An option that was not given leaves data null, and Put then does nothing, so callers write
    // histories without testing for them.
    if (series == nullptr) return;
    data = static_cast<double*>(language::SERIES::BeginWrite(series, {start, end}));
    first = series->StorageFirst();
  }
  void Put(std::int64_t t, double v) const {
    // There is no range check: t must lie within the range passed to Open.
    if (data != nullptr) data[t - first] = v;
  }
};

// Histories of a VECTOR of SERIES option, dimensioned k.
std::vector<History> SeriesVector(int option, std::int64_t k, std::int64_t start, std::int64_t end) {
  auto* m = interp::OptionArray(option);
  // An empty result stands for an absent option, and write_histories tests for it before indexing.
  if (m == nullptr) return {};
  // The array gets its k elements before their addresses are taken. Elements count from 1, hence j
  // + 1 below.
  language::MATRIX::Dimension(m, k, 1);
  std::vector<History> out(static_cast<std::size_t>(k));
  for (std::int64_t j = 0; j < k; ++j)
    out[static_cast<std::size_t>(j)].Open(static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(m, j + 1)),
                                          start, end);
  return out;
}

}  // namespace

RlsResult EstimateRls(const RlsRequest& q) {
  RlsResult out;
  RegressionResults& r = out.record;
  RegressionResults::Init(r);
  std::vector<Pair> pairs = q.regressors;
  language::SERIES* dependent = q.dependent;
  const auto k = static_cast<std::int64_t>(pairs.size());
  r.regressor_count = k;
  RegressionResults::Allocate(r, 0);
  if (k > 0) std::copy(pairs.begin(), pairs.end(), r.Pairs());
  if (dependent == nullptr) runtime::ReportError(kNoSeries);

  estimation::ESample& s = r.sample;
  s.start = q.start;
  s.end = q.end;
  s.pending = true;
  language::ESample::FitToSeries(s, dependent, 0);
  estimation::ESample::IncludeSeries(s, pairs);
  language::ESample::ApplySmpl(s, q.smpl);
  language::ESample::DropMissing(s, dependent, 0);
  estimation::ESample::MarkMissing(s, pairs);
  language::ESample::Normalize(s);
  std::vector<double> spread = EntryValues(s, q.spread, 3), weight = EntryValues(s, q.weight, 1),
                      order = EntryValues(s, q.order, 1);
  language::ESample::Check(s);
  // The sample keeps bare pointers into these local vectors, so they must not be resized from here
  // on.
  if (!spread.empty()) s.spread = spread.data();
  if (!weight.empty()) s.weight = weight.data();

  // Processing order: the included entries (by ascending ORD value, ties in entry order),
  // then the excluded ones.
  std::vector<std::int64_t> sequence;
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (s.Included(t)) sequence.push_back(t);
  // The order values are indexed by entry number. Values 3, 1, 1 at entries 1, 2, 3 give the
  // sequence 2, 3, 1.
  if (!order.empty())
    std::stable_sort(sequence.begin(), sequence.end(), [&](std::int64_t a, std::int64_t b) {
      return order[static_cast<std::size_t>(a)] < order[static_cast<std::size_t>(b)];
    });
  // Taken before the excluded entries are appended, so loops bounded by this count never reach
  // them.
  const std::size_t included = sequence.size();
  if (static_cast<std::int64_t>(included) < k)
    runtime::ReportError(kTooFewEntries, "RLS", static_cast<long>(included), static_cast<long>(k));
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (!s.Included(t)) sequence.push_back(t);
  if (!order.empty() && q.index != nullptr) {
    // Position j goes to entry s.start + j. With a sample from 5 to 7 processed as 7, 5, 6,
    // entries 5, 6 and 7 hold 7, 5 and 6.
    auto* data = static_cast<double*>(language::SERIES::BeginWrite(q.index, {s.start, s.start + static_cast<std::int64_t>(sequence.size()) - 1}));
    for (std::size_t j = 0; j < sequence.size(); ++j)
      data[s.start + static_cast<std::int64_t>(j) - q.index->StorageFirst()] = static_cast<double>(sequence[j]);
  }

  std::vector<estimation::ColumnReader> columns;
  columns.reserve(pairs.size());
  for (const Pair& p : pairs) columns.push_back(estimation::ColumnReader::OfPair(p));
  // Sized to s.end + 1 so that entry numbers index it directly; slots before s.start stay missing.
  std::vector<double> dep(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  for (std::int64_t t = s.start; t <= s.end; ++t) dep[static_cast<std::size_t>(t)] = dependent->Value(t);
  out.dependent = dep;
  out.residuals.assign(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());

  std::vector<History> coh = SeriesVector(kCoh, k, s.start, s.end), seh = SeriesVector(kSeh, k, s.start, s.end);
  History sighist, csum, csq, dfh, lik;
  sighist.Open(q.sighist, s.start, s.end);
  csum.Open(q.csum, s.start, s.end);
  csq.Open(q.csquared, s.start, s.end);
  dfh.Open(q.dfh, s.start, s.end);
  lik.Open(q.likelihood, s.start, s.end);

  // The block never has fewer entries than coefficients: with k = 3, an initial size of 0 gives 3
  // and a size of 10 stays 10.
  const std::int64_t k0 = std::max(q.initial, k);
  std::vector<double> x(static_cast<std::size_t>(k)), z(static_cast<std::size_t>(k)), xy(static_cast<std::size_t>(k), 0.0);
  // Packed symmetric storage, 6 values for k = 3. It accumulates X'X through the initial block and
  // holds the inverse from then on.
  std::vector<double> p(static_cast<std::size_t>(k * (k + 1) / 2), 0.0);
  // Points into the results record, so the updates land there and the final coefficients need no
  // copy.
  double* beta = r.coefficients;
  auto spread_at = [&](std::int64_t t) { return spread.empty() ? 1.0 : spread[static_cast<std::size_t>(t)]; };
  auto fetch = [&](std::int64_t t) {
    for (std::int64_t j = 0; j < k; ++j) x[static_cast<std::size_t>(j)] = columns[static_cast<std::size_t>(j)].At(t);
  };
  auto write_histories = [&](std::int64_t t, double sigma2, double df, double cs, double rss) {
    for (std::int64_t j = 0; j < k && !coh.empty(); ++j) coh[static_cast<std::size_t>(j)].Put(t, beta[j]);
    for (std::int64_t j = 0; j < k && !seh.empty(); ++j)
      seh[static_cast<std::size_t>(j)].Put(t, std::sqrt(sigma2 * p[static_cast<std::size_t>(numerics::PackedIndex(j, j))]));
    sighist.Put(t, std::sqrt(sigma2));
    csum.Put(t, cs);
    csq.Put(t, rss);
    dfh.Put(t, df);
  };

  // The initial block: the first k0 usable entries in processing order, and more while
  // their cross products leave X'X singular (a regressor still zero at the start).
  std::size_t position = 0, used = 0;
  double yy = 0.0, largest = 0.0;
  std::vector<double> trial(p.size());
  // Factors a copy, because p must go on accumulating cross products if the rank falls short.
  auto full_rank = [&] {
    std::copy(p.begin(), p.end(), trial.begin());
    return numerics::CholeskyFactor(trial.data(), k, numerics::kCholeskyFactorOnly) == k;
  };
  // The rank test comes last in the condition, so no factorization is done until k0 entries are
  // in. The loop also ends when the included entries run out.
  while (position < included && (static_cast<std::int64_t>(used) < k0 || (k > 0 && !full_rank()))) {
    const std::int64_t t = sequence[position++];
    fetch(t);
    // The spread acts as a relative variance, so an entry enters the cross products with its
    // reciprocal as weight.
    const double y = dep[static_cast<std::size_t>(t)], w = 1.0 / spread_at(t);
    numerics::AddScaledOuterProduct(p.data(), x.data(), k, w);
    for (std::int64_t j = 0; j < k; ++j) xy[static_cast<std::size_t>(j)] += w * x[static_cast<std::size_t>(j)] * y;
    yy += w * y * y;
    largest = estimation::LargestMagnitude(estimation::LargestMagnitude(largest, &y, 1), x.data(), k);
    ++used;
  }
  // The overflow checks work on the raw cross products and so come before p is inverted in place.
  estimation::RefuseOverflow(p.data(), static_cast<std::int64_t>(p.size()), largest);
  estimation::RefuseOverflow(&yy, 1, largest);
  if (k > 0) numerics::CholeskyFactor(p.data(), k, numerics::kCholeskyInverse);
  numerics::MultiplySymVector(p.data(), xy.data(), beta, k);
  double df = static_cast<double>(static_cast<std::int64_t>(used) - k), rss = 0.0, sigma2 = 0.0, cs = 0.0;
  // With exactly k entries the fit is exact: df is 0, and the residual sum and variance stay 0.
  if (df >= 1) {
    double bxy = 0.0;
    for (std::int64_t j = 0; j < k; ++j) bxy += beta[j] * xy[static_cast<std::size_t>(j)];
    // Uses y'y - b'X'y. For a constant alone with y = 1, 3 and an initial size of 2: beta is 2,
    // y'y is 10, b'X'y is 8, so rss is 2 and, with df = 1, sigma2 is 2.
    rss = yy - bxy;
    sigma2 = rss / df;
  }
  for (std::size_t j = 0; j < position; ++j) {
    const std::int64_t t = sequence[j];
    fetch(t);
    // Residuals here use the block's final coefficients, so they are not recursive ones. An exact
    // block stores none and they stay missing.
    if (df >= 1) {
      double fit = 0.0;
      for (std::int64_t i = 0; i < k; ++i) fit += x[static_cast<std::size_t>(i)] * beta[i];
      out.residuals[static_cast<std::size_t>(t)] = (dep[static_cast<std::size_t>(t)] - fit) / std::sqrt(spread_at(t));
    }
    write_histories(t, sigma2, df, 0.0, rss);
    // Replaces the zero or negative count that write_histories has just stored, so it must follow
    // that call.
    if (df < 1) dfh.Put(t, runtime::MissingValue());
    lik.Put(t, runtime::MissingValue());
  }

  // The recursion over the later usable entries.
  const double discount = q.discount;
  std::vector<double> f_values;
  std::vector<std::int64_t> recursion_entries;
  f_values.reserve(included - position);
  recursion_entries.reserve(included - position);
  for (; position < included; ++position) {
    const std::int64_t t = sequence[position];
    fetch(t);
    // Dividing P before it is used gives older entries less influence: a discount of 0.5 doubles
    // P. A discount of 1 leaves it untouched.
    if (discount != 1.0)
      for (double& e : p) e /= discount;
    numerics::MultiplySymVector(p.data(), x.data(), z.data(), k);
    // Both sums use P and beta from before this entry, so fit is a one-step forecast and f is its
    // variance in units of sigma2.
    double f = spread_at(t), fit = 0.0;
    for (std::int64_t j = 0; j < k; ++j) {
      f += x[static_cast<std::size_t>(j)] * z[static_cast<std::size_t>(j)];
      fit += x[static_cast<std::size_t>(j)] * beta[j];
    }
    // Continuing the constant example with P = 0.5, beta = 2 and a new y of 5: z is 0.5, f is 1.5
    // and e is 3. P falls to 1/3 and beta rises to 3, the mean of 1, 3 and 5.
    numerics::AddScaledOuterProduct(p.data(), z.data(), k, -1.0 / f);
    const double e = dep[static_cast<std::size_t>(t)] - fit;
    for (std::int64_t j = 0; j < k; ++j) beta[j] += z[static_cast<std::size_t>(j)] * e / f;
    // Dividing by the root of f puts forecast errors on a common scale. In the example w squared
    // is 9 / 1.5 = 6, which takes rss from 2 to 8, the full-sample residual sum.
    const double w = e / std::sqrt(f);
    out.residuals[static_cast<std::size_t>(t)] = w;
    df += 1.0;
    rss += w * w;
    sigma2 = rss / df;
    // The cumulated sum starts at 0 after the initial block and is not divided by a standard
    // error.
    cs += w;
    write_histories(t, sigma2, df, cs, rss);
    f_values.push_back(f);
    recursion_entries.push_back(t);
  }

  // The variance is that of the whole run, so this pass waits for the recursion to end and relies
  // on the saved f values, which run parallel to recursion_entries.
  if (lik.data != nullptr) {
    // k + df equals the number of entries processed: in the example 1 + 2 = 3, and the variance is
    // 8 / 3.
    const double variance = rss / (static_cast<double>(k) + df);
    double l = static_cast<double>(k) * (-kHalfLog2Pi - 0.5 * std::log(variance));
    for (std::size_t j = 0; j < recursion_entries.size(); ++j) {
      const std::int64_t t = recursion_entries[j];
      const double w = out.residuals[static_cast<std::size_t>(t)];
      l += -kHalfLog2Pi - 0.5 * std::log(variance * f_values[j]) - w * w / (2.0 * variance);
      // Stores the running total, so an entry's value covers the entries processed up to it, in
      // processing order.
      lik.Put(t, l);
    }
  }

  // The results record: the final coefficients with P as the unscaled covariance.
  std::copy(p.begin(), p.end(), r.covariance);
  r.state = kKindRecursive;
  r.covariance_switch = 1;
  r.covariance_mode = 1;
  r.variance_mode = 0;
  r.dependent = dependent;
  // The record points into the vectors of out, so these must keep their storage for as long as the
  // record is used.
  r.dependent_values = out.dependent.data();
  r.residuals = out.residuals.data();
  r.Rank() = k;
  r.AdjustmentA() = 0;
  r.AdjustmentB() = 0;
  r.FreeParameters() = k + 1;
  r.least_squares = true;
  r.log_likelihood = runtime::MissingValue();
  if (k > 0) estimation::FormatRegressorLabels(r.Pairs(), k, r.labels);
  RegressionResults::CountObservations(r);
  RegressionResults::TakeSampleArrays(r, s.end);

  estimation::REGOUT report(q.print);
  report.Header(r, q.title, "Linear Regression", "Recursive Least Squares");
  // The statistics take every usable entry: an exact initial block has no residual to
  // store but fits with zero ones, so the residual and the total sums cover the same entries.
  std::vector<double> fitted(out.residuals);
  for (std::size_t j = 0; j < included; ++j) {
    double& u = fitted[static_cast<std::size_t>(sequence[j])];
    if (!runtime::IsValidValue(u)) u = 0.0;
  }
  report.Statistics(r, fitted.data(), r.dependent_values, kRlsStatistics & ~estimation::kStatDurbinWatson);
  // Durbin-Watson is taken separately from the unpadded residuals, so the zeros put in for an
  // exact initial block do not enter it.
  report.Statistics(r, r.residuals, nullptr, estimation::kStatDurbinWatson);
  // Set again so that the published record carries a missing value whatever the statistics calls
  // stored.
  r.log_likelihood = runtime::MissingValue();
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.count = k;
  table.mode = 1;
  report.CoefficientTable(table);
  report.Output();
  if (q.vcv) estimation::ShowRegressionCovariance(r);
  estimation::PublishRegression(r, q.vcv, kPublishRls);
  return out;
}

void InstrRLS() {
  RlsRequest q;
  RegressorSource source = ReadRegressorSource(kLas, kEqu, kEnt, kKindReusable);
  q.dependent = source.dependent;
  q.regressors = std::move(source.pairs);
  q.start = EntryParameter(2);
  q.end = EntryParameter(3);
  // The request keeps only pointers to these formulas, so they have to live until EstimateRls
  // returns.
  const OptionFormula smpl(kSmp), spread(kSpr), weight(kWei), order(kOrd);
  q.smpl = smpl.OrNull();
  q.spread = spread.OrNull();
  q.weight = weight.OrNull();
  q.order = order.OrNull();
  q.index = SeriesOption(kInd);
  q.sighist = SeriesOption(kSig);
  q.csum = SeriesOption(kCsu);
  q.csquared = SeriesOption(kCsq);
  q.dfh = SeriesOption(kDfh);
  q.likelihood = SeriesOption(kLik);
  q.print = interp::OptionOn(kPri);
  q.vcv = interp::OptionOn(kVcv);
  q.title = interp::OptionString(kTit);
  // Without the option the size is 0, which EstimateRls raises to the number of regressors.
  q.initial = interp::OptionWritten(kCon) ? interp::OptionCount(kCon) : 0;
  q.discount = interp::OptionWritten(kDis) ? interp::OptionRealValue(kDis) : 1.0;
  const RlsResult result = EstimateRls(q);
  const RegressionResults& r = result.record;
  // Stores over the range of the settled sample, which can differ from the start and end that were
  // requested.
  if (language::SERIES* residuals = SeriesParameter(4))
    language::StoreResiduals(result.residuals.data(), residuals, {r.sample.start, r.sample.end}, r.dependent->Name());
}

}  // namespace quob::regression
