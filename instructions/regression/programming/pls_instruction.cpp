// PLS: least squares with an L1 (lasso) or L2 (ridge) penalty on the coefficients, by
// coordinate descent on the cross products of the sample.
#include <cmath>
#include <vector>

#include "estimation/optimise/coordinate_descent.h"
#include "estimation/least_squares/cross_moment_state.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/optimise/optimizer.h"
#include "estimation/least_squares/overflow_check.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_labels.h"
#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/entry_values.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "instructions/regression/option_formula.h"
#include "instructions/regression/linear/regressor_source.h"
#include "instructions/regression/programming/programming_instructions.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/equation.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::Pair;
using estimation::RegressionResults;

// Fits a penalized linear regression from cross products and reports it in the regressors' own
// units. InstrPLS takes the sample and the products X'X and X'y either from the stored
// cross-moment matrix or by summing over the data, optionally rescales them, and lets coordinate
// descent update the coefficients in place. It then undoes scaling and centring, which may add an
// intercept, drops zero coefficients if SELECT asks, and computes residuals from the data rather
// than the products. One RegressionResults collects all this for the report, the reserved
// variables, the equation and the formula.
enum PlsOption : int {
  kEnt, kEqu, kLas, kPri, kSmp, kSpr, kWei, kShu, kDef, kFrm, kCmo, kTit, kWin, kIte, kTra, kCvc, kPen, kLam, kIni, kPw, kSca, kSel,
};
constexpr int kMissingParameter = 403;
constexpr int kOutOfRange = 1505;
constexpr int kNotInMoments = 1405;
constexpr std::int32_t kKindReusable = 0x10;
constexpr std::int32_t kKindPenalized = 63;
constexpr int kPublishPls = 239;
constexpr int kPlsStatistics = 799;

// A k x 1 VECTOR option's values, or empty when absent (errors 601 and 605).
std::vector<double> VectorOption(int option, std::int64_t k) {
  // The values are copied out, so the caller may change them: the descent overwrites its starting
  // coefficients without touching the user's array.
  language::MATRIX* m = interp::OptionArray(option);
  if (m == nullptr) return {};
  const double* v = interp::CoefficientValues(m, k);
  return std::vector<double>(v, v + k);
}

}  // namespace

