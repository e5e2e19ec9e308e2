// Lines and bands at values of an axis, and straight lines y = a + b x clipped to the plot.
#pragma once
#include <array>
#include <span>

#include "graphics/graph_geometry.h"
#include "graphics/graph_recorder.h"

namespace quob::graphics {

//! Which axis the values belong to.
enum class ValueAxis { kVertical, kHorizontal };

//! A HairLine across the plot at each value that is not missing.
void RecordValueLines(GraphRecorder& recorder, ValueAxis axis, std::span<const double> values, const AxisMapping& mapping);

//! A ShadeBox across the plot between the two values of each row.
void RecordValueBands(GraphRecorder& recorder, ValueAxis axis, std::span<const std::array<double, 2>> rows,
                      const AxisMapping& mapping);

//! Each row (a, b) is y = a + b x: the segment inside the ranges of both mappings as a
//! HairLine; a line that misses them records nothing.
void RecordLines(GraphRecorder& recorder, std::span<const std::array<double, 2>> rows, const AxisMapping& horizontal,
                 const AxisMapping& vertical);

//! The segment of y = a + b x inside [x0, x1] x [y0, y1]; false when it misses.
bool ClipLine(double a, double b, double x0, double x1, double y0, double y1, double* xa, double* xb);

}  // namespace quob::graphics
