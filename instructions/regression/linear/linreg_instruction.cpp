// LINREG's estimation: sample, least squares in extended precision or from stored cross
// moments, instrument mode, CREATE, covariance, fit statistics and the publication of the results.
#include "instructions/regression/linear/linreg_instruction.h"
#include "instructions/regression/linear/linreg_report.h"

#include <cmath>
#include <cstring>

#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/extended_least_squares.h"
#include "estimation/least_squares/instrument_list.h"
#include "estimation/panel/panel_grouping.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/stored_series.h"
#include "language/frml.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/working_calendar.h"
#include "numerics/distributions.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::ESample;
using estimation::Pair;
using estimation::RegressionResults;

constexpr int kNoLastRegression = 1401;
constexpr int kNoSeries = 506;
constexpr int kNoInstruments = 1408;
constexpr int kNoDegreesOfFreedom = 4122;
constexpr int kColumnDropped = 4123;
constexpr std::int32_t kKindLinreg = 127;
// A bit tested in the state of the last regression. LINREG's own 127 contains it (127 & 16 = 16),
// so its results can be taken up again.
constexpr std::int32_t kKindReusable = 0x10;
// The logarithm of 2 pi, with its half below, for the two forms of the normal log likelihood in
// FitOf.
constexpr double kLog2Pi = 1.8378770664093453;
constexpr double kHalfLog2Pi = 0.9189385332046728;
constexpr int kPublishLinreg = 0x6F;

