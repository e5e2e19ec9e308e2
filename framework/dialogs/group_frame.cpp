// The caption's own background hides the edge's top line under it.
#include "framework/dialogs/group_frame.h"

namespace quob::framework::dialogs {

GroupFrameGeometry GroupFrameLayout(const display::ZoneRect& client, int m_width, int m_height) {
  GroupFrameGeometry g;
  g.edge = client;
  g.edge.top += m_height / 2;
  g.text_x = client.left + m_width;
  g.text_y = g.edge.top - m_height / 2;
  return g;
}

}  // namespace quob::framework::dialogs
