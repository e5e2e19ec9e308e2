// Contour lines of a function on a rectangular grid: the levels, and the segments that
// cross each grid cell, found on the cell's four triangles around its centre.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::graphics {

class GraphRecorder;
struct AxisMapping;

//! Grid values f(i, j) at x[i], y[j]: element i * row_step + j * column_step of values.
struct ContourGrid {
  const double* x = nullptr;
  const double* y = nullptr;
  std::int64_t nx = 0, ny = 0;
  const double* values = nullptr;
  std::int64_t row_step = 1, column_step = 0;

  double At(std::int64_t i, std::int64_t j) const { return values[i * row_step + j * column_step]; }
};

//! count levels spread evenly inside the range of the grid's values (none without values).
std::vector<double> EvenContourLevels(const ContourGrid& grid, std::int64_t count);

//! Receives one segment of the contour at a level, in data coordinates.
class ContourSink {
 public:
  virtual ~ContourSink() = default;
  virtual void Segment(double x1, double y1, double x2, double y2, double level) = 0;
};

//! Every segment of the ascending levels over the cells whose four corners are present.
void TraceContours(const ContourGrid& grid, const std::vector<double>& levels, ContourSink& sink);

//! Traces the contours and records each segment, mapped, as a line of its own.
void RecordContours(GraphRecorder& r, const ContourGrid& grid, const std::vector<double>& levels,
                    const AxisMapping& horizontal, const AxisMapping& vertical);

}  // namespace quob::graphics
