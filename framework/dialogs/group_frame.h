// Where a group frame's edge and caption lie in its item: the edge starts half an "M"
// down, the caption sits over the edge's top one "M" width from the left.
#pragma once
#include "framework/display/zone_rect.h"

namespace quob::framework::dialogs {

struct GroupFrameGeometry {
  display::ZoneRect edge;  //!< the bump edge
  int text_x = 0;          //!< the caption's left
  int text_y = 0;          //!< the caption's top
};

//! The frame of a client rectangle for the size of "M" in the dialog font.
GroupFrameGeometry GroupFrameLayout(const display::ZoneRect& client, int m_width, int m_height);

}  // namespace quob::framework::dialogs
