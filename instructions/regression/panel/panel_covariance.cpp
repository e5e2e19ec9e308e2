// The sandwich covariance of the panel regressions.
#include "instructions/regression/panel/panel_covariance.h"

#include <cmath>

#include "estimation/covariance/covariance_engines.h"
#include "instructions/regression/panel/panel_setup.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/matrix.h"
#include "runtime/errors/error_report.h"

namespace quob::regression {
namespace {

// Turns the robust options into a request and later replaces a regression record's covariance by
// the sandwich. ReadPanelRobust settles on either cluster values or a lag window, and
// ApplyPanelRobust copies that choice into the record's covariance options and runs the engine.
// The second step needs r.covariance to hold the bread already, because the same array serves as
// weight matrix and as output.
constexpr int kNoData = 601;

}  // namespace

PanelRobustRequest ReadPanelRobust(estimation::ESample& s, const transform::CompiledFormula& cluster,
                                   const PanelRobustOptions& options) {
  PanelRobustRequest q;
  // A window, lags or clusters turn the request on even when ROBUST itself is off.
  q.on = interp::OptionOn(options.robust) || interp::OptionWritten(options.window) ||
         interp::OptionWritten(options.lags) || cluster.Given();
  if (!q.on) return q;
  // Clusters win: the lag and window options are then not read at all.
  if (cluster.Given()) {
    FormulaEntryValues(s, cluster, q.clusters);
    return q;
  }
  CovarianceRequest c;
  c.robust = true;
  c.lags_given = interp::OptionWritten(options.lags);
  // The sign of LAGS is dropped, so -4 asks for 4 lags.
  c.lags = c.lags_given ? std::fabs(interp::OptionRealValue(options.lags)) : 0.0;
  q.lag_setting = c.lags;
  c.window = interp::OptionWritten(options.window) ? static_cast<int>(interp::OptionCount(options.window)) : kWindowNone;
  if (c.window == kWindowDamped || (c.window == kWindowNone && c.lags_given)) c.window = kWindowFlat;
  c.user_window_given = interp::OptionWritten(options.form);
  if (c.user_window_given) {
    const language::MATRIX* m = interp::OptionArray(options.form);
    if (m == nullptr || m->RawData() == nullptr) runtime::ReportError(kNoData, m != nullptr ? m->Name() : "LWF");
    const auto* d = static_cast<const double*>(m->RawData());
    c.user_window.assign(d, d + m->ElementCount());
  }
  q.window = ResolveLagWindow(c, s);
  return q;
}

void ApplyPanelRobust(estimation::RegressionResults& r, const PanelRobustRequest& q,
                      const std::vector<std::vector<double>>& used, double scale) {
  estimation::CovarianceOptions& o = r.options;
  // Non-empty cluster values are the mark that selects clustering over the lag window.
  if (!q.clusters.empty()) {
    o.kind = estimation::kWindowClustered;
    o.flags = estimation::kCovClustered;
    // The options keep bare pointers into the request, here and for the window weights below, so q
    // must outlive any later use of r.options.
    o.cluster_values = q.clusters.data();
    o.groups = estimation::GroupByValue(q.clusters.data(), r.sample);
  } else {
    o.kind = q.window.kind;
    o.flags = estimation::kCovLagWindow;
    o.lag_setting = q.lag_setting;
    o.lags = q.window.lags;
    o.window = q.window.weights.empty() ? nullptr : q.window.weights.data();
    o.symmetric = q.window.symmetric;
  }
  o.hc1_degrees_of_freedom = r.DegreesOfFreedom();
  const std::int64_t k = r.regressor_count;
  std::vector<estimation::ColumnReader> readers;
  for (const std::vector<double>& column : used)
    readers.push_back(estimation::ColumnReader::OfArray(column.data(), 0, static_cast<std::int64_t>(column.size()) - 1, 0));
  estimation::ColumnRows rows;
  estimation::ColumnRows::BuildFromColumns(rows, readers, &r.sample);
  estimation::CovarianceContext context;
  estimation::CovarianceContext::Init(context, k, k, rows.source);
  context.options = &r.options;
  estimation::CovarianceContext::SetWeightMatrix(context, r.covariance);
  estimation::CovarianceContext::LeastSquaresCovariance(r.covariance, r.residuals, r.sample, context);
  // The covariance is a packed triangle: with k = 3 regressors, 3 * 4 / 2 = 6 elements are scaled.
  for (std::int64_t i = 0; i < k * (k + 1) / 2; ++i) r.covariance[i] *= scale;
  r.covariance_mode = 2;
  r.robust_note = true;
}

}  // namespace quob::regression
