// The repaint cost the headless log shows.
#include "framework/display/headless_view_surface.h"

namespace quob::framework::display {

long long HeadlessViewSurface::InvalidatedPixels() const {
  long long total = 0;
  for (const ZoneRect& r : invalidated)
    if (!r.Empty()) total += static_cast<long long>(r.Height()) * r.Width();
  return total;
}

}  // namespace quob::framework::display
