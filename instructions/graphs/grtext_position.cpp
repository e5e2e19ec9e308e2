// A value places the text only when it lies inside the last graph's data range on that
// axis, and an entry only on a graph over entries.
#include "instructions/graphs/grtext_position.h"

#include <algorithm>

#include "graphics/recorder_figures.h"

namespace quob::graphinstr {
namespace {

bool Inside(const graphics::AxisMapping& m, double v) {
  const double lo = std::min(m.minimum, m.maximum), hi = std::max(m.minimum, m.maximum);
  return !graphics::IsMissingValue(v) && v >= lo && v <= hi;
}

}  // namespace

graphics::TextPlacementRequest PointOfText(const GrtextPositionRequest& q, const LastGraph& last) {
  graphics::TextPlacementRequest r;
  if (q.y_given && last.kind != LastGraphKind::kNone && Inside(last.vertical, q.y)) r.y = last.vertical.Map(q.y);
  if (q.x_given && last.kind == LastGraphKind::kValues && Inside(last.horizontal, q.x)) {
    r.x = last.horizontal.Map(q.x);
  } else if (q.entry_given && last.kind == LastGraphKind::kEntries && q.entry >= last.first && q.entry <= last.last) {
    r.x = graphics::EntryTextPosition(q.entry, last.first, last.last);
  }
  return r;
}

}  // namespace quob::graphinstr
