// The size and place of a printed graph.
#include "app/graphwindows/graph_print_layout.h"

#include <algorithm>

#include "graphics/graph_source.h"

namespace quob::graphwindows {

PrintRect PrintedGraphRect(const graphics::GraphSource& source, const PrintPage& page) {
  double w = 0, h = 0;
  if (source.page_size_flag && source.page_width > 0 && source.page_height > 0) {
    // At 600 dots an inch a page 432 points wide becomes 432 / 72 * 600 = 3600 pixels.
    w = source.page_width / 72 * page.dots_x;  // the source keeps its page in points
    h = source.page_height / 72 * page.dots_y;
  } else {
    w = page.width;
    // A portrait page of 4800 by 6400 pixels at 600 dots gives 8 inches * 4800 / 6400 = 6 inches,
    // so the graph is 3600 high.
    h = page.width >= page.height || page.height <= 0 || page.dots_x <= 0
            ? page.height
            : page.width / page.dots_x * page.width / page.height * page.dots_y;
  }
  if ((w > page.width || h > page.height) && w > 0 && h > 0) {
    // The smaller ratio makes both sides fit and keeps the shape.
    const double k = std::min(page.height / h, page.width / w);
    w *= k, h *= k;
  }
  PrintRect rect;
  rect.width = static_cast<int>(w);
  rect.height = static_cast<int>(h);
  rect.left = (page.width - rect.width) / 2;
  return rect;
}

}  // namespace quob::graphwindows
