// The BOXJENK outlier search: robust LM statistics of additive outliers, level shifts and
// temporary changes at every entry, forward addition of the largest while it passes the
// critical value, then backward deletion of the added ones that no longer do.
#include <cmath>
#include <cstdio>

#include "estimation/outlier_statistics.h"
#include "instructions/timeseries/arima/boxjenk_run.h"
#include "language/equation.h"
#include "language/working_calendar.h"
#include "numerics/packed_kernels.h"
#include "runtime/calendar/calendar.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Indexed directly by item kind, so AO, LS and TC must sit at the values of kItemAdditive,
// kItemLevelShift and kItemTemporary. The scan also needs those three to be consecutive, as it
// forms a kind by adding 0, 1 or 2 to kItemAdditive.
constexpr const char* kKindNames[] = {"", "", "AO", "LS", "TC"};

std::string OutlierName(int kind, std::int64_t entry) {
  char label[64], name[96];
  language::WorkingCalendar().EntryLabel(entry, label, true);
  const char* text = label;
  while (*text == ' ') ++text;
  std::snprintf(name, sizeof name, "%s(%s)", kKindNames[kind], text);
  return std::string(name).substr(0, 32);
}

// The unscaled LM statistic of a pattern.
double OutlierLMStatistic(BoxJenkRun& run, const ArimaArray& pattern, ArimaArray& z, ArimaArray& zt, std::vector<double>& xz) {
  ArimaModel& m = run.model;
  DifferencePattern(m, pattern, z);
  // A zero here can never win the scan, which replaces its best only on a strictly larger absolute
  // value.
  if (!StandardizedInnovations(m, z, zt)) return 0.0;
  const std::int64_t k = m.card_regressors;
  xz.assign(static_cast<std::size_t>(k), 0.0);
  double szz = 0, szu = 0;
  for (std::int64_t t = m.start; t <= m.end; ++t) {
    // An entry missing in either series is left out of all the sums, so they cover the same
    // sample.
    if (!m.Included(t) || !runtime::IsValidValue(zt[t]) || !runtime::IsValidValue(m.e[t])) continue;
    const double v = zt[t];
    for (std::int64_t j = 0; j < k; ++j) xz[static_cast<std::size_t>(j)] += m.standardized[static_cast<std::size_t>(j)][t] * v;
    szz += v * v;
    szu += v * m.e[t];
  }
  // What remains of the pattern's sum of squares once the regressors have explained their share;
  // regression_block acts as the inverse cross-product matrix. With one regressor, szz = 4, xz = 2
  // and a block value of 0.5, g = 4 - 2*0.5*2 = 2, and szu = 3 then gives 3/sqrt(2) = 2.12.
  double g = szz;
  for (std::int64_t i = 0; i < k; ++i)
    for (std::int64_t j = 0; j < k; ++j)
      g -= xz[static_cast<std::size_t>(i)] * numerics::SymmetricAt(m.regression_block.data(), i, j) * xz[static_cast<std::size_t>(j)];
  // A pattern that the regressors reproduce leaves only rounding noise in g. The tolerance is
  // relative to szz, so such a pattern scores 0 instead of a huge ratio.
  return std::fabs(g) > 1e-12 * std::fabs(szz) && g > 0 ? szu / std::sqrt(g) : 0.0;
}

}  // namespace

// Fills the undifferenced pattern from outlier_first to the end of the range. The level shift is
// -1 before t0 and 0 from t0 on, so it leaves the latest level alone and differs from a 0/1 step
// only by a constant.
void OutlierPattern(const BoxJenkRun& run, ArimaArray& out, int kind, std::int64_t t0) {
  const ArimaModel& m = run.model;
  // Reallocating only on a change of range lets the scan reuse one buffer; every entry is
  // overwritten below.
  if (out.first != run.outlier_first || out.last != m.end) out.Allocate(run.outlier_first, m.end);
  // Scales the decay to calendar time: monthly data give 1, 0.7, 0.49, while quarterly data have
  // factor 3*4/4 = 3 and give 1, 0.343, 0.118.
  const double factor = 12.0 / run.periods_per_year;
  for (std::int64_t t = out.first; t <= out.last; ++t) {
    double v = 0;
    if (kind == kItemAdditive) v = t == t0 ? 1.0 : 0.0;
    else if (kind == kItemLevelShift) v = t < t0 ? -1.0 : 0.0;
    else if (kind == kItemTemporary) v = t >= t0 ? std::pow(0.7, static_cast<double>(t - t0) * factor) : 0.0;
    out[t] = v;
  }
}

