// Highlights from one value per entry of the graph range.
#include "graphics/builders/highlights.h"

#include "graphics/recorder_figures.h"

namespace quob::graphics {
namespace {

// Turns two arrays with one number per entry into highlight records, first joining neighbouring
// shaded entries into runs, then taking grid lines one at a time.
bool On(const double* values, std::int64_t k) {
  return values != nullptr && values[k] != 0 && !IsMissingValue(values[k]);
}

}  // namespace

void RecordHighlights(GraphRecorder& r, const double* grid, const double* shade, std::int64_t count) {
  r.HighlightsBegin();
  for (std::int64_t k = 0; k < count;) {
    if (!On(shade, k)) {
      ++k;
      continue;
    }
    const std::int64_t first = k;
    while (k < count && On(shade, k)) ++k;
    // Here k is one past the run: shade values 0, 1, 1, 0 give Shading(1, 3).
    r.Shading(static_cast<int>(first), static_cast<int>(k));
  }
  r.ShadingDone();
  for (std::int64_t k = 0; k < count; ++k)
    if (On(grid, k)) r.Grid(static_cast<int>(k));
  r.GridDone();
  r.Highlights();
}

}  // namespace quob::graphics
