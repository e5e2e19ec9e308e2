// The statistics of the quick views: one series' moments, tests and extremes, and the
// table of descriptive statistics of several series, shown in report windows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datawindows/quickviews/quick_series.h"

namespace quob::datawindows {

//! The figures of "Statistics: %s" (missing where a figure is undefined).
struct SeriesStatistics {
  std::int64_t observations = 0;
  std::int64_t missing = 0;
  double mean = 0, variance = 0, std_error = 0, se_mean = 0;
  double t = 0, t_signif = 0;
  double skewness = 0, skew_signif = 0;
  double kurtosis = 0, kurt_signif = 0;
  double jarque_bera = 0, jb_signif = 0;
  double minimum = 0, maximum = 0;
  bool has_t = false;         //!< s is not 0
  bool has_skewness = false;  //!< N >= 3 and s is not 0
  bool has_kurtosis = false;  //!< N >= 4 and s is not 0 (Jarque-Bera too)
};

//! The statistics of the series over its whole sample.
SeriesStatistics ComputeSeriesStatistics(const QuickSeries& series);

//! One row of "Descriptive Statistics".
struct DescriptiveRow {
  std::string name;
  std::int64_t observations = 0;
  double mean = 0, std_deviation = 0, minimum = 0, maximum = 0;
};
//! The rows of the series with observations, in order.
std::vector<DescriptiveRow> DescriptiveStatistics(const std::vector<QuickSeries>& series);

//! "Statistics: %s": the report window of one series.
void SeriesStatisticsReport(const QuickSeries& series);
//! "Descriptive Statistics": the report window of the selected series.
void StatisticsTable(const std::vector<QuickSeries>& series);

}  // namespace quob::datawindows
