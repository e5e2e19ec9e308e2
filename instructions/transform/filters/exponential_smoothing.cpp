// The initial state by regression on the position and seasonal means, then the recursion.
#include "instructions/transform/filters/exponential_smoothing.h"

#include <cmath>

#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Turns a smoothing model into a starting state, runs the error-correction recursion from it, and
// extrapolates the result. InitialSmoothingState produces the start that FitSmoothing needs, and
// SmoothingForecasts then reads the last level, trend and seasonal terms that a successful fit
// left in the state. No data is kept between calls, and a fit that gets past its parameter check
// resizes and refills each array, so one state object can serve many parameter trials. The series
// is indexed by entry, the working arrays by position from the sample start.
constexpr int kStartPasses = 50;
constexpr double kErrorLimit = 1e100;

// One or more passes of the regression and the seasonal means; false when a trend value
// is not positive under a multiplicative seasonal (the caller then starts over from the
// first entries only).
bool InitialPasses(const SmoothingModel& m, bool start_only, SmoothingStart& init) {
  const language::ESample& s = m.sample;
  const bool has_trend = m.trend != kTrendNone, has_seasonal = m.seasonal != kSeasonalNone;
  const bool mult = m.seasonal == kSeasonalMultiplicative, expo = m.trend == kTrendExponential;
  // Without a seasonal the span is 1, so x % span is 0 and one neutral term (0 added or 1
  // multiplied) passes through the same formulas.
  const std::int64_t span = has_seasonal ? m.span : 1;
  init.seasonal.assign(static_cast<std::size_t>(span), mult ? 1.0 : 0.0);
  // The entries used: every included one, or the first few included ones.
  std::vector<std::int64_t> used;
  // One entry per seasonal position plus one for the slope: span 4 with a trend takes the first 5
  // included entries.
  const std::int64_t wanted = span + (has_trend ? 1 : 0);
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (s.Included(t) && (!start_only || static_cast<std::int64_t>(used.size()) < wanted)) used.push_back(t);
  double c = 0.0, slope = 0.0;
  const int passes = start_only ? kStartPasses : 1;
  // Each pass regresses the values freed of the current seasonal terms, then re-estimates those
  // terms from what the line leaves. The first pass starts from neutral terms, so it sees the raw
  // values.
  for (int pass = 0; pass < passes; ++pass) {
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (std::int64_t t : used) {
      const std::int64_t x = t - s.start;
      const double season = init.seasonal[static_cast<std::size_t>(x % span)];
      double v = mult ? m.y[t] / season : m.y[t] - season;
      if (expo) v = std::log(v);
      const auto xd = static_cast<double>(x);
      sx += xd, sy += v, sxx += xd * xd, sxy += xd * v;
    }
    const auto n = static_cast<double>(used.size());
    const double mx = sx / n, my = sy / n;
    // The denominator is the spread of x. It is zero with a single entry, and then the slope stays
    // 0 and c is the mean.
    slope = has_trend && sxx - n * mx * mx != 0.0 ? (sxy - n * mx * my) / (sxx - n * mx * mx) : 0.0;
    c = my - slope * mx;
    if (!has_seasonal) break;
    std::vector<double> sum(static_cast<std::size_t>(span), 0.0), count(static_cast<std::size_t>(span), 0.0);
    for (std::int64_t t : used) {
      const std::int64_t x = t - s.start;
      double b = c + slope * static_cast<double>(x);
      if (expo) b = std::exp(b);
      // The logarithm of y / b below needs a positive b, and the negated test also catches NaN.
      // Over the full sample the attempt is given up; over the first entries only this entry is
      // left out.
      if (mult && !(b > 0.0)) {
        if (!start_only) return false;
        continue;
      }
      const auto p = static_cast<std::size_t>(x % span);
      sum[p] += mult ? std::log(m.y[t] / b) : m.y[t] - b;
      count[p] += 1.0;
    }
    double mean = 0.0;
    for (std::size_t p = 0; p < sum.size(); ++p) {
      sum[p] = count[p] > 0.0 ? sum[p] / count[p] : 0.0;
      mean += sum[p] / static_cast<double>(span);
    }
    // Centring makes additive terms sum to zero and multiplicative ones multiply to one: mean logs
    // 0.3 and 0.1 become exp(0.1) and exp(-0.1).
    for (std::size_t p = 0; p < sum.size(); ++p) init.seasonal[p] = mult ? std::exp(sum[p] - mean) : sum[p] - mean;
  }
  init.trend = !has_trend ? 0.0 : (expo ? std::exp(slope) : slope);
  init.level = expo ? std::exp(c) : c;
  if (mult) init.level /= init.seasonal[0];
  else if (has_seasonal) init.level -= init.seasonal[0];
  return true;
}

}  // namespace

SmoothingStart InitialSmoothingState(const SmoothingModel& m) {
  SmoothingStart init;
  // The second call reassigns the seasonal terms and overwrites level and trend, so nothing of the
  // abandoned pass survives. With start_only set there is no path that returns false.
  if (!InitialPasses(m, m.start_only, init)) InitialPasses(m, true, init);
  return init;
}

