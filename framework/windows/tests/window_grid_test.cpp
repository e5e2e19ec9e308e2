// Grid placement in closed form, and the tilings of three windows.
#include "framework/windows/window_grid.h"

#include <gtest/gtest.h>

#include "framework/document.h"
#include "framework/headless_window_system.h"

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

TEST(WindowGrid, PlaceWindowInGridMovesTheDocumentsWindow) {
  HeadlessWindowSystem windows;  // an MDI area of 400 x 300 at (0, 0)
  EDocument document;
  PlaceWindowInGrid(windows, &document, 1, 1, 2, 2);
  PlaceWindowInGrid(windows, &document, 0, 0, 2, 0);  // no cells: not moved
  PlaceWindowInGrid(windows, nullptr, 0, 0, 1, 1);
  ASSERT_EQ(windows.placed.size(), 1u);
  EXPECT_EQ(windows.placed[0].first, &document);
  EXPECT_EQ(windows.placed[0].second, (ZoneRect{151, 201, 299, 399}));
}

}  // namespace
}  // namespace quob::framework::windows