// The values of a formula over the sample, entry-indexed (0..end), excluding entries by
// mode 1 (missing) or 3 (missing or not positive); empty when the formula is not given.
std::vector<double> EntryValues(ESample& s, const language::EntryFormula* formula, int mode) {
  // An empty result means "no such option" to the callers, who then leave the sample's pointer
  // null.
  if (formula == nullptr || formula->IsMissingSeriesReference()) return {};
  const double* values = language::ESample::EvaluateSeries(s, formula, mode);
  if (values == nullptr) return {};
  // EvaluateSeries counts from the start of the sample, the result from entry 0. With start 5 and
  // end 8 there are 9 slots: 0 to 4 stay missing and values[0] goes to slot 5.
  std::vector<double> out(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  for (std::int64_t t = s.start; t <= s.end; ++t) out[static_cast<std::size_t>(t)] = values[t - s.start];
  return out;
}

// Arrays the sample points at while the estimation runs.
struct SampleStore {
  // The sample holds bare pointers into these vectors, so the store must outlive its use and the
  // vectors must not be resized once the pointers are set.
  std::vector<double> spread, weight, clusters;
  std::vector<std::int64_t> map;
};

// Range, fitting, SMPL, missing values, SPREAD, WEIGHT, the entry map and the clusters.
void BuildSample(ESample& s, SampleStore& store, const LinregRequest& q, const std::vector<Pair>& pairs,
                 language::SERIES* dependent) {
  // The order matters: the series narrow the range first, then SMPL and missing values exclude
  // entries, and Normalize settles the range. Only then are the formulas evaluated, because
  // EntryValues sizes and indexes its arrays by that range.
  s.start = q.start;
  s.end = q.end;
  s.pending = true;
  language::ESample::FitToSeries(s, dependent, 0);
  ESample::IncludeSeries(s, pairs);
  if (q.iv.active) ESample::IncludeSeries(s, estimation::InstrumentList());
  language::ESample::ApplySmpl(s, q.smpl);
  language::ESample::DropMissing(s, dependent, 0);
  ESample::MarkMissing(s, pairs);
  if (q.iv.active) ESample::MarkMissing(s, estimation::InstrumentList());
  language::ESample::Normalize(s);
  store.spread = EntryValues(s, q.spread, 3);
  store.weight = EntryValues(s, q.weight, 1);
  if (q.covariance.cluster != nullptr) store.clusters = EntryValues(s, q.covariance.cluster, 1);
  // Comes after the formulas, since their missing or invalid values exclude entries too.
  language::ESample::Check(s);
  if (!store.spread.empty()) s.spread = store.spread.data();
  if (!store.weight.empty()) s.weight = store.weight.data();
  if (q.shuffle != nullptr) {
    // The map series holds integers, read directly from its storage; StorageFirst is the entry of
    // its first element, so it is subtracted from t.
    const auto* data = static_cast<const std::int64_t*>(language::SERIES::Reserve(q.shuffle, {s.start, s.end}, "Using"));
    store.map.assign(static_cast<std::size_t>(s.end + 1), 0);
    for (std::int64_t t = s.start; t <= s.end; ++t)
      store.map[static_cast<std::size_t>(t)] = data[t - q.shuffle->StorageFirst()];
    s.entry_map = store.map.data();
    ESample::CheckEntryMap(s, s.start, s.end);
  }
}

// Residual sums over the sample, the counts and the degrees of freedom.
void ResidualSums(RegressionResults& r) {
  // Sums are over weighted values, while the residuals themselves stay unweighted. Entries that
  // are excluded or have a missing residual do not count.
  const ESample& s = r.sample;
  double sy = 0, syy = 0, rss = 0, jacobian = 0, usum = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    const double u = r.residuals[t];
    if (!s.Included(t) || !runtime::IsValidValue(u)) continue;
    // The residual belongs to position t, but the dependent variable, SPREAD and WEIGHT are read
    // at the entry that t maps to under a shuffle.
    const std::int64_t k = s.Mapped(t);
    double factor = 1.0;
    if (s.spread != nullptr) {
      // SPREAD is a variance, so the factor is the inverse of its root: a spread of 4 scales by
      // 0.5 and adds log 0.5, about -0.693, to the Jacobian of the likelihood.
      factor = 1.0 / std::sqrt(s.spread[k]);
      jacobian += std::log(factor);
    }
    // WEIGHT multiplies the squares, so a weight of 4 doubles the residual. Unlike SPREAD it adds
    // nothing to the Jacobian.
    if (s.weight != nullptr) factor *= std::sqrt(s.weight[k]);
    const double wu = factor * u, wy = factor * r.dependent_values[k];
    usum += wu;
    rss += wu * wu;
    sy += wy;
    syy += wy * wy;
  }
  r.rss = rss;
  r.sum_y = sy;
  r.sum_yy = syy;
  r.sum_residuals = usum;
  r.log_jacobian = jacobian;
  RegressionResults::CountObservations(r);
  const std::int64_t df = r.DegreesOfFreedom();
  // Zero degrees of freedom give a variance of 0 instead of a division by zero.
  r.seesq = df != 0 ? rss / static_cast<double>(df) : 0.0;
}

