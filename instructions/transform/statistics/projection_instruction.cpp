// PRJ: the fitted index of the last estimation over a sample, its prediction standard
// error, x'Vx, residuals and the choice-distribution outputs, also at one regressor vector.
#include "instructions/transform/statistics/projection_instruction.h"

#include <cmath>
#include <vector>

#include "estimation/least_squares/regression_results.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/series/series_access.h"
#include "language/matrix.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "numerics/normal_distribution.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Options of PRJ, in the order of its option list.
enum ProjectionOption {
  kSca = 0, kDen = 1, kCdf = 2, kMil = 3, kDmi = 4, kWei = 5, kLow = 6, kUpp = 7, kTru = 8, kTop = 9, kStd = 10,
  kSmp = 11, kXvx = 12, kDis = 13, kXve = 14, kAtm = 15, kCoe = 16, kRes = 17
};
// These numbers are compared with the distribution option. Choice treats any number other than 2
// and 3 as the normal distribution.
enum Distribution { kProbit = 1, kLogit = 2, kExtreme = 3 };

constexpr int kNoEstimation = 1401;

struct ChoiceValues {
  double density, cdf, mills, dmills, weight;
};

// Evaluates the distribution at index w. In the logit and extreme value cases mills is density /
// cdf, dmills is its derivative in w, and weight is density / (cdf * (1 - cdf)).
ChoiceValues Choice(std::int64_t distribution, double w) {
  ChoiceValues c{};
  if (distribution == kLogit) {
    const double f = 1.0 / (1.0 + std::exp(-w));
    // The logistic density is f * (1 - f), so the ratios simplify and the weight is exactly 1. At
    // w = 0 the values are 0.25, 0.5, 0.5, -0.25 and 1.
    c = {f * (1.0 - f), f, 1.0 - f, -f * (1.0 - f), 1.0};
  } else if (distribution == kExtreme) {
    const double y = std::exp(w), f = 1.0 - std::exp(-y), d = y * std::exp(-y), m = d / f;
    // Here 1 - f equals exp(-y), which cancels in the weight and leaves y / f. The derivative uses
    // d' = (1 - y) * d.
    c = {d, f, m, (1.0 - y) * m - m * m, y / f};
  } else {
    c.cdf = numerics::NormalCDF(w);
    c.density = std::exp(-0.5 * w * w) / std::sqrt(2.0 * M_PI);
    if (c.cdf == 1.0) {
      numerics::MillsRatio(-w, &c.mills, &c.dmills);
      c.weight = c.mills;
    } else {
      numerics::MillsRatio(w, &c.mills, &c.dmills);
      // The division is possible only in this branch, where the CDF is not exactly 1.
      c.weight = c.mills / (1.0 - c.cdf);
    }
  }
  return c;
}

// Returns null if the option names no series, so callers must test the pointer before writing.
// Position 0 of the result is entry s.start.
double* Output(int option, const language::ESample& s) {
  language::SERIES* series = OptionSeries(option);
  return series == nullptr ? nullptr : WritableRange(series, s.start, s.end);
}

// Entries outside the storage give a missing value, which makes InstrPRJ skip the observation.
double ValueAt(const estimation::Pair& p, std::int64_t t) {
  if (language::IsConstantSeries(p.series)) return 1.0;
  const std::int64_t k = t - p.lag;
  if (!p.series->HasStorage() || k < p.series->StorageFirst() || k > p.series->StorageLast()) return runtime::MissingValue();
  return *static_cast<const double*>(language::SERIES::EntryAddress(p.series, k));
}

}  // namespace