void InstrPLS() {
  const bool moments = interp::OptionOn(kCmo);
  if (!interp::OptionWritten(kLam)) runtime::ReportError(kMissingParameter, "PLS", "LAMBDA");
  const double lambda = interp::OptionRealValue(kLam);
  // LAMBDA has no default. 0 passes, and the negated test also refuses NaN.
  if (!(lambda >= 0.0)) runtime::ReportError(kOutOfRange, "LAMBDA", lambda, ">=0");
  auto* equation = static_cast<language::EQUATION*>(interp::OptionPointer(kEqu));
  const RegressorSource source = ReadRegressorSource(kLas, kEqu, kEnt, kKindReusable);
  const std::vector<Pair>& pairs = source.pairs;
  language::SERIES* dependent = source.dependent;
  const auto k = static_cast<std::int64_t>(pairs.size());
  // Penalty weights must not be negative; checked here so the refusal comes before any output.
  for (const double w : VectorOption(kPw, k))
    if (!(w >= 0.0)) runtime::ReportError(kOutOfRange, "PW", w, ">=0");

  RegressionResults r;
  RegressionResults::Init(r);
  r.regressor_count = k;
  // Slot k of the pairs is filled later if an intercept is added, so the arrays need room for one
  // regressor more than the list.
  RegressionResults::Allocate(r, 1);
  std::copy(pairs.begin(), pairs.end(), r.Pairs());
  r.dependent = dependent;

  // The sample, its SPREAD and WEIGHT, and the entry map: from the data, or the ones
  // stored with the cross-moment matrix.
  estimation::ESample& s = r.sample;
  // The sample keeps raw pointers into these vectors and the map, so they are declared outside the
  // branch and must not be resized before the residuals are done.
  std::vector<double> spreads, weights;
  std::vector<std::int64_t> map;
  const OptionFormula smpl(kSmp), spread(kSpr), weight(kWei);
  if (moments) {
    MomentSample(s, spreads, weights, map, true);
  } else {
    s.start = EntryParameter(2);
    s.end = EntryParameter(3);
    s.pending = true;
    // The range is settled from the dependent variable and the regressors before SMPL and missing
    // values remove entries; only then are SPREAD and WEIGHT evaluated on the result.
    language::ESample::FitToSeries(s, dependent, 0);
    estimation::ESample::IncludeSeries(s, pairs);
    language::ESample::ApplySmpl(s, smpl.OrNull());
    language::ESample::DropMissing(s, dependent, 0);
    estimation::ESample::MarkMissing(s, pairs);
    language::ESample::Normalize(s);
    spreads = EntryValues(s, spread.OrNull(), 3);
    weights = EntryValues(s, weight.OrNull(), 1);
    language::ESample::Check(s);
    if (!spreads.empty()) s.spread = spreads.data();
    if (!weights.empty()) s.weight = weights.data();
    if (language::SERIES* shuffle = transform::OptionSeries(kShu)) {
      const auto* data = static_cast<const std::int64_t*>(language::SERIES::Reserve(shuffle, {s.start, s.end}, "Using"));
      map.assign(static_cast<std::size_t>(s.end + 1), 0);
      for (std::int64_t t = s.start; t <= s.end; ++t) map[static_cast<std::size_t>(t)] = data[t - shuffle->StorageFirst()];
      s.entry_map = map.data();
      estimation::ESample::CheckEntryMap(s, s.start, s.end);
    }
  }

  // Cross products: looked up in the stored matrix (centred, or centred and scaled, as it
  // was built), or summed over the sample with each row weighted by WEIGHT/SPREAD.
  std::vector<double> xx(static_cast<std::size_t>(k * (k + 1) / 2), 0.0), xy(static_cast<std::size_t>(k), 0.0),
      row(static_cast<std::size_t>(k));
  double largest = 0.0;  // the largest absolute data value, named when the products overflow
  std::vector<double> yv(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  for (std::int64_t t = 0; t <= s.end; ++t) yv[static_cast<std::size_t>(t)] = dependent->Value(t);
  std::vector<double> means, scales;  // of the regressors, then the dependent variable (stored moments)
  bool centred = false, correlations = false;
  if (moments) {
    const estimation::CrossMomentState& state = estimation::GetCrossMomentState();
    std::vector<std::int64_t> at;
    std::vector<double> out(static_cast<std::size_t>(k + 1));
    // With true the search also records the position it finds in at, which the code below relies
    // on for at[i]; the later search for the dependent variable passes false and its position is
    // pushed by hand.
    for (std::int64_t i = 0; i < k; ++i) {
      const Pair& p = pairs[static_cast<std::size_t>(i)];
      if (estimation::FindPairInMoments(state.matrix, state.variables, out.data(), at, true, p.series, p.lag) < 0) {
        char label[estimation::kLabelSize];
        estimation::RegressorLabel(p, label);
        runtime::ReportError(kNotInMoments, label);
      }
    }
    const std::int64_t y = estimation::FindPairInMoments(state.matrix, state.variables, out.data(), at, false, dependent, 0);
    if (y < 0) runtime::ReportError(kNotInMoments, dependent->Name());
    at.push_back(y);
    // The packed matrix keeps one triangle, so the larger position goes first as the row.
    auto moment = [&](std::int64_t a, std::int64_t b) {
      return state.matrix[static_cast<std::size_t>(a >= b ? numerics::PackedIndex(a, b) : numerics::PackedIndex(b, a))];
    };
    // xx packs the lower triangle by rows, element (i, j) at i(i + 1)/2 + j: with k 3 there are 6
    // values and (2, 1) is at 4.
    for (std::int64_t i = 0; i < k; ++i) {
      xy[static_cast<std::size_t>(i)] = moment(at[static_cast<std::size_t>(i)], y);
      for (std::int64_t j = 0; j <= i; ++j)
        xx[static_cast<std::size_t>(i * (i + 1) / 2 + j)] = moment(at[static_cast<std::size_t>(i)], at[static_cast<std::size_t>(j)]);
    }
    correlations = (state.flags & estimation::kMomentCorrelation) != 0;
    centred = correlations || (state.flags & estimation::kMomentCentred) != 0;
    // The list at holds the regressors and then the dependent variable, so means[k] and scales[k]
    // belong to the latter. A position without a stored mean counts as mean 0, and the scale stays
    // 1 unless the matrix holds correlations.
    for (std::int64_t a : at) {
      const auto ua = static_cast<std::size_t>(a);
      means.push_back(ua < state.means.size() ? state.means[ua] : 0.0);
      scales.push_back(correlations && ua < state.scale.size() ? state.scale[ua] : 1.0);
    }
  } else {
    // Inclusion is tested at t and the data is read at its mapped entry e. The factor multiplies
    // each product once, so it acts as a weight on squares and needs no square root here.
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      if (!s.Included(t)) continue;
      const std::int64_t e = s.Mapped(t);
      const double f = s.Factor(e);
      for (std::int64_t i = 0; i < k; ++i) row[static_cast<std::size_t>(i)] = estimation::PairValue(pairs[static_cast<std::size_t>(i)], e);
      largest = estimation::LargestMagnitude(estimation::LargestMagnitude(largest, row.data(), k), &yv[static_cast<std::size_t>(e)], 1);
      for (std::int64_t i = 0; i < k; ++i) {
        xy[static_cast<std::size_t>(i)] += f * row[static_cast<std::size_t>(i)] * yv[static_cast<std::size_t>(e)];
        for (std::int64_t j = 0; j <= i; ++j)
          xx[static_cast<std::size_t>(i * (i + 1) / 2 + j)] += f * row[static_cast<std::size_t>(i)] * row[static_cast<std::size_t>(j)];
      }
    }
  }
  estimation::RefuseOverflow(xx.data(), static_cast<std::int64_t>(xx.size()), largest);
  estimation::RefuseOverflow(xy.data(), static_cast<std::int64_t>(xy.size()), largest);
  // Dividing the products equals dividing the regressors: with scales 2 and 5 a cross product of
  // 40 becomes 4. The dependent variable is not scaled.
  const std::vector<double> scale = VectorOption(kSca, k);
  if (!scale.empty())
    for (std::int64_t i = 0; i < k; ++i) {
      xy[static_cast<std::size_t>(i)] /= scale[static_cast<std::size_t>(i)];
      for (std::int64_t j = 0; j <= i; ++j)
        xx[static_cast<std::size_t>(i * (i + 1) / 2 + j)] /= scale[static_cast<std::size_t>(i)] * scale[static_cast<std::size_t>(j)];
    }

  estimation::Optimizer opt;
  estimation::Optimizer::Init(opt, k, false);
  opt.status = 0;
  opt.trace = interp::OptionOn(kTra) ? 1 : 0;
  // Init must come first, as it supplies the criterion that stays when the option is absent or
  // missing. cd.tolerance copies the criterion below, so a change after that would not reach the
  // descent.
  if (interp::OptionWritten(kCvc) && runtime::IsValidValue(interp::OptionRealValue(kCvc)))
    opt.settings.criterion = interp::OptionRealValue(kCvc);
  std::vector<double> beta = VectorOption(kIni, k), pw = VectorOption(kPw, k);
  if (beta.empty()) beta.assign(static_cast<std::size_t>(k), 0.0);
  // The all-ones penalty weights live here, for the length of the instruction.
  std::vector<double> ones(static_cast<std::size_t>(k), 1.0);
  estimation::CoordinateDescentState cd;
  cd.cross_products = xx.data();
  cd.xy = xy.data();
  cd.lambda = lambda;
  // The descent starts from these values and leaves its solution in the same vector.
  cd.coefficients = beta.data();
  cd.k = static_cast<std::int32_t>(k);
  cd.sweep_limit = static_cast<std::int32_t>(interp::OptionCount(kIte));
  cd.tolerance = opt.settings.criterion;
  cd.penalty_weights = pw.empty() ? nullptr : pw.data();
  // Any kPen choice other than 2 means L1.
  const bool l1 = interp::OptionCount(kPen) != 2;
  cd.penalty = l1 ? 1 : 2;
  estimation::CoordinateDescent(cd, ones.data());
  opt.final_criterion = cd.delta;
  opt.iteration = cd.sweeps;
  // Stopping before the limit is what counts as converged: with a limit of 50, 49 sweeps give 1
  // and 50 give 0.
  opt.status = cd.sweeps < cd.sweep_limit ? 1 : 0;

  // Back to the regressors' own scale and centre: a scaled or centred fit gets an
  // intercept after them (0 when only scaled).
  std::int64_t count = k;
  if (!scale.empty() || centred) {
    const double scale_y = correlations ? scales[static_cast<std::size_t>(k)] : 1.0;
    double intercept = centred ? means[static_cast<std::size_t>(k)] : 0.0;
    for (std::int64_t i = 0; i < k; ++i) {
      double& b = beta[static_cast<std::size_t>(i)];
      // A coefficient on x/scale is divided by scale to apply to x itself.
      if (!scale.empty()) b /= scale[static_cast<std::size_t>(i)];
      // From standardized units b is multiplied by the dependent variable's scale over the
      // regressor's: 0.5 with scales 4 and 2 becomes 1. A regressor of scale 0 gets 0 instead of a
      // division by it.
      if (correlations) b *= scales[static_cast<std::size_t>(i)] != 0.0 ? scale_y / scales[static_cast<std::size_t>(i)] : 0.0;
      // Uses b after both conversions, so it has to stay last: a dependent mean of 10, a regressor
      // mean of 3 and b of 1 leave an intercept of 7.
      if (centred) intercept -= means[static_cast<std::size_t>(i)] * b;
    }
    // Growing beta may move its storage, so cd.coefficients must not be read from here on.
    beta.push_back(intercept);
    r.Pairs()[k] = Pair{language::GetConstantSeries(), 0};
    count = k + 1;
  }
  // SELECT with L1: only the regressors with a coefficient other than 0 stay.
  std::vector<Pair> kept;
  std::vector<double> kept_beta;
  // The i < k test keeps the added intercept even when it is 0. Without SELECT, or with L2,
  // everything is copied unchanged.
  for (std::int64_t i = 0; i < count; ++i)
    if (!(l1 && interp::OptionOn(kSel) && i < k && beta[static_cast<std::size_t>(i)] == 0.0)) {
      kept.push_back(r.Pairs()[i]);
      kept_beta.push_back(beta[static_cast<std::size_t>(i)]);
    }
  r.regressor_count = static_cast<std::int64_t>(kept.size());
  std::copy(kept.begin(), kept.end(), r.Pairs());
  std::copy(kept_beta.begin(), kept_beta.end(), r.coefficients);

  // Residuals and their sums.
  std::vector<double> residuals(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  double rss = 0, sy = 0, syy = 0, usum = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    const std::int64_t e = s.Mapped(t);
    double u = yv[static_cast<std::size_t>(e)];
    for (std::size_t i = 0; i < kept.size(); ++i) u -= kept_beta[i] * estimation::PairValue(kept[i], e);
    // Stored unweighted at t, though the data came from e, so the residuals follow the sample's
    // order; excluded entries stay missing.
    residuals[static_cast<std::size_t>(t)] = u;
    // The square root lets one f serve both kinds of sum: with factor 4 and u 3, rss gains 36 and
    // usum gains 6.
    const double f = std::sqrt(s.Factor(e));
    rss += f * f * u * u;
    usum += f * u;
    sy += f * yv[static_cast<std::size_t>(e)];
    syy += f * f * yv[static_cast<std::size_t>(e)] * yv[static_cast<std::size_t>(e)];
  }
  r.residuals = residuals.data();
  r.dependent_values = yv.data();
  r.rss = rss;
  r.sum_y = sy;
  r.sum_yy = syy;
  r.sum_residuals = usum;
  r.state = kKindPenalized;
  // Counts what was kept, added intercept included, rather than the k regressors asked for.
  r.Rank() = r.regressor_count;
  r.FreeParameters() = r.regressor_count;
  r.least_squares = true;
  RegressionResults::CountObservations(r);
  r.seesq = r.DegreesOfFreedom() != 0 ? rss / static_cast<double>(r.DegreesOfFreedom()) : 0.0;
  // SELECT can drop every regressor, in which case there is nothing to label.
  if (r.regressor_count > 0) estimation::FormatRegressorLabels(r.Pairs(), r.regressor_count, r.labels);
  RegressionResults::TakeSampleArrays(r, s.end);

  estimation::REGOUT report(interp::OptionOn(kPri));
  report.Header(r, interp::OptionString(kTit), "Penalized Least Squares", l1 ? "L1/LASSO" : "L2/Ridge");
  char text[128];
  runtime::FormatString(text, sizeof text, "%s Penalty with Lambda=%.7lg", l1 ? "L1(LASSO)" : "L2(Ridge)", lambda);
  report.AddText(text);
  report.Convergence(opt);
  report.Statistics(r, r.residuals, r.dependent_values, kPlsStatistics);
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.count = r.regressor_count;
  // No covariance is computed for the penalized fit, so the table shows coefficients without
  // errors.
  table.show_errors = false;
  report.CoefficientTable(table);
  report.Output();
  estimation::PublishRegression(r, false, kPublishPls);
  language::SetReservedScalar("%CONVCRIT", cd.delta);
  language::SetReservedScalar("%CVCRIT", cd.delta);
  language::SetReservedScalar("%ITERS", static_cast<std::int64_t>(cd.sweeps));
  language::SetReservedScalar("%CONVERGED", static_cast<std::int64_t>(opt.status));

  // The kDef equation takes the result when given; otherwise the kEqu equation, if any, is
  // overwritten with it.
  if (auto* target = static_cast<language::EQUATION*>(interp::OptionPointer(kDef)))
    RegressionResults::StoreInEquation(r, target, r.residuals);
  else if (equation != nullptr)
    RegressionResults::StoreInEquation(r, equation, r.residuals);
  if (auto* formula = static_cast<language::FRML*>(interp::OptionPointer(kFrm))) {
    formula->BuildLinear(r.regressor_count, r.Pairs(), r.coefficients, nullptr, nullptr);
    formula->dependent = dependent;
    formula->variance = r.seesq;
  }
  if (language::SERIES* out = transform::SeriesParameter(4))
    language::StoreResiduals(residuals.data(), out, {s.start, s.end}, dependent->Name());
}

}  // namespace quob::regression
