// What the last graph instruction left for GRTEXT: its kind, its entry range and the
// mappings of its axes.
#pragma once
#include <cstdint>

#include "graphics/graph_geometry.h"

namespace quob::graphinstr {

//! Graphs over entries (GRAPH, GBOX) or over values on both axes (SCATTER, GCONTOUR).
enum class LastGraphKind { kNone, kEntries, kValues };

struct LastGraph {
  LastGraphKind kind = LastGraphKind::kNone;
  std::int64_t first = 1, last = 0;  //!< entry range of a graph over entries
  graphics::AxisMapping horizontal, vertical;
};

//! The process-wide record (reset with the interpreter).
LastGraph& LastGraphState();

}  // namespace quob::graphinstr