// Sums coefficient times undifferenced regressor over all items. The coefficients must be in item
// order, and the loops only add to out, so they count on Allocate leaving zeros.
void RegressionEffects(const BoxJenkRun& run, const double* coefficients, ArimaArray& out) {
  const ArimaModel& m = run.model;
  out.Allocate(run.outlier_first, m.end);
  ArimaArray pattern;
  for (std::int64_t j = 0; j < m.RegressionCount(); ++j) {
    const ArimaItem& item = m.items[static_cast<std::size_t>(j)];
    const double b = coefficients[j];
    if (item.kind != kItemSeries) {
      OutlierPattern(run, pattern, item.kind, item.entry);
      for (std::int64_t t = out.first; t <= out.last; ++t) out[t] += b * pattern[t];
      continue;
    }
    const language::SERIES* series = run.item_series[static_cast<std::size_t>(j)];
    const std::int64_t lag = run.item_lags[static_cast<std::size_t>(j)];
    for (std::int64_t t = out.first; t <= out.last; ++t) {
      const double v = language::IsConstantSeries(series) ? 1.0 : series->Value(t - lag);
      // A missing value adds nothing, rather than making the whole sum missing.
      if (runtime::IsValidValue(v)) out[t] += b * v;
    }
  }
}

// Applies the differencing polynomial, given as lag and coefficient terms. With terms (0, 1) and
// (1, -1), a level shift becomes 0 - (-1) = 1 at t0 and 0 elsewhere. The pattern must reach back
// before m.start by the longest lag, or the early entries come out missing.
void DifferencePattern(const ArimaModel& m, const ArimaArray& pattern, ArimaArray& out) {
  if (out.first != m.start || out.last != m.end) out.Allocate(m.start, m.end);
  for (std::int64_t t = m.start; t <= m.end; ++t) {
    if (!m.Included(t)) {
      out[t] = runtime::MissingValue();
      continue;
    }
    double v = 0;
    bool ok = true;
    for (const ArimaTerm& d : m.differencing) {
      const std::int64_t s = t - d.lag;
      if (!pattern.Has(s)) {
        ok = false;
        break;
      }
      v += d.coefficient * pattern[s];
    }
    out[t] = ok ? v : runtime::MissingValue();
  }
}

bool ForwardAdditionScan(BoxJenkRun& run, int pass) {
  ArimaModel& m = run.model;
  m.final_mode = true;
  // The GLS residuals at the current estimates (known-variance standardization).
  GLSResiduals(m, run.record.x());
  m.final_mode = false;
  ArimaArray absolute;
  absolute.Allocate(m.e.first, m.e.last);
  // A median-based scale is far less inflated by the outliers being sought than a root mean
  // square. The pointers are shifted by first so that they can be indexed by entry number.
  const double sigma = estimation::SampleMedian(m.e.values.data() - m.e.first, run.sample,
                                                absolute.values.data() - absolute.first);
  const bool printing = run.print || run.trace;
  if (printing) runtime::FormatOutput("\nForward Addition pass %d\n", pass);
  const bool ao = (run.tested & 1) != 0, ls = (run.tested & 2) != 0, tc = (run.tested & 4) != 0;
  if (run.trace) {
    runtime::FormatOutput("\nOutlier LM Statistics\n");
    runtime::FormatOutput("Period");
    int column = 14;
    if (ao) {
      runtime::FormatOutput("%*tAO", column);
      column += 10;
    }
    if (ls) {
      runtime::FormatOutput("%*tLS", column);
      column += 10;
    }
    if (tc) runtime::FormatOutput("%*tTC", column);
    runtime::FormatOutput("\n");
  }
  run.best = 0.0;
  run.best_entry = run.outlier_first;
  run.best_kind = kItemAdditive;
  ArimaArray pattern, z, zt;
  std::vector<double> xz;
  zt.Allocate(m.start, m.end);
  const double c = run.critical;
  for (std::int64_t i = run.outlier_first; i <= m.end; ++i) {
    double stats[3] = {0, 0, 0};
    const bool first = i == run.outlier_first, second = i == run.outlier_first + 1, last = i == m.end;
    // Skips patterns that duplicate another candidate. A level shift at the first entry is all
    // zeros; at the second it is minus an AO at the first; at the last it is an AO less a
    // constant. A temporary change at the last entry equals an AO there.
    const bool kinds[3] = {ao, ls && !first && !(ao && (second || last)), tc && !(ao && last)};
    for (int k = 0; k < 3; ++k) {
      if (!kinds[k]) continue;
      OutlierPattern(run, pattern, k + kItemAdditive, i);
      stats[k] = sigma > 0 && runtime::IsValidValue(sigma) ? OutlierLMStatistic(run, pattern, z, zt, xz) / sigma : 0.0;
    }
    if (run.trace) {
      char label[64];
      language::WorkingCalendar().EntryLabel(i, label, true);
      const char* text = label;
      while (*text == ' ') ++text;
      runtime::FormatOutput("%s", text);
      int column = 10;
      const bool tested[3] = {ao, ls, tc};
      for (int k = 0; k < 3; ++k) {
        if (!tested[k]) continue;
        runtime::FormatOutput("%*t%9.3lf%s", column, stats[k], std::fabs(stats[k]) > c ? "*" : "");
        column += 10;
      }
      runtime::FormatOutput("\n");
    }
    // The strict comparison keeps the earliest entry on ties, and AO before LS before TC within
    // one entry. The sign is kept in run.best.
    for (int k = 0; k < 3; ++k)
      if (std::fabs(stats[k]) > std::fabs(run.best)) {
        run.best = stats[k];
        run.best_entry = i;
        run.best_kind = k + kItemAdditive;
      }
  }
  run.best_name = OutlierName(run.best_kind, run.best_entry);
  const bool found = std::fabs(run.best) > c;
  if (run.trace) runtime::FormatOutput("\n");
  if (printing)
    runtime::FormatOutput("Largest t-statistic is %s=%9.3lf %s%7.3lf in abs value\n", run.best_name.c_str(), run.best,
                          found ? ">" : "<", c);
  return found;
}

