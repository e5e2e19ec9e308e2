// The point of a GRTEXT text from data values or an entry of the last graph.
#pragma once
#include <cstdint>

#include "graphics/builders/text_placement.h"
#include "instructions/graphs/last_graph.h"

namespace quob::graphinstr {

struct GrtextPositionRequest {
  bool x_given = false, y_given = false, entry_given = false;
  double x = 0, y = 0;
  std::int64_t entry = 0;
};

//! The mapped point (0.5 on an axis whose value does not apply to the last graph).
graphics::TextPlacementRequest PointOfText(const GrtextPositionRequest& request, const LastGraph& last);

}  // namespace quob::graphinstr
