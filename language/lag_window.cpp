// Lag window set-up: the kind rewrite, the half-length and the weights.
#include "language/lag_window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "language/matrix.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::language {

namespace {

// Turns a window request into a LagWindow record that covariance code can read lag by lag. A
// grouping series takes precedence over a user vector, and that over a coded kind. For a coded
// kind the setup resolves the kind, derives the half-length L from it, and then fills 2L + 1
// mirrored weights in temporary memory. By-group windows carry a list of distinct group values
// instead of weights.
constexpr int kNoData = 601;
constexpr int kBadLagSetting = 4120;
constexpr int kLagsCut = 4121;

// The damped kinds become flat for d = 0 and Bartlett for d = 1.
std::int32_t ResolveKind(std::int32_t kind, double d) {
  if (kind != kWindowDefault && kind != kWindowPower) return kind;
  if (d == 0.0) return kWindowFlat;
  if (d == 1.0) return kWindowBartlett;
  return kWindowPower;
}

// The lags a setting asks for, at most the range length minus one.
std::int64_t LagsOfSetting(double width, const ESample& sample) {
  // Tested before the cast, since converting a non-finite or too large double to an integer is
  // undefined.
  if (!std::isfinite(width) || width > kMaxLagSetting) runtime::ReportError(kBadLagSetting, width);
  // The fraction is dropped: a width of 4.9 gives 4 lags, while WeightAt still divides by 5.9.
  const auto lags = static_cast<std::int64_t>(width);
  const std::int64_t most = std::max<std::int64_t>(sample.end - sample.start, 0);
  if (lags <= most) return lags;
  runtime::ReportWarning(kLagsCut, width, most);
  return most;
}

std::int64_t HalfLength(std::int32_t kind, double width, const ESample& sample) {
  const std::int64_t periods = PanelPeriods();
  switch (kind) {
    case kWindowQuadraticSpectral: {
      const std::int64_t length = sample.end - sample.start;
      // This kind weights every lag of the range, whatever the width; in a panel no lag reaches
      // beyond one individual's periods.
      return periods > 0 ? std::min(length, periods - 1) : length;
    }
    case kWindowPanelFlat: return periods > 0 ? periods - 1 : 0;
    case kWindowNone: case kWindowHC1: case kWindowHC2: return 0;
    default: return LagsOfSetting(width, sample);
  }
}

double WeightAt(std::int32_t kind, std::int64_t i, std::int64_t half_length, double width, double d) {
  // Dividing by width + 1 keeps the last lag's weight above zero: with width 4 the Bartlett
  // weights are 1, 0.8, 0.6, 0.4, 0.2.
  const double f = static_cast<double>(i) / (width + 1.0);
  switch (kind) {
    case kWindowBartlett1: case kWindowBartlett: return 1.0 - f;
    case kWindowPower: return std::pow(1.0 - f, d);
    case kWindowParzen:
      // With width 4 and L = 4, lag 2 takes the first branch (f = 0.4, weight 0.424) and lag 3 the
      // second (f = 0.6, weight 0.128).
      return i <= half_length / 2 ? 1.0 - 6.0 * f * f * (1.0 - f) : 2.0 * std::pow(1.0 - f, 3.0);
    case kWindowQuadraticSpectral: {
      // The formula below is 0/0 at lag 0, where its limit is 1.
      if (i == 0) return 1.0;
      const double x = 6.0 * std::numbers::pi * f / 5.0;
      return 25.0 / (12.0 * std::numbers::pi * std::numbers::pi * f * f) * (std::sin(x) / x - std::cos(x));
    }
    default: return 1.0;
  }
}

void SetupByGroup(LagWindow* w, const SERIES* grouping, const ESample& sample) {
  w->kind = kWindowByGroup;
  w->ready = 4;
  w->grouping = grouping;
  w->mask = sample.mask;
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    const double v = grouping->Value(t);
    if (runtime::IsValidValue(v) && sample.Included(t)) w->groups.push_back(v);
  }
  // std::unique drops only adjacent repeats, so the values are sorted first: 3, 1, 3, 2 becomes 1,
  // 2, 3.
  std::sort(w->groups.begin(), w->groups.end());
  w->groups.erase(std::unique(w->groups.begin(), w->groups.end()), w->groups.end());
}

void SetupUser(LagWindow* w, MATRIX* user) {
  if (user->RawData() == nullptr) runtime::ReportError(kNoData, user->Name());
  LagWindowSetupUser(w, static_cast<double*>(user->RawData()), user->Rows() == 1 ? user->Cols() : user->Rows());
}

}  // namespace

void LagWindowSetupUser(LagWindow* w, double* values, std::int64_t length) {
  w->kind = kWindowUser;
  w->ready = 1;
  w->half_length = (length - 1) / 2;
  // The caller's values are viewed, not copied, so they must outlive the record.
  w->weights = values;
  w->symmetric = true;
  // Elements are compared exactly, from the ends inward: for length 5, element 4 with 0, then 3
  // with 1.
  for (std::int64_t i = 0; i < w->half_length && w->symmetric; ++i)
    w->symmetric = w->weights[2 * w->half_length - i] == w->weights[i];
}

void LagWindowSetup(LagWindow* window, std::int32_t kind, double bandwidth, double damping, MATRIX* user,
                    const SERIES* grouping, const ESample& sample) {
  *window = LagWindow{};
  if (grouping != nullptr) return SetupByGroup(window, grouping, sample);
  window->damping = std::fabs(damping);
  window->width = std::fabs(bandwidth);
  // Kinds that ignore the width never reach LagsOfSetting, so NaN is caught here for them and for
  // user windows.
  if (std::isnan(window->width)) runtime::ReportError(kBadLagSetting, bandwidth);
  window->ready = 1;
  if (user != nullptr) return SetupUser(window, user);
  window->kind = ResolveKind(kind, window->damping);
  const std::int64_t L = HalfLength(window->kind, window->width, sample);
  window->half_length = L;
  // Without lags weights stays null, and Weight must not be called.
  if (L <= 0) return;
  auto* w = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(2 * L + 1)));
  for (std::int64_t i = 0; i <= L; ++i)
    w[L + i] = w[L - i] = WeightAt(window->kind, i, L, window->width, window->damping);
  window->weights = w;
}

}  // namespace quob::language
