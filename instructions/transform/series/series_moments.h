// Weighted moments and fractiles of a series over a sample, and the descriptive
// statistics that STATS derives from them.
#pragma once
#include <array>
#include <cstdint>

#include "language/sample.h"

namespace quob::language {
class SERIES;
}

namespace quob::transform {

//! The values a sample gives: entry i reads the series at shuffle[i - start] (or i), with
//! the weight weights[e - start] of the entry e read (or 1).
struct SampleValues {
  const language::SERIES* series = nullptr;
  const language::ESample* sample = nullptr;
  const double* weights = nullptr;       //!< by entry - start; null: all 1
  const std::int64_t* shuffle = nullptr; //!< by position - start; null: identity
};

//! Sums over the included entries whose value is not missing.
struct Moments {
  std::int64_t n = 0;   //!< values used
  double w = 0.0;       //!< sum of weights (n without weights)
  double w2 = 0.0;      //!< sum of squared weights
  double mean = 0.0;    //!< weighted mean
  double m2 = 0.0, m3 = 0.0, m4 = 0.0;  //!< weighted moments about the mean (or zero)
};

//! Moments to the given order (0: count and mean only), about the mean when centred.
Moments SeriesMoments(const SampleValues& values, int order, bool centred);

//! What STATS reports; a statistic not computed is the missing value.
struct DescriptiveStatistics {
  std::int64_t n = 0, missing = 0;
  double effective = 0.0;  //!< K = (sum w)^2 / sum w^2
  double mean, variance, std_error, se_mean, t, t_signif;
  double skewness, skew_signif, kurtosis, kurt_signif, jarque_bera, jb_signif;
  bool has_skewness = false, has_kurtosis = false;
};

//! The moments' tests (centred: unbiased variance, adjusted skewness and excess kurtosis).
DescriptiveStatistics Describe(const Moments& m, std::int64_t range_count, bool centred);

//! One row of the fractile table: probability, report label, reserved variable.
struct FractileRow {
  double p;
  const char* label;
  const char* variable;
};

//! The fractiles STATS reports, in report order.
inline constexpr std::array<FractileRow, 11> kFractileTable{{
    {0.0, "Minimum", "%MINIMUM"}, {1.0, "Maximum", "%MAXIMUM"},
    {0.01, "01-%ile", "%FRACT01"}, {0.99, "99-%ile", "%FRACT99"},
    {0.05, "05-%ile", "%FRACT05"}, {0.95, "95-%ile", "%FRACT95"},
    {0.10, "10-%ile", "%FRACT10"}, {0.90, "90-%ile", "%FRACT90"},
    {0.25, "25-%ile", "%FRACT25"}, {0.75, "75-%ile", "%FRACT75"},
    {0.50, "Median ", "%FRACT50"},
}};

//! The fractiles of kFractileTable over the included non-missing values.
std::array<double, kFractileTable.size()> SampleFractiles(const SampleValues& values);

//! The values of the sample's positions (missing where excluded) and inclusion flags that
//! also drop missing values; both by position - start, in temporary memory.
std::int64_t GatherValues(const SampleValues& values, double** data, std::int16_t** include);

}  // namespace quob::transform
