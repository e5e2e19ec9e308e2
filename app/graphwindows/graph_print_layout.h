// Where a printed graph goes on the page.
#pragma once

namespace quob::graphics {
class GraphSource;
}

namespace quob::graphwindows {

//! The printer's page: printable pixels and pixels per inch.
struct PrintPage {
  int width = 0, height = 0;
  double dots_x = 0, dots_y = 0;
};

//! A rectangle in printer pixels.
struct PrintRect {
  int left = 0, top = 0, width = 0, height = 0;
};

//! The graph's fixed page at the printer's resolution, or without one the page's width by
//! its height (a portrait page: a landscape shape as wide as the page); scaled down
//! uniformly when it does not fit, centred across, at the top.
PrintRect PrintedGraphRect(const graphics::GraphSource& source, const PrintPage& page);

}  // namespace quob::graphwindows