// Fit statistics, log likelihood and Durbin-Watson, as the report lays them out.
FitStatistics FitOf(RegressionResults& r) {
  FitStatistics f;
  const double n = static_cast<double>(r.Observations());
  // Degrees of freedom of the dependent variable about its mean, reduced by DFC as those of the
  // regression are.
  const double e = n - static_cast<double>(r.AdjustmentA()) - 1.0;
  const double df = static_cast<double>(r.DegreesOfFreedom());
  f.mean_y = n > 0 ? r.sum_y / n : 0.0;
  const double tss = r.sum_yy - f.mean_y * r.sum_y;
  f.variance_y = e != 0 ? tss / e : 0.0;
  // Mode 1 keeps the variance already in the record, mode 2 fixes it at 1, and otherwise it is RSS
  // / n.
  if (r.variance_mode != 1) r.ml_variance = r.variance_mode == 2 ? 1.0 : (n > 0 ? r.rss / n : 0.0);
  if (f.variance_y > 0) {
    // With a total sum of squares of 200 and an RSS of 50 this is 0.75. A dependent variable
    // without variance takes the other branch, where both measures are 0.
    f.rsquared = 1.0 - r.rss / tss;
    f.rbarsq = 1.0 - r.seesq / f.variance_y;
  } else {
    f.rsquared = f.rbarsq = f.variance_y = 0.0;
  }
  f.see = std::sqrt(r.seesq);
  f.sd_y = std::sqrt(f.variance_y);
  f.has_rsquared = r.least_squares && r.sum_yy > 0;
  if (r.sum_yy > 0) {
    f.uncentered = 1.0 - r.rss / r.sum_yy;
    f.trsq = n * f.uncentered;
  }
  // Mode 0 puts the estimated variance RSS / n into the likelihood; the other modes use a variance
  // of 1. There, an RSS of 10 over 10 entries without SPREAD gives -5 - 9.189 = -14.189.
  if (r.variance_mode == 0) r.log_likelihood = r.log_jacobian - n / 2.0 * (1.0 + kLog2Pi + std::log(r.rss / n));
  else r.log_likelihood = r.log_jacobian - r.rss / 2.0 - n * kHalfLog2Pi;
  f.residual_sum = r.sum_residuals;
  // The F test of all slopes makes sense only if the regressors span a constant, which is judged
  // by residuals that sum to nearly zero. The condition e != df keeps the numerator's degrees of
  // freedom from being zero.
  f.has_f = r.covariance_mode == 1 && f.variance_y != 0 && df > 0 && r.least_squares &&
            std::fabs(r.sum_residuals) < 1e-4 * std::sqrt(r.rss) && e != df && f.rsquared < 1.0;
  if (f.has_f) {
    // With df = 27, e = 29 and an R-squared of 0.75 this is 27 * 0.75 / (0.25 * 2) = 40.5.
    f.fstat = df * f.rsquared / ((1.0 - f.rsquared) * (e - df));
    f.fsignif = numerics::FTestSignif(f.fstat, e - df, df);
  }
  // Durbin-Watson skips gaps: the first residual after an excluded stretch is compared with the
  // last one used before it. Residuals 1, -1, 1 give 8 / 3.
  double num = 0, den = 0, previous = 0;
  bool have_previous = false;
  for (std::int64_t t = r.sample.start; t <= r.sample.end; ++t) {
    const double u = r.residuals[t];
    if (!r.sample.Included(t) || !runtime::IsValidValue(u)) continue;
    den += u * u;
    if (have_previous) num += (u - previous) * (u - previous);
    previous = u;
    have_previous = true;
  }
  f.durbin = den != 0 ? num / den : 0.0;
  return f;
}

// "%JSTAT", "%JSIGNIF" and "%NDFJ" as the report states them: by the J mode, J divided by
// the residual variance (-2), its significance kept (2) or from the chi-squared.
void PublishJ(const RegressionResults& r) {
  double j = 0.0, signif = 0.0, df = r.j_df;
  int mode = r.j_mode;
  // Without overidentifying restrictions there is nothing to test, and all three variables are
  // published as 0.
  if (!runtime::IsValidValue(df) || df == 0) mode = 0;
  if (mode != 0) {
    j = r.j_stat;
    // The weights of this mode leave out the residual variance, so J is scaled here: a criterion
    // of 12 with a variance of 4 becomes 3.
    if (mode == -2) j = r.seesq != 0 ? j / r.seesq : 0.0;
    signif = mode == 2 ? r.j_signif : (df > 0 ? numerics::ChiSquareSignif(j, df) : 0.0);
  } else {
    df = 0;
  }
  language::SetReservedScalar("%JSTAT", j);
  language::SetReservedScalar("%JSIGNIF", signif);
  language::SetReservedScalar("%NDFJ", static_cast<std::int64_t>(df));
}

