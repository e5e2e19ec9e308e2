// The lag windows of LINREG's HAC covariance options.
#include <cmath>

#include "instructions/regression/linear/linreg_instruction.h"
#include "estimation/panel/panel_grouping.h"
#include "language/lag_window.h"
#include "language/matrix.h"
#include "runtime/errors/error_report.h"

namespace quob::regression {
namespace {

constexpr int kNoData = 601;
constexpr int kConflictingOptions = 1420;
constexpr int kWrongSize = 605;

}  // namespace

LagWindow ResolveLagWindow(const CovarianceRequest& c, const estimation::ESample& sample) {
  LagWindow w;
  // HC1 and HC2 are corrections of the plain robust covariance: no lag weights go with them.
  if ((c.window == kWindowHC1 || c.window == kWindowHC2) && static_cast<std::int64_t>(std::fabs(c.lags)) > 0)
    runtime::ReportError(kConflictingOptions, c.window == kWindowHC1 ? "LWINDOW=HC1" : "LWINDOW=HC2", "LAGS");
  language::LagWindow setup;
  std::vector<double> user(c.user_window);
  if (c.user_window_given) {
    if (user.empty()) runtime::ReportError(kNoData, "LWF");
    language::LagWindowSetupUser(&setup, user.data(), static_cast<std::int64_t>(user.size()));
  } else {
    language::LagWindowSetup(&setup, c.window, c.lags, c.damp, nullptr, nullptr, sample);
  }
  w.kind = setup.kind;
  w.lags = setup.half_length;
  if (w.lags <= 0) return w;
  w.weights.assign(setup.weights, setup.weights + 2 * w.lags + 1);
  if (!c.user_window_given) return w;
  // An asymmetric window enters the covariance through its symmetric part: the packed
  // middle matrix with the averaged weights (w(k) + w(-k))/2 is (S + S')/2, which gives
  // the same variances as the full S.
  for (std::int64_t k = 1; k <= w.lags; ++k) {
    double& up = w.weights[static_cast<std::size_t>(w.lags + k)];
    double& down = w.weights[static_cast<std::size_t>(w.lags - k)];
    if (up != down) up = down = 0.5 * (up + down);
  }
  return w;
}

const double* ZumeanOffsets(const language::MATRIX* v, std::int64_t n) {
  if (v == nullptr) return nullptr;
  if (v->RawData() == nullptr) runtime::ReportError(kNoData, v->Name());
  if (v->ElementCount() != n)
    runtime::ReportError(kWrongSize, static_cast<long>(n), 1L, static_cast<long>(v->Rows()), static_cast<long>(v->Cols()));
  return static_cast<const double*>(v->RawData());
}

void SetUpCovarianceOptions(estimation::CovarianceOptions& o, LagWindow& window, const CovarianceRequest& c,
                            const double* clusters, const estimation::ESample& sample) {
  if (clusters != nullptr) {
    o.kind = estimation::kWindowClustered;
    o.flags = estimation::kCovClustered;
    o.cluster_values = clusters;
    o.groups = estimation::GroupByValue(clusters, sample);
    window.kind = estimation::kWindowClustered;
    return;
  }
  window = ResolveLagWindow(c, sample);
  o.kind = window.kind;
  o.flags = estimation::kCovLagWindow;
  o.damping = std::fabs(c.damp);
  o.lag_setting = std::fabs(c.lags);
  o.lags = window.lags;
  o.window = window.weights.empty() ? nullptr : window.weights.data();
  o.symmetric = window.symmetric;
}

}  // namespace quob::regression
