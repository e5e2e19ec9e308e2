// One box of a box plot: its statistics from sorted values, where the boxes of a plot
// sit, and the lines and symbols that draw one box.
#pragma once
#include <cstdint>

namespace quob::graphics {

class GraphRecorder;
struct AxisMapping;

//! The figures of one box over n sorted values (n >= 1).
struct BoxStatistics {
  double median = 0, lower_quartile = 0, upper_quartile = 0;
  double lower_fence = 0, upper_fence = 0;  //!< quartiles -/+ 1.5 interquartile ranges
  std::int64_t lower_end = 0;  //!< index of the least value at or above the lower fence
  std::int64_t upper_end = 0;  //!< index of the greatest value at or below the upper fence
};

//! Median, quartiles (linear fractiles), fences and whisker ends of sorted values.
BoxStatistics ComputeBoxStatistics(const double* const* sorted, std::int64_t n);

//! The horizontal extent of box i (from 0) of count boxes in the unit interval.
struct BoxExtent {
  double left = 0, right = 1;
};
BoxExtent BoxSpan(int i, int count);

//! Records one box: box, median, caps at the extremes, whiskers to the most extreme values
//! inside the fences and a symbol at every value beyond them.
void RecordBoxPlot(GraphRecorder& r, const double* const* sorted, std::int64_t n, BoxExtent box,
                   const AxisMapping& mapping);

}  // namespace quob::graphics