void PublishFit(RegressionResults& r, const FitStatistics& f) {
  // When the fit has no R-squared, or below no F, the matching variables are not written here.
  if (f.has_rsquared) {
    language::SetReservedScalar("%TRSQ", f.trsq);
    language::SetReservedScalar("%TRSQUARED", static_cast<double>(r.Observations()) * f.rsquared);
    language::SetReservedScalar("%RBARSQ", f.rbarsq);
    language::SetReservedScalar("%RSQUARED", f.rsquared);
  }
  language::SetReservedScalar("%MEAN", f.mean_y);
  language::SetReservedScalar("%VARIANCE", f.variance_y);
  if (f.has_f) {
    language::SetReservedScalar("%FSTAT", f.fstat);
    language::SetReservedScalar("%FSIGNIF", f.fsignif);
  }
  language::SetReservedScalar("%LOGL", r.log_likelihood);
  PublishJ(r);
  language::SetReservedScalar("%DURBIN", f.durbin);
  // First-order autocorrelation implied by Durbin-Watson: 1.5 gives 0.25.
  language::SetReservedScalar("%RHO", 1.0 - f.durbin / 2.0);
}

// The covariance options record from the request (clusters or a lag window).
void SetCovarianceOptions(RegressionResults& r, LinregResult& out, const CovarianceRequest& c,
                          const SampleStore& store) {
  // A cluster formula that yielded no values counts as not given, and the lag window applies
  // instead.
  const bool clustered = c.cluster != nullptr && !store.clusters.empty();
  SetUpCovarianceOptions(r.options, out.window, c, clustered ? store.clusters.data() : nullptr, r.sample);
}

// HC1: the switch makes the kind 9; either way the factor is n/(n - B - DFC - nreg).
void SetHC1(RegressionResults& r, bool hc1_switch) {
  // Needs the counts and both adjustments in the record. B is rank minus regressors, so dropped
  // columns cost nothing: 100 entries and 5 regressors of rank 4 give 100 + 1 - 0 - 5 = 96.
  estimation::CovarianceOptions& o = r.options;
  if (hc1_switch) o.kind = estimation::kWindowHC1;
  o.hc1_degrees_of_freedom = r.Observations() - r.AdjustmentB() - r.AdjustmentA() - r.regressor_count;
}

// (X'X)^-1 S (X'X)^-1 into the record's covariance, from the extended bread when there is one.
void RobustCovariance(RegressionResults& r, const estimation::RowSource& rows, std::vector<long double>& bread) {
  const std::int64_t n = r.regressor_count;
  estimation::CovarianceContext context;
  estimation::CovarianceContext::Init(context, n, n, rows);
  context.options = &r.options;
  // r.covariance is input and output: it enters as the bread and leaves as the sandwich, so this
  // must run once per estimation.
  estimation::CovarianceContext::SetWeightMatrix(context, r.covariance);
  // A size mismatch means that no extended inverse fits the context, and the double version set
  // above stands alone. The caller's vector is emptied by the move.
  if (bread.size() == context.b.size()) context.bread_ext = std::move(bread);
  estimation::CovarianceContext::LeastSquaresCovariance(r.covariance, r.residuals, r.sample, context);
}

const char* WindowName(int kind) {
  static constexpr const char* kNames[] = {"User Input", "Flat", "Newey-West/Bartlett", "Newey-West/Bartlett",
                                           "Damped", "Parzen", "Quadratic Spectral", "Flat", "Panel Cluster",
                                           "White", "Flat"};
  // Kinds start at -1 for a user window, hence the shift by one; a number outside the table reads
  // as "Flat".
  return kind >= -1 && kind <= 9 ? kNames[kind + 1] : "Flat";
}

std::string StdErrorNote(const RegressionResults& r) {
  if (!r.robust_note) return "";
  const estimation::CovarianceOptions& o = r.options;
  // Clusters, HC1 and HC2 have texts of their own and are named before the lag count is looked at.
  if (o.kind == estimation::kWindowClustered || o.kind == kWindowPanel) return "With Clustered Standard Error Calculations";
  if (o.kind == estimation::kWindowHC1) return "With HC(1) Standard Error Calculations";
  if (o.kind == estimation::kWindowHC2) return "With HC(2) Standard Error Calculations";
  char text[160];
  if (o.lags != 0) {
    if (o.kind == kWindowQuadratic)
      std::snprintf(text, sizeof text, "With Quadratic Spectral Standard Errors, Bandwidth %8.3f", o.lag_setting);
    else
      std::snprintf(text, sizeof text, "HAC Standard Errors with %s Window and %ld Lags", WindowName(o.kind),
                    static_cast<long>(o.lags));
    return text;
  }
  return r.least_squares ? "With Heteroscedasticity-Consistent (Eicker-White) Standard Errors"
                         : "With Heteroscedasticity/Misspecification Adjusted Standard Errors";
}

