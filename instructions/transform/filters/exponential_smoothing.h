// Holt-Winters exponential smoothing: the initial state, the error-correction recursion
// and forecasts, for no, linear or exponential trend and no, additive or multiplicative
// seasonal terms.
#pragma once
#include <cstdint>
#include <vector>

#include "language/sample.h"

namespace quob::transform {

enum SmoothingTrend : int { kTrendNone = 1, kTrendLinear = 2, kTrendExponential = 3 };
enum SmoothingSeasonal : int { kSeasonalNone = 1, kSeasonalAdditive = 2, kSeasonalMultiplicative = 3 };

//! The form of one model and its data.
struct SmoothingModel {
  const double* y = nullptr;  //!< indexed by entry
  language::ESample sample;   //!< start..end with the inclusion mask
  int trend = kTrendNone;
  int seasonal = kSeasonalNone;
  std::int64_t span = 1;
  bool start_only = false;    //!< initial state from the first entries only
  bool constrain = false;     //!< fail outside the admissible parameter ranges
};

//! The working arrays of one fit, by position: level, trend, forecast and error at
//! start + i; seasonal at start - span + i.
struct SmoothingState {
  std::vector<double> level, trend, seasonal, fitted, errors;
  double sse = 0.0;
};

//! The initial level, trend and seasonal terms (by position 0..span-1) of a model.
struct SmoothingStart {
  double level = 0.0, trend = 0.0;
  std::vector<double> seasonal;
};

//! The initial state by regression on the position and seasonal means (one pass over the
//! sample, or 50 passes over its first entries with start_only or when a trend value is
//! not positive under a multiplicative seasonal).
SmoothingStart InitialSmoothingState(const SmoothingModel& model);

//! Runs the recursion from the initial state with internal parameters a = alpha, g = alpha gamma and
//! d = (1 - alpha) delta; false when it fails (an error beyond 1e100, a level that is
//! not positive in a multiplicative or exponential form, or a parameter outside its range
//! under constrain).
bool FitSmoothing(const SmoothingModel& model, const SmoothingStart& start, double a, double g, double d,
                  SmoothingState& state);

//! Values for steps 1..steps after the end, into out.
void SmoothingForecasts(const SmoothingModel& model, const SmoothingState& state, std::int64_t steps, double* out);

}  // namespace quob::transform