// Reads the record of the last estimation, fixes the scale and sign of the index, fills the
// requested series in one pass, and then evaluates a single regressor vector if one was asked for.
// The means collected in the pass serve that last step, so it cannot come first.
void InstrPRJ() {
  if (!estimation::LastRegressionExists()) runtime::ReportError(kNoEstimation);
  estimation::RegressionResults r;
  estimation::RegressionResults::Reset(r);
  const std::int64_t n = r.regressor_count;
  if (n < 1 || r.coefficients == nullptr || r.Pairs() == nullptr) runtime::ReportError(kNoEstimation);
  const estimation::Pair* pairs = r.Pairs();
  // A copy, so that coefficients supplied by option replace the estimated ones for this call
  // without changing the record.
  std::vector<double> b(r.coefficients, r.coefficients + n);
  if (auto* given = static_cast<language::MATRIX*>(OptionObject(kCoe))) {
    const auto* data = static_cast<const double*>(language::MATRIX::Data(given, n, 0));
    b.assign(data, data + n);
  }
  const double s2 = r.seesq;
  // In covariance mode 1 the record holds V unscaled: the residual variance multiplies it.
  const double k = r.covariance_mode == 1 ? s2 : 1.0;
  std::int64_t start = EntryParameter(2), end = EntryParameter(3);
  // An end that was not given falls back to the sample of the estimation, not to the current
  // default range.
  if (start == kNotGiven) start = r.sample.start;
  if (end == kNotGiven) end = r.sample.end;
  language::ESample s = DefaultRange(start, end);
  EntryScope scope;
  const CompiledFormula smpl = OptionFormula(kSmp), lower = OptionFormula(kLow), upper = OptionFormula(kUpp),
                        truncate = OptionFormula(kTru);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  CheckRange(s);
  const double* low = lower.OrNull() != nullptr ? language::ESample::EvaluateSeries(s, lower.OrNull(), 0) : nullptr;
  const double* up = upper.OrNull() != nullptr ? language::ESample::EvaluateSeries(s, upper.OrNull(), 0) : nullptr;
  const double* cut = truncate.OrNull() != nullptr ? language::ESample::EvaluateSeries(s, truncate.OrNull(), 0) : nullptr;
  // d carries both scale and sign. With scale 2 and only an upper bound, d = -0.5; for xb = 3 and
  // a bound of 5, w = (3 - 5) * -0.5 = 1, which is (upper - xb) / scale. A zero scale is ignored.
  double d = 1.0;
  if (OptionSet(kSca) && OptionReal(kSca) != 0.0) d = 1.0 / OptionReal(kSca);
  if (low == nullptr && up != nullptr) d = -d;
  // TOP reverses the sign only without bounds, so it cannot undo the reversal made for an upper
  // bound.
  if (low == nullptr && up == nullptr && OptionSwitch(kTop)) d = -d;
  const std::int64_t distribution = OptionSet(kDis) ? OptionInteger(kDis) : std::int64_t{kProbit};
  double* fitted = nullptr;
  if (language::SERIES* target = SeriesParameter(1)) fitted = WritableRange(target, s.start, s.end);
  double* resids = nullptr;
  const double* y = nullptr;
  if (OptionSeries(kRes) != nullptr) {
    // Residuals need the dependent variable, and the last estimation may not have recorded one.
    if (r.dependent == nullptr) runtime::ReportError(405, "PRJ(RESIDS option)", "the preceding type of estimation instruction");
    y = ReadableRange(r.dependent, s.start, s.end);
    resids = Output(kRes, s);
  }
  double* stderrs = Output(kStd, s);
  double* xvx = Output(kXvx, s);
  double* density = Output(kDen, s);
  double* cdf = Output(kCdf, s);
  double* mills = Output(kMil, s);
  double* dmills = Output(kDmi, s);
  double* weight = Output(kWei, s);
  // Lets the loop skip the distribution functions when none of their outputs is wanted.
  const bool choice = density || cdf || mills || dmills || weight;
  std::vector<double> x(static_cast<std::size_t>(n));
  // Summed in extended precision, over exactly the observations that are used, to give the
  // regressor means.
  std::vector<long double> sum(static_cast<std::size_t>(n), 0.0L);
  std::int64_t used = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    bool valid = true;
    for (std::int64_t i = 0; i < n && valid; ++i) {
      x[static_cast<std::size_t>(i)] = ValueAt(pairs[i], t);
      valid = runtime::IsValidValue(x[static_cast<std::size_t>(i)]);
    }
    // Nothing is written at an excluded or incomplete entry, and it does not count towards the
    // means.
    if (!valid) continue;
    const std::int64_t at = t - s.start;
    double c = 0.0;
    // Only one shift applies: the lower bound comes before the upper one, and the truncation value
    // counts only when neither is given.
    if (low != nullptr) c = -low[at];
    else if (up != nullptr) c = -up[at];
    else if (cut != nullptr) c = -cut[at];
    ++used;
    long double xb = 0.0L;
    for (std::int64_t i = 0; i < n; ++i) {
      sum[static_cast<std::size_t>(i)] += x[static_cast<std::size_t>(i)];
      xb += static_cast<long double>(x[static_cast<std::size_t>(i)]) * b[static_cast<std::size_t>(i)];
    }
    const double w = (static_cast<double>(xb) + c) * d;
    if (fitted != nullptr) fitted[at] = w;
    // The dependent variable is multiplied by d to bring it to the same scale and sign as w.
    if (resids != nullptr) resids[at] = d * y[at] - w;
    if ((stderrs != nullptr || xvx != nullptr) && r.covariance != nullptr) {
      const double q = numerics::QuadraticForm(r.covariance, x.data(), n);
      // XVX receives the form as computed from the stored matrix, before the factor k is applied.
      if (xvx != nullptr) xvx[at] = q;
      // Adding s2 makes this the error of predicting a new observation, not just of the fitted
      // value. In covariance mode 1 with q = 0.25 and s2 = 4, the result is sqrt(1 + 4), about
      // 2.24.
      if (stderrs != nullptr) stderrs[at] = std::sqrt(q * k + s2);
    }
    if (choice) {
      const ChoiceValues v = Choice(distribution, w);
      if (density != nullptr) density[at] = v.density;
      if (cdf != nullptr) cdf[at] = v.cdf;
      if (mills != nullptr) mills[at] = v.mills;
      if (dmills != nullptr) dmills[at] = v.dmills;
      if (weight != nullptr) weight[at] = v.weight;
    }
  }
  // Stops before the means are formed, since they divide by used.
  if (used == 0) runtime::ReportError(510);
  std::vector<double> means(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i)
    means[static_cast<std::size_t>(i)] = static_cast<double>(sum[static_cast<std::size_t>(i)] / static_cast<long double>(used));
  language::SetReservedArray("%MEANV", n, 1, means.data());
  std::vector<double> point;
  if (auto* vector = static_cast<language::MATRIX*>(OptionObject(kXve))) {
    auto* data = static_cast<double*>(language::MATRIX::DataAtLeast(vector, 0));
    // Only the number of elements must match, so a row vector and a column vector both work.
    if (vector->ElementCount() != n) runtime::ReportError(605, static_cast<long>(n), 1L, static_cast<long>(vector->Rows()), static_cast<long>(vector->Cols()));
    for (std::int64_t i = 0; i < n; ++i)
      if (!runtime::IsValidValue(data[i])) data[i] = means[static_cast<std::size_t>(i)];
    point.assign(data, data + n);
  } else if (OptionSwitch(kAtm)) {
    // Reached only without a vector, so XVECTOR takes precedence over ATMEAN.
    point = means;
  }
  // Without a vector or the means switch, the %PRJ variables keep whatever they held before.
  if (point.empty()) return;
  long double xb = 0.0L;
  for (std::int64_t i = 0; i < n; ++i) xb += static_cast<long double>(point[static_cast<std::size_t>(i)]) * b[static_cast<std::size_t>(i)];
  // The scale and sign in d apply here too, but the bounds do not: they vary by entry, and this
  // point belongs to none.
  const double w = static_cast<double>(xb) * d;
  const double q = r.covariance != nullptr ? numerics::QuadraticForm(r.covariance, point.data(), n) : runtime::MissingValue();
  const ChoiceValues v = Choice(distribution, w);
  language::SetReservedScalar("%PRJFIT", w);
  language::SetReservedScalar("%PRJSTDERR", std::sqrt(q * k + s2));
  language::SetReservedScalar("%PRJDENSITY", v.density);
  language::SetReservedScalar("%PRJCDF", v.cdf);
}

}  // namespace quob::transform
