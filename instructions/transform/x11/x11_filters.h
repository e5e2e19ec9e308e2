// The moving averages of the X11 adjustment: Henderson trend filters with Musgrave end
// weights, the 3x3, 3x5 and stable seasonal filters and the centred 2 x s average.
// Arrays are contiguous: position j of a run of values is x[j * stride].
#pragma once
#include <cstdint>
#include <vector>

namespace quob::transform::x11 {

//! A symmetric set of f weights and end sets of f weights each; end set r serves the
//! (r + 1)-th position from either end, its first weight on the end value itself.
struct EndWeightFilter {
  std::vector<double> symmetric;
  std::vector<std::vector<double>> ends;
};

//! Seasonal filter choices.
enum class SeasonalChoice { k3x3, k3x5 };

//! The Musgrave end set of the symmetric weights w for a position with q values available
//! and I/C ratio: read from the end value inward, padded with zeros to w's length.
std::vector<double> MusgraveEndSet(const std::vector<double>& w, int q, double ratio);

//! The length-term Henderson filter with its (length - 1)/2 Musgrave end sets; the 7-term
//! filter takes the 5-term filter's end sets at ratio 0.001.
EndWeightFilter HendersonFilter(int length, double ratio);

//! The seasonal filter for a period class of j values (an empty symmetric set: stable).
EndWeightFilter SeasonalFilter(SeasonalChoice choice, std::int64_t j);

//! Applies the filter to count values x (stride apart) into out (same stride); the end
//! sets first, then the symmetric set where its window fits. With per_set_sum each
//! result is divided by the sum of its set's weights (quarterly data).
void ApplyFilter(const EndWeightFilter& filter, const double* x, double* out, std::int64_t count,
                 std::int64_t stride, bool per_set_sum);

//! Centred 2 x s moving average of count values into out, the s/2 end values repeating
//! the nearest one computed (out differs from x); fewer than s + 1 values all take their mean.
void CentredAverage(const double* x, double* out, std::int64_t count, int s);

//! Henderson length and end-weight ratio for the scaled I/C ratio d in iteration 1 (B),
//! 2 (C) or 3 (D).
struct TrendChoice {
  int length;
  double ratio;
};
TrendChoice ChooseTrendFilter(double d, int s, int iteration);

//! I/C ratio of irregular and trend over count values: mean absolute changes (relative in
//! multiplicative-type modes); 999 when the trend does not change.
double IrregularTrendRatio(const double* irregular, const double* trend, std::int64_t count, bool relative);

//! Trend-cycle of count values sa (s periods a year) in the iteration: the preliminary
//! (s + 1)-term filter gives the I/C ratio that selects the final filter. work holds
//! count doubles. Returns the length used.
int HendersonTrend(const double* sa, double* trend, std::int64_t count, int s, int iteration, bool multiplicative,
                   std::vector<double>& work);

//! Seasonal factors of count SI ratios by period class with the choice (stable for every
//! class under 5 years), centred by the 2 x s average (division when multiplicative).
void SeasonalFactors(const double* si, double* factors, std::int64_t count, int s, SeasonalChoice choice,
                     bool multiplicative, std::vector<double>& work);

//! Moving seasonality ratio of the SI ratios (the span ends with a complete year).
double MovingSeasonalityRatio(const double* si, std::int64_t count, int s, bool multiplicative);

}  // namespace quob::transform::x11