// Uses the best_* fields left by ForwardAdditionScan. Appending keeps added outliers behind the
// first card_regressors items, where BackwardDeletionPass looks for them. No coefficient is
// computed here, so the model must be estimated again before that pass.
void AddBestOutlier(BoxJenkRun& run) {
  ArimaModel& m = run.model;
  ArimaArray pattern;
  OutlierPattern(run, pattern, run.best_kind, run.best_entry);
  ArimaItem item;
  item.kind = run.best_kind;
  item.entry = run.best_entry;
  DifferencePattern(m, pattern, item.data);
  m.items.push_back(std::move(item));
  run.item_labels.push_back(run.best_name);
  // Placeholders keep the lists parallel to m.items; RegressionEffects rebuilds an outlier from
  // its kind and entry instead.
  run.item_series.push_back(nullptr);
  run.item_lags.push_back(0);
}

// Drops at most one outlier per call and returns true if it did, since the remaining t-statistics
// change once the model is estimated again.
bool BackwardDeletionPass(BoxJenkRun& run, int pass) {
  ArimaModel& m = run.model;
  const std::int64_t k = m.RegressionCount();
  if (k == m.card_regressors) return false;
  m.final_mode = true;
  GLSResiduals(m, run.record.x());
  m.final_mode = false;
  double ssr = 0;
  for (std::int64_t t = m.start; t <= m.end; ++t)
    if (m.Included(t) && runtime::IsValidValue(m.e[t])) ssr += m.e[t] * m.e[t];
  const double s2 = m.likelihood_count > 0 ? ssr / static_cast<double>(m.likelihood_count) : 0.0;
  std::int64_t smallest = -1;
  double t_min = 0;
  for (std::int64_t j = m.card_regressors; j < k; ++j) {
    const double v = s2 * m.regression_block[static_cast<std::size_t>(numerics::PackedIndex(j, j))];
    // A variance that is not positive gives t = 0, which puts the item first in line for deletion.
    const double t = v > 0 ? m.regression[static_cast<std::size_t>(j)] / std::sqrt(v) : 0.0;
    // Picks the weakest by absolute value: from -4.1, 3.2 and 5.0 it takes 3.2, which is deleted
    // if the critical value is 3.5.
    if (smallest < 0 || std::fabs(t) < std::fabs(t_min)) {
      smallest = j;
      t_min = t;
    }
  }
  const bool printing = run.print || run.trace;
  if (printing) runtime::FormatOutput("\nBackwards Deletion Pass %d\n", pass);
  if (std::fabs(t_min) > run.critical) {
    if (printing)
      runtime::FormatOutput("No outliers to drop. Smallest t-statistic %9.3lf >%7.3lf in abs value\n", t_min, run.critical);
    return false;
  }
  const std::string name = run.item_labels[static_cast<std::size_t>(smallest)];
  if (printing) runtime::FormatOutput("Deleting %s with t-statistic %9.3lf\n", name.c_str(), t_min);
  const auto at = static_cast<std::ptrdiff_t>(smallest);
  // The four lists share one index, so all must lose the same position.
  m.items.erase(m.items.begin() + at);
  run.item_labels.erase(run.item_labels.begin() + at);
  run.item_series.erase(run.item_series.begin() + at);
  run.item_lags.erase(run.item_lags.begin() + at);
  // This trims the tail, not the deleted position, so columns after a deleted middle item must be
  // recomputed before use.
  m.standardized.resize(static_cast<std::size_t>(m.RegressionCount()));
  return true;
}

}  // namespace quob::timeseries