// Regressors, dependent variable and sample: from the request, or the last regression's.
std::vector<Pair> TakeRegressors(const LinregRequest& q, language::SERIES*& dependent, RegressionResults& r) {
  dependent = q.dependent;
  // The last regression takes precedence over an equation. A dependent variable given in the
  // request overrides the one stored with either source.
  if (q.equation != nullptr && !q.reuse_last) {
    if (dependent == nullptr) dependent = q.equation->dependent;
    return estimation::CopyRegressorList(q.equation, false);
  }
  if (!q.reuse_last) return q.regressors;
  // Tested before the record is read, since both the regressors and the caller's saved sample come
  // from it.
  if (!estimation::LastRegressionExists() || (estimation::LastRegressionRecord().state & kKindReusable) == 0)
    runtime::ReportError(kNoLastRegression);
  RegressionResults::Reset(r);
  if (dependent == nullptr) dependent = r.dependent;
  return std::vector<Pair>(r.Pairs(), r.Pairs() + r.regressor_count);
}

// DEFINE (or, without it, EQUATION) receives the results; FRML is rebuilt from them.
void StoreOutputs(const RegressionResults& r, const LinregRequest& q, const double* residuals) {
  // DEFINE wins over EQUATION as the target, so an equation used as input is left alone when
  // another one is defined.
  RegressionResults::StoreInEquation(r, q.define != nullptr ? q.define : q.equation, residuals);
  if (q.frml != nullptr) {
    q.frml->BuildLinear(r.regressor_count, r.Pairs(), r.coefficients, nullptr, nullptr);
    q.frml->dependent = r.dependent;
    q.frml->variance = r.seesq;
  }
}

}  // namespace

