// The graph views of series: time graphs, the histogram, box plots and the
// autocorrelations with their bands, recorded into graph windows; the figures each view
// draws are computed apart so that they can be checked.
#pragma once
#include <cstdint>
#include <vector>

#include "datawindows/quickviews/quick_series.h"
#include "runtime/category_bins.h"

namespace quob::datawindows {

//! The alert of a time graph of more than 9 series.
inline constexpr const char* kTooManySeriesAlert = "Sorry.  I Can Graph At Most 9";

//! The autocorrelation view's figures: lags 0..lags of both functions and their bands.
struct AutocorrelationFigures {
  std::int64_t lags = 0;
  std::int64_t observations = 0;
  bool defined = false;  //!< false: no variance (or no data), nothing to draw
  std::vector<double> acf, pacf;
  std::vector<double> acf_band, pacf_band;  //!< the positive band at each lag (0 at lag 0)
};
//! 30 lags from 180 entries on, else entries / 6.
std::int64_t AutocorrelationLags(std::int64_t entries);
AutocorrelationFigures ComputeAutocorrelationFigures(const QuickSeries& series);

//! The histogram's bins over the valid values and their counts.
struct HistogramFigures {
  runtime::CategoryBins bins;
  int first_try = 0, last_try = 0;  //!< the bin counts tried
  std::vector<std::int64_t> counts;
  std::int64_t largest = 0;
};
//! False when the series has no valid value.
bool ComputeHistogram(const QuickSeries& series, HistogramFigures& figures);

//! The valid values sorted (the input of a box).
std::vector<double> SortedValidValues(const QuickSeries& series);

//! The views; each records one graph window. False when nothing was drawn (the view's
//! alert was shown).
bool QuickSeriesGraph(const QuickSeries& series);                 //!< "Graph: %s"
bool TimeGraphOfSelection(const std::vector<QuickSeries>& series);  //!< "Time:%s%s", at most 9
bool QuickHistogram(const QuickSeries& series);                   //!< "Frequency Plot: %s"
bool QuickBoxPlot(const std::vector<QuickSeries>& series);        //!< "Box Plot"
bool QuickAutocorrelations(const QuickSeries& series);            //!< "Autocorrelations of %s"

//! The time graph's title: "Time:" with the first name, ".." with several.
std::string TimeGraphTitle(const std::vector<QuickSeries>& series);

}  // namespace quob::datawindows
