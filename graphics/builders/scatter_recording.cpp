// Scatter pairs as recorder calls: one pass over the entries per pair, nothing allocated.
#include "graphics/builders/scatter_recording.h"

#include "graphics/builders/family_recording.h"

namespace quob::graphics {

// Records scatter pairs one after another, joining the horizontal and vertical series by entry
// number and mapping both values to plot positions.
void RecordScatterFamily(GraphRecorder& r, const GraphFamily& f) {
  r.ScatterBegin(SCATTERSTYLE(f.scatter_style), GENERALMODE(f.colour_mode), static_cast<int>(f.end - f.start + 1),
                 static_cast<int>(f.count));
  if (ScatterHasZero(f.scatter_style)) r.ScatterZero(ZeroPosition(f.vertical));
  for (std::int64_t i = 0; i < f.count; ++i) {
    r.ScatterMapping(f.StyleOf(i));
    const GraphSeriesItem& xs = f.items[i];
    const GraphSeriesItem& ys = f.vertical_items[i];
    // This walks the full range and not the series' overlap, so an entry outside either series,
    // masked or missing, is recorded as a gap.
    for (std::int64_t e = f.start; e <= f.end; ++e) {
      double x, y;
      if (f.Kept(e) && xs.ValueAt(e, &x) && ys.ValueAt(e, &y)) r.ScatterMap(f.horizontal.Map(x), f.vertical.Map(y));
      else r.ScatterMappingsDone();
    }
    r.ScatterData();
  }
  r.ScatterEnd();
}

}  // namespace quob::graphics