// Settles regressors and sample, estimates by one of four paths, then computes sums, covariance
// and fit before publishing. The later steps read what the earlier ones leave in the record, so
// their order is part of the result.
LinregResult EstimateLinreg(const LinregRequest& q) {
  LinregResult out;
  RegressionResults& r = out.record;
  RegressionResults::Init(r);
  if (q.iv.active && estimation::InstrumentList().empty()) runtime::ReportError(kNoInstruments);
  language::SERIES* dependent = nullptr;
  RegressionResults last_copy;
  const std::vector<Pair> pairs = TakeRegressors(q, dependent, last_copy);
  if (dependent == nullptr) runtime::ReportError(kNoSeries);
  const auto n = static_cast<std::int64_t>(pairs.size());
  r.regressor_count = n;
  RegressionResults::Allocate(r, 0);
  if (n > 0) std::copy(pairs.begin(), pairs.end(), r.Pairs());

  // Declared at function level because r.sample points into it during the whole estimation.
  SampleStore store;
  if (q.reuse_last) {
    // The saved sample (its own copies of the mask, SPREAD, WEIGHT and map).
    r.sample = last_copy.sample;
    store.spread = last_copy.spread_copy;
    store.weight = last_copy.weight_copy;
    store.map = last_copy.map_copy;
    r.sample.spread = store.spread.empty() ? nullptr : store.spread.data();
    r.sample.weight = store.weight.empty() ? nullptr : store.weight.data();
    r.sample.entry_map = store.map.empty() ? nullptr : store.map.data();
    // The mask is not shared with the saved record: it is cleared and rebuilt from the copy, which
    // counts from the start of the sample.
    r.sample.mask = nullptr;
    if (!last_copy.mask_copy.empty()) {
      language::ESample::AllocateMask(r.sample);
      for (std::int64_t t = r.sample.start; t <= r.sample.end; ++t)
        if (last_copy.mask_copy[static_cast<std::size_t>(t - r.sample.start)] == 0) r.sample.Exclude(t);
    }
    // Missing cluster values exclude further entries, even from a saved sample.
    if (q.covariance.cluster != nullptr) store.clusters = EntryValues(r.sample, q.covariance.cluster, 1);
  } else if (q.cmoment) {
    MomentSample(r.sample, store.spread, store.weight, store.map);
    if (q.covariance.cluster != nullptr) store.clusters = EntryValues(r.sample, q.covariance.cluster, 1);
  } else {
    BuildSample(r.sample, store, q, pairs, dependent);
  }
  // Instruments with missing values exclude their entries from a sample taken as saved.
  if (q.iv.active && (q.reuse_last || q.cmoment)) ESample::MarkMissing(r.sample, estimation::InstrumentList());
  ESample& s = r.sample;
  r.dependent = dependent;
  // Indexed by entry number, with the slots before the start missing, to match how residuals and
  // SampleStore are indexed.
  out.dependent.assign(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  estimation::StoredSeries stored;
  if (estimation::StoredSeries::Of(dependent, &stored))
    for (std::int64_t t = s.start; t <= s.end; ++t) out.dependent[static_cast<std::size_t>(t)] = stored.At(t);
  else
    for (std::int64_t t = s.start; t <= s.end; ++t) out.dependent[static_cast<std::size_t>(t)] = dependent->Value(t);
  r.dependent_values = out.dependent.data();

  const bool chi = q.test_form == 2;
  r.covariance_mode = chi ? 2 : 1;
  r.variance_mode = chi ? 2 : 0;
  estimation::ColumnRows rows;
  // Built once the sample is final, because the rows refer to it by address.
  estimation::ColumnRows::Build(rows, pairs, &s);
  const CovarianceRequest& c = q.covariance;
  SetCovarianceOptions(r, out, c, store);
  estimation::Optimizer::Init(out.optimizer, n, false);
  out.optimizer.trace = q.iv.trace ? 1 : 0;
  if (q.iv.cvcrit_given && runtime::IsValidValue(q.iv.cvcrit)) out.optimizer.settings.criterion = q.iv.cvcrit;

  // CREATE takes precedence: with both options on, the supplied coefficients are used and no
  // instrumental estimation is run.
  const bool iv = q.iv.active && !q.create.active;
  const bool create = q.create.active;
  estimation::CovarianceContext context;
  std::vector<long double> bread;  // (X'X)^-1 in extended precision, least squares only
  if (create) {
    r.Rank() = CreateRegression(out, q, rows.source);
  } else if (q.cmoment && !iv) {
    std::vector<long double> b;
    // Only the coefficients and the inverse come from the stored moments; the residuals still need
    // a pass over the data.
    r.Rank() = MomentLeastSquares(r, dependent, b, bread);
    out.residuals.assign(static_cast<std::size_t>(s.end + 1), 0.0);
    estimation::ComputeResidualsExtended(out.residuals.data(), out.dependent.data(), rows.source, b.data(), n, s);
    r.residuals = out.residuals.data();
    std::copy(r.coefficients, r.coefficients + n, out.optimizer.x());
  } else if (!iv) {
    // Least squares: b = (X'X)^-1 X'y, (X'X)^-1 kept as the covariance (the bread).
    out.residuals.assign(static_cast<std::size_t>(s.end + 1), 0.0);
    estimation::ExtendedFit fit = estimation::ExtendedLeastSquares(rows.source, n, s, out.dependent.data(),
                                                                   r.coefficients, r.covariance, out.residuals.data());
    // The residuals come from the pass that summed the RSS, else from the coefficients.
    if (!fit.residuals_written && fit.coefficients.size() == static_cast<std::size_t>(n))
      estimation::ComputeResidualsExtended(out.residuals.data(), out.dependent.data(), rows.source,
                                           fit.coefficients.data(), n, s);
    else if (!fit.residuals_written)
      estimation::ComputeResiduals(out.residuals.data(), out.dependent.data(), rows.source, r.coefficients, n,
                                   std::vector<double>(static_cast<std::size_t>(n + 1)).data(), s);
    r.residuals = out.residuals.data();
    r.Rank() = fit.rank;
    // Keeps the extended inverse for RobustCovariance, which would otherwise have only its rounded
    // form.
    bread = std::move(fit.inverse);
    for (const std::int64_t j : fit.dropped) {
      char label[estimation::kLabelSize];
      estimation::RegressorLabel(pairs[static_cast<std::size_t>(j)], label);
      runtime::ReportWarning(kColumnDropped, label);
    }
    std::copy(r.coefficients, r.coefficients + n, out.optimizer.x());
  } else {
    out.residuals.assign(static_cast<std::size_t>(s.end + 1), 0.0);
    EstimateInstrumental(out, q, rows.source, context);
  }
  // Any explicit lag window, lag count or cluster choice counts, even if its value leads to no
  // lags.
  const bool windowed = c.window != kWindowNone || c.cluster != nullptr || c.lags_given || c.user_window_given;
  // A window by itself asks for robust errors, except when the instrument weights are
  // re-estimated: there it already shapes the weights, and only the robust switch adds the
  // sandwich.
  out.robust = !create && (c.robust || ((!iv || out.update == kUpdateNone) && windowed));
  if (out.robust || (iv && (out.update != kUpdateNone || q.iv.wmatrix != nullptr || q.iv.iwmatrix != nullptr)))
    r.covariance_mode = 2;

  // The record as the report and the publication read it.
  const std::int64_t used = create ? q.create.regressors_used : 0;
  r.state = kKindLinreg;
  r.covariance_switch = 1;
  r.AdjustmentA() = q.dfc;
  // Corrects the regressor count to the true rank: 5 regressors of rank 4 give -1. Under CREATE
  // the count of regressors used is taken off as well.
  r.AdjustmentB() = r.Rank() - used - n;
  // An estimated variance adds one parameter: rank 4 gives 5 in mode 0 and 4 when the variance is
  // fixed.
  r.FreeParameters() = r.Rank() + (r.variance_mode == 0 ? 1 : 0) - used;
  r.log_likelihood = runtime::MissingValue();
  ResidualSums(r);
  // Can be tested only after ResidualSums has made the counts, and concerns only a DFC that uses
  // up the entries.
  if (q.dfc > 0 && r.DegreesOfFreedom() <= 0)
    runtime::ReportError(kNoDegreesOfFreedom, q.dfc, r.Observations(), r.Rank());
  // Has to precede the covariance, which takes its correction from these options.
  if (out.robust) SetHC1(r, c.hc1);
  if (iv) InstrumentalCovariance(out, q, rows.source, context, out.robust);
  else if (out.robust) RobustCovariance(r, rows.source, bread);
  // Follows the covariance, because the expansion works on finished results; from here on the
  // record's own regressor count and pairs are used.
  if (q.unravel) estimation::RegressionResults::ExpandEncoded(r, 0);
  if (r.regressor_count > 0) estimation::FormatRegressorLabels(r.Pairs(), r.regressor_count, r.labels);
  // FitOf and StdErrorNote read these two flags, so they are set before both.
  r.least_squares = !iv && !create;
  r.robust_note = out.robust;
  out.fit = FitOf(r);
  if (create) out.method = "User";
  else if (iv) out.method = out.update == kUpdateNone ? "Instrumental Variables" : "GMM";
  else out.method = q.spread != nullptr ? "Weighted Least Squares" : "Least Squares";
  out.note = StdErrorNote(r);
  // The record outlives the local store, so it takes over the sample's arrays before being
  // published and returned.
  RegressionResults::TakeSampleArrays(r, s.end);
  PublishFit(r, out.fit);
  ReportLinreg(out, q);
  estimation::PublishRegression(r, q.vcv, kPublishLinreg);
  PublishIterations(out);
  if (iv) PublishInstrumental(out, context);
  language::StoreGlobalResiduals(out.residuals.data(), {s.start, s.end});
  StoreOutputs(r, q, out.residuals.data());
  return out;
}

}  // namespace quob::regression
