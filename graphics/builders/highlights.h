// Shaded runs of entries and grid lines at entries of the graph range.
#pragma once
#include <cstdint>

#include "graphics/graph_recorder.h"

namespace quob::graphics {

//! HighlightsBegin, a Shading per run of non-zero shade values (offsets from the range
//! start, the end just past the run), ShadingDone, a Grid per non-zero grid value,
//! GridDone, Highlights. Either array may be null (none); missing values count as 0.
void RecordHighlights(GraphRecorder& recorder, const double* grid, const double* shade, std::int64_t count);

}  // namespace quob::graphics
