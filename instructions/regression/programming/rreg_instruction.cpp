// RREG: least-absolute-deviations and quantile regressions, with the coefficient
// covariance from a Gaussian kernel estimate of the residual density at the quantile.
#include <algorithm>
#include <cmath>
#include <vector>

#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/overflow_check.h"
#include "estimation/optimise/optimizer.h"
#include "estimation/nonparametric/quantile_regression.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_labels.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/stored_series.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/entry_values.h"
#include "instructions/regression/option_formula.h"
#include "instructions/regression/programming/programming_instructions.h"
#include "instructions/regression/linear/regressor_source.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/equation.h"
#include "language/frml.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "numerics/cholesky.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"
#include "runtime/order_statistics.h"

namespace quob::regression {
namespace {

using estimation::Pair;
using estimation::RegressionResults;

// Fits a linear quantile regression, the median by default, and derives its covariance from the
// density of the residuals. InstrRRE settles the sample, copies the included entries into a
// column-ordered matrix and gives it to the solver, whose tableau returns both residuals and
// coefficients in its last row. The sorted residuals then yield a bandwidth and a density at the
// chosen quantile, which scales the inverse of X'X. One RegressionResults collects the outcome for
// the report, the reserved variables, and an equation or formula if asked for.
enum RregOption : int { kEnt, kEqu, kLas, kPri, kVcv, kSmp, kSpr, kWei, kMet, kQua, kBan, kXxs, kDef, kFrm, kTit, kIte, kShu };
constexpr std::int64_t kMethodQuantile = 2;
constexpr int kOutOfRange = 1505;
constexpr int kTooFewEntries = 4470;
constexpr std::int32_t kKindRobust = 0x13;
constexpr int kRregStatistics = estimation::kStatDependent | estimation::kStatObservations | estimation::kStatResidualSums |
                                estimation::kStatDurbinWatson | estimation::kStatFunctionValue;
constexpr int kPublishRreg = estimation::kPublishCoefficients | estimation::kPublishSums | estimation::kPublishCounts |
                             estimation::kPublishSample | estimation::kPublishStdErrors | estimation::kPublishSaveLast;
constexpr double kInvSqrt2Pi = 0.39894228040143265;

}  // namespace

void InstrRRE() {
  auto* equation = static_cast<language::EQUATION*>(interp::OptionPointer(kEqu));
  const RegressorSource source = ReadRegressorSource(kLas, kEqu, kEnt);
  const std::vector<Pair>& pairs = source.pairs;
  language::SERIES* dependent = source.dependent;
  const auto k = static_cast<std::int64_t>(pairs.size());

  RegressionResults r;
  RegressionResults::Init(r);
  r.regressor_count = k;
  RegressionResults::Allocate(r, 0);
  std::copy(pairs.begin(), pairs.end(), r.Pairs());
  r.dependent = dependent;

  estimation::ESample& s = r.sample;
  s.start = EntryParameter(2);
  s.end = EntryParameter(3);
  s.pending = true;
  const OptionFormula smpl(kSmp), spread(kSpr), weight(kWei);
  language::ESample::FitToSeries(s, dependent, 0);
  estimation::ESample::IncludeSeries(s, pairs);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  language::ESample::DropMissing(s, dependent, 0);
  estimation::ESample::MarkMissing(s, pairs);
  language::ESample::Normalize(s);
  std::vector<double> spreads = EntryValues(s, spread.OrNull(), 3), weights = EntryValues(s, weight.OrNull(), 1);
  if (!weights.empty() && s.end >= s.start) {
    // A negative weight leaves the sample too.
    if (s.mask == nullptr) language::ESample::AllocateMask(s);
    // This runs before Check and before the entries are listed, so a dropped entry never reaches
    // the data matrix. A weight of 0 stays in.
    for (std::int64_t t = s.start; t <= s.end; ++t)
      if (s.Included(t) && weights[static_cast<std::size_t>(t)] < 0.0) s.Exclude(t);
  }
  language::ESample::Check(s);
  if (!spreads.empty()) s.spread = spreads.data();
  if (!weights.empty()) s.weight = weights.data();

  // The data matrix: the included entries in order, the regressors then y.
  std::vector<std::int64_t> entries;
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (s.Included(t)) entries.push_back(t);
  const auto n = static_cast<std::int64_t>(entries.size());
  // Fewer entries than regressors are refused; exactly as many are accepted.
  if (n < k) runtime::ReportError(kTooFewEntries, "RREG", static_cast<long>(n), static_cast<long>(k));
  const bool quantile = interp::OptionCount(kMet) == kMethodQuantile;
  // QUANTILE is heeded only with the quantile method; otherwise tau is 0.5, the median. The test
  // after it refuses 0, 1 and NaN.
  const double tau = quantile && interp::OptionWritten(kQua) ? interp::OptionRealValue(kQua) : 0.5;
  if (!(tau > 0.0 && tau < 1.0)) runtime::ReportError(kOutOfRange, "QUANTILE", tau, "in (0.0,1.0)");
  // Column-ordered: row i of column j is at i + j * n. With n 100 and k 3 it holds 400 values and
  // y starts at 300.
  std::vector<double> data(static_cast<std::size_t>(n * (k + 1)));
  std::vector<double> yv(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  // A series stored as plain values is read in place, the others entry by entry.
  estimation::StoredSeries stored;
  if (estimation::StoredSeries::Of(dependent, &stored)) {
    for (std::int64_t t = 0; t <= s.end; ++t) yv[static_cast<std::size_t>(t)] = stored.At(t);
  } else {
    for (std::int64_t t = 0; t <= s.end; ++t) yv[static_cast<std::size_t>(t)] = dependent->Value(t);
  }
  for (std::int64_t j = 0; j < k; ++j) {
    const Pair& pair = pairs[static_cast<std::size_t>(j)];
    double* column = data.data() + j * n;
    // The constant series is kept off the in-place path and goes through PairValue. The variable
    // stored is reused from column to column, so it must be read before the next call of Of.
    if (!language::IsConstantSeries(pair.series) && estimation::StoredSeries::Of(pair.series, &stored)) {
      // A lag counts back: lag 1 at entry 10 reads entry 9.
      for (std::int64_t i = 0; i < n; ++i) column[i] = stored.At(entries[static_cast<std::size_t>(i)] - pair.lag);
    } else {
      for (std::int64_t i = 0; i < n; ++i) column[i] = estimation::PairValue(pair, entries[static_cast<std::size_t>(i)]);
    }
  }
  for (std::int64_t i = 0; i < n; ++i) data[static_cast<std::size_t>(i + k * n)] = yv[static_cast<std::size_t>(entries[static_cast<std::size_t>(i)])];

  estimation::Optimizer opt;
  estimation::Optimizer::Init(opt, k, false);
  // The default limit grows with the regressors but is at least 100: 10 regressors give 100 and 30
  // give 150.
  opt.settings.iterations = interp::OptionWritten(kIte) ? interp::OptionCount(kIte) : std::max<std::int64_t>(100, 5 * k);
  std::vector<double> tableau;
  const double objective = estimation::QuantileRegression(data.data(), n, k, tableau, tau, opt);
  // Skips k rows of n + k values. The row left holds n residuals, then the k coefficients with
  // their signs reversed: with n 100 and k 3 it starts at 309 and the coefficients are at 409 to
  // 411. It points into tableau, which must not be resized from here on.
  const double* last_row = tableau.data() + k * (n + k);
  for (std::int64_t j = 0; j < k; ++j) r.coefficients[j] = -last_row[n + j];

  std::vector<double> residuals(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  // The solver works on rows 0 to n - 1; entries puts each residual back at its own entry, and the
  // excluded ones stay missing.
  for (std::int64_t i = 0; i < n; ++i) residuals[static_cast<std::size_t>(entries[static_cast<std::size_t>(i)])] = last_row[i];

  // Bandwidth and density of the residuals at their tau fractile.
  std::vector<double> sorted(last_row, last_row + n);
  std::sort(sorted.begin(), sorted.end());
  std::vector<const double*> pointers(sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) pointers[i] = &sorted[i];
  auto q = [&](double p) { return runtime::Fractile(pointers.data(), n, p); };
  const double shrink = std::pow(static_cast<double>(n), -1.0 / 3.0);
  // With n 1000 shrink is 0.1, so an interquartile range of 4 gives 0.5 * 0.1 * 4 = 0.2. If the
  // quartiles coincide the 1% to 99% range is used, and if that is 0 too h is 1 rather than 0,
  // since the density divides by it.
  double h = q(0.75) > q(0.25) ? 0.5 * shrink * (q(0.75) - q(0.25)) : q(0.01) < q(0.99) ? shrink * (q(0.99) - q(0.01)) / 32.0 : 1.0;
  if (interp::OptionWritten(kBan)) h = interp::OptionRealValue(kBan);
  const double xi = q(tau);
  double sum = 0.0;
  for (double u : sorted) sum += std::exp(-0.5 * ((u - xi) / h) * ((u - xi) / h));
  const double density = kInvSqrt2Pi / (static_cast<double>(n) * h) * sum;

  // Covariance s (X'X)^-1, X'X weighted by WEIGHT/SPREAD.
  std::vector<double> xx(static_cast<std::size_t>(k * (k + 1) / 2), 0.0);
  // WEIGHT and SPREAD enter here; the data matrix given to the solver holds plain values.
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t t = entries[static_cast<std::size_t>(i)];
    const double f = s.Factor(s.Mapped(t));
    for (std::int64_t a = 0; a < k; ++a)
      for (std::int64_t b = 0; b <= a; ++b)
        xx[static_cast<std::size_t>(a * (a + 1) / 2 + b)] += f * data[static_cast<std::size_t>(i + a * n)] * data[static_cast<std::size_t>(i + b * n)];
  }
  estimation::RefuseOverflow(xx.data(), static_cast<std::int64_t>(xx.size()),
                             estimation::LargestMagnitude(0.0, data.data(), static_cast<std::int64_t>(data.size())));
  // Replaces the packed X'X by its inverse in place, so from here xx no longer holds the cross
  // products.
  if (k > 0) numerics::CholeskyFactor(xx.data(), k, numerics::kCholeskyInverse);
  const bool given_scale = interp::OptionWritten(kXxs);
  // The usual asymptotic factor for a quantile fit: tau 0.5 and density 0.4 give 0.25/0.16 =
  // 1.5625. A scale given by option replaces it, though the bandwidth is still computed and
  // published.
  const double scale = given_scale ? interp::OptionRealValue(kXxs) : tau * (1.0 - tau) / (density * density);
  for (std::size_t i = 0; i < xx.size(); ++i) r.covariance[i] = scale * xx[i];

  double rss = 0, sy = 0, syy = 0, usum = 0;
  // These sums are unweighted, unlike X'X above.
  for (std::int64_t i = 0; i < n; ++i) {
    const double u = last_row[i], y = data[static_cast<std::size_t>(i + k * n)];
    rss += u * u;
    usum += u;
    sy += y;
    syy += y * y;
  }
  r.residuals = residuals.data();
  r.dependent_values = yv.data();
  r.rss = rss;
  r.sum_y = sy;
  r.sum_yy = syy;
  r.sum_residuals = usum;
  // At tau 0.5 the quantile loss counts half of each absolute residual, so doubling it gives the
  // sum of absolute values: residuals 3 and -5 have a loss of 4 and report 8.
  r.function_value = quantile ? objective : 2.0 * objective;
  r.log_likelihood = runtime::MissingValue();
  r.state = kKindRobust;
  r.covariance_switch = 1;
  r.covariance_mode = 2;
  r.Rank() = k;
  // An estimated scale counts as one more parameter; a given one does not.
  r.FreeParameters() = given_scale ? k : k + 1;
  RegressionResults::CountObservations(r);
  // Holds the covariance scale, not rss over the degrees of freedom, and is what the formula takes
  // as its variance.
  r.seesq = scale;
  if (k > 0) estimation::FormatRegressorLabels(r.Pairs(), k, r.labels);
  RegressionResults::TakeSampleArrays(r, s.end);

  char method[64];
  if (quantile) runtime::FormatString(method, sizeof method, "Quantile(%lg) Regression", tau);
  else runtime::FormatString(method, sizeof method, "Least Absolute Deviations");
  estimation::REGOUT report(interp::OptionOn(kPri));
  report.Header(r, interp::OptionString(kTit), "Linear Model", method);
  report.Convergence(opt);
  report.Statistics(r, r.residuals, r.dependent_values, kRregStatistics);
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.count = k;
  table.mode = 2;
  report.CoefficientTable(table);
  report.Output();
  if (interp::OptionOn(kVcv)) estimation::ShowRegressionCovariance(r);
  estimation::PublishRegression(r, interp::OptionOn(kVcv), kPublishRreg);
  language::SetReservedScalar("%EBW", h);
  language::SetReservedScalar("%FUNCVAL", r.function_value);

  // An equation given by kDef takes the result and leaves the source equation alone; without it
  // the kEqu equation, if any, is overwritten.
  if (auto* target = static_cast<language::EQUATION*>(interp::OptionPointer(kDef)))
    RegressionResults::StoreInEquation(r, target, r.residuals);
  else if (equation != nullptr)
    RegressionResults::StoreInEquation(r, equation, r.residuals);
  if (auto* formula = static_cast<language::FRML*>(interp::OptionPointer(kFrm))) {
    formula->BuildLinear(r.regressor_count, r.Pairs(), r.coefficients, nullptr, nullptr);
    formula->dependent = dependent;
    formula->variance = r.seesq;
  }
  // The residuals are indexed from entry 0, and the sample range alone is stored.
  if (language::SERIES* out = transform::SeriesParameter(4))
    language::StoreResiduals(residuals.data(), out, {s.start, s.end}, dependent->Name());
}

}  // namespace quob::regression
