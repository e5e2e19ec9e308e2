// The lag windows of LINREG's HAC covariance options.
#include <cmath>
#include <numbers>

#include "instructions/regression/linreg_instruction.h"
#include "runtime/error_report.h"

namespace quob::regression {
namespace {

constexpr int kNoData = 601;
constexpr int kConflictingOptions = 1420;

double WindowWeight(int kind, std::int64_t i, std::int64_t nlags, double g, double damp) {
  const double q = static_cast<double>(i) / (g + 1.0);
  switch (kind) {
    case kWindowNewey:
    case kWindowBartlett: return 1.0 - q;
    case kWindowDamped: return std::pow(1.0 - q, damp);
    case kWindowParzen: return i <= nlags / 2 ? 1.0 - 6.0 * q * q * (1.0 - q) : 2.0 * std::pow(1.0 - q, 3);
    case kWindowQuadratic: {
      if (q == 0.0) return 1.0;
      const double a = 6.0 * std::numbers::pi * q / 5.0;
      return 25.0 / (12.0 * std::numbers::pi * std::numbers::pi * q * q) * (std::sin(a) / a - std::cos(a));
    }
    default: return 1.0;
  }
}

}  // namespace

LagWindow ResolveLagWindow(const CovarianceRequest& c, std::int64_t range_length, std::int64_t panel_periods) {
  LagWindow w;
  const double g = std::fabs(c.lags), damp = std::fabs(c.damp);
  // HC1 and HC2 are corrections of the plain robust covariance: no lag weights go with them.
  if ((c.window == kWindowHC1 || c.window == kWindowHC2) && static_cast<std::int64_t>(g) > 0)
    runtime::ReportError(kConflictingOptions, c.window == kWindowHC1 ? "LWINDOW=HC1" : "LWINDOW=HC2", "LAGS");
  w.kind = c.window;
  if (c.user_window_given) {
    if (c.user_window.empty()) runtime::ReportError(kNoData, "LWF");
    w.kind = kWindowUser;
    w.lags = static_cast<std::int64_t>((c.user_window.size() - 1) / 2);
    w.weights.assign(c.user_window.begin(), c.user_window.begin() + 2 * w.lags + 1);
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
  if (w.kind == kWindowQuadratic) {
    w.lags = range_length - 1;
    if (panel_periods > 0 && panel_periods < range_length) w.lags = panel_periods - 1;
  } else if (w.kind == kWindowPanel) {
    w.lags = panel_periods > 0 ? panel_periods - 1 : 0;
  } else if (w.kind == kWindowWhite) {
    w.lags = 0;
  } else {
    w.lags = static_cast<std::int64_t>(g);
    if (w.kind == kWindowDamped || w.kind == kWindowNone)
      w.kind = damp == 0.0 ? kWindowFlat : (damp == 1.0 ? kWindowBartlett : kWindowDamped);
  }
  if (w.lags <= 0) return w;
  w.weights.assign(static_cast<std::size_t>(2 * w.lags + 1), 1.0);
  for (std::int64_t i = 0; i <= w.lags; ++i) {
    const double v = WindowWeight(w.kind, i, w.lags, g, damp);
    w.weights[static_cast<std::size_t>(w.lags + i)] = w.weights[static_cast<std::size_t>(w.lags - i)] = v;
  }
  return w;
}

}  // namespace quob::regression