bool FitSmoothing(const SmoothingModel& m, const SmoothingStart& init, double a, double g, double d,
                  SmoothingState& st) {
  const language::ESample& s = m.sample;
  // With a = 0.3, g may reach 0.3 and d may reach 0.7, which keeps the underlying gamma and delta
  // within 0..1. The negated form rejects NaN as well.
  if (m.constrain && !(a >= 0.0 && a <= 1.0 && g >= 0.0 && g <= a && d >= 0.0 && d <= 1.0 - a)) return false;
  const bool has_trend = m.trend != kTrendNone, has_seasonal = m.seasonal != kSeasonalNone;
  const bool mult = m.seasonal == kSeasonalMultiplicative, expo = m.trend == kTrendExponential;
  const int code = (mult ? 1 : 0) + (expo ? 2 : 0);
  const std::int64_t span = has_seasonal ? m.span : 1;
  const std::int64_t n = s.end - s.start + 1;
  st.level.assign(static_cast<std::size_t>(n), 0.0);
  st.trend.assign(static_cast<std::size_t>(n), 0.0);
  st.fitted.assign(static_cast<std::size_t>(n), 0.0);
  st.errors.assign(static_cast<std::size_t>(n), 0.0);
  // The span extra slots in front hold the starting terms, so position i reads slot i (the term
  // one span earlier) and writes slot i + span.
  st.seasonal.assign(static_cast<std::size_t>(n + span), 0.0);
  for (std::int64_t p = 0; p < span; ++p) st.seasonal[static_cast<std::size_t>(p)] = init.seasonal[static_cast<std::size_t>(p)];
  // The loop starts at position 1 and never writes the slot of position 0, which position span
  // will read, so it is filled here.
  st.seasonal[static_cast<std::size_t>(span)] = init.seasonal[0];
  st.level[0] = init.level;
  st.trend[0] = init.trend;
  st.fitted[0] = m.y[s.start];
  st.errors[0] = 0.0;
  // Seasonal index of position i is i + span.
  double sse = 0.0;
  for (std::int64_t i = 1; i < n; ++i) {
    const std::int64_t t = s.start + i;
    const double l = st.level[static_cast<std::size_t>(i - 1)], b = st.trend[static_cast<std::size_t>(i - 1)];
    const double v = st.seasonal[static_cast<std::size_t>(i)];
    double f = 0.0;
    switch (code) {
      case 0: f = l + b + v; break;
      case 1: f = (l + b) * v; break;
      case 2: f = l * b + v; break;
      default: f = l * b * v; break;
    }
    // An excluded entry counts as error 0: the state moves on by its own forecast and the sum of
    // squares is unchanged.
    const double e = s.Included(t) ? m.y[t] - f : 0.0;
    // Written as a negation so that a NaN error ends the fit too.
    if (!(std::fabs(e) <= kErrorLimit)) return false;
    if (code != 0 && !(l > 0.0)) return false;
    double level = 0.0, trend = 0.0, season = v;
    switch (code) {
      case 0:
        level = l + b + a * e, trend = b + g * e, season = v + d * e;
        break;
      case 1:
        // Dividing by v brings the error to the scale of the level. With l = 100, b = 2, v = 1.1,
        // y = 117.2, a = 0.22 and g = 0.11, f is 112.2, e is 5, the level becomes 103 and the
        // trend 2.5.
        level = l + b + a * e / v, trend = b + g * e / v;
        season = v + d * e / level;
        break;
      case 2:
        level = l * b + a * e, trend = b + g * e / l, season = v + d * e;
        break;
      default:
        level = l * b + a * e / v, trend = b + g * e / (v * l);
        season = v + d * e / level;
        break;
    }
    st.level[static_cast<std::size_t>(i)] = level;
    // Without a trend, zero is stored whatever g is, so the next forecast adds nothing; likewise v
    // is carried on unchanged without a seasonal.
    st.trend[static_cast<std::size_t>(i)] = has_trend ? trend : 0.0;
    st.seasonal[static_cast<std::size_t>(i + span)] = has_seasonal ? season : v;
    st.fitted[static_cast<std::size_t>(i)] = f;
    st.errors[static_cast<std::size_t>(i)] = e;
    sse += e * e;
  }
  st.sse = sse;
  return true;
}

void SmoothingForecasts(const SmoothingModel& m, const SmoothingState& st, std::int64_t steps, double* out) {
  const bool mult = m.seasonal == kSeasonalMultiplicative, expo = m.trend == kTrendExponential;
  const std::int64_t span = m.seasonal != kSeasonalNone ? m.span : 1;
  const auto n = static_cast<std::int64_t>(st.level.size());
  if (n == 0) return;
  double level = st.level.back();
  const double trend = st.trend.back();
  for (std::int64_t h = 1; h <= steps; ++h) {
    level = expo ? level * trend : level + trend;
    // Seasonal of entry end + h repeats the one of end + h - span (positions cycle).
    const std::int64_t i = n - 1 + h;  // position of the forecast entry
    // Goes back by h / span rounded up, in whole spans, to land within the last span of the fit.
    // With n = 12, span = 4 and h = 5, i is 16, back is 8, and the slot read is 12.
    const std::int64_t back = i - span * ((h + span - 1) / span);
    const double v = st.seasonal[static_cast<std::size_t>(back + span)];
    out[h - 1] = mult ? level * v : level + v;
  }
}

}  // namespace quob::transform
