// Pane rectangles of a page level, filled down the columns (order 1) or along the rows (2).
#include "graphics/builders/pane_placement.h"

#include <algorithm>

namespace quob::graphics {

// Works out a pane's rectangle as a fraction of the page, moves the level on to the next pane, and
// opens a viewport there that the caller has to pop.
void PlacePane(GraphRecorder& r, int row, int column) {
  Transform rect = kIdentity;
  const int current = r.CurrentLevel();
  if (current >= 0 && current < static_cast<int>(r.PaneLevels().size())) {
    PaneLevel& level = r.PaneLevels()[static_cast<std::size_t>(current)];
    if (level.columns > 1 || level.rows > 1) {
      const int columns = std::max(level.columns, 1), rows = std::max(level.rows, 1);
      if (column > 0) level.column = column;
      if (row > 0) level.row = row;
      level.column = std::clamp(level.column, 1, columns);
      level.row = std::clamp(level.row, 1, rows);
      // Rows count from the top while y grows upwards: of two rows, row 1 starts at (2 - 1) / 2 =
      // 0.5.
      rect = {1.0 / columns, 0, static_cast<double>(level.column - 1) / columns,
              0, 1.0 / rows, static_cast<double>(rows - level.row) / rows};
      if (level.fill_order == 2) {
        if (++level.column > columns) level.column = 1, ++level.row;
      } else {
        // After the last pane of a 2 x 2 page column is 3, which the next call clamps to 2.
        if (++level.row > rows) level.row = 1, ++level.column;
      }
    }
  }
  r.ViewportPush();
  r.ViewportShrink(rect.data());
}

}  // namespace quob::graphics
