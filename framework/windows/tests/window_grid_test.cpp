// Grid placement in closed form, and the tilings of three windows.
#include "framework/windows/window_grid.h"

#include <gtest/gtest.h>

namespace quob::framework::windows {
namespace {

using display::ZoneRect;

TEST(WindowGrid, CellsInClosedForm) {
  struct Case {
    ZoneRect client;
    int row, column, rows, columns;
    ZoneRect cell;  // top, left, bottom, right
  };
  const Case cases[] = {
      {{0, 0, 300, 400}, 1, 1, 2, 2, {151, 201, 299, 399}},
      {{0, 0, 300, 400}, 0, 0, 2, 2, {1, 1, 149, 199}},
      {{0, 0, 301, 400}, 2, 0, 3, 1, {201, 1, 300, 399}},  // one column of three rows
      {{10, 20, 310, 420}, 0, 2, 1, 3, {11, 287, 309, 419}},  // one row of three columns
      {{0, 0, 300, 400}, 0, 0, 0, 2, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(GridCellRect(c.client, c.row, c.column, c.rows, c.columns), c.cell);
}

}  // namespace
}  // namespace quob::framework::windows
