// The table joined with its selections: clicks and Shift with the rectangle, Space with
// scattered cells, Space, Escape and Enter with the row list; a change repaints only the
// cells whose state changed.
#include <gtest/gtest.h>

#include "framework/display/headless_view_surface.h"
#include "framework/display/scroll_object.h"
#include "framework/table/table_selections.h"
#include "framework/table/tests/table_fixtures.h"

namespace quob::framework::table {
namespace {

using Grid = testing::GridOf<ETableEdit>;
constexpr display::ZoneRect kWindow{0, 0, 200, 300};

struct Laid {
  Laid() : grid(100, std::vector<int>(6, 60)), surface(kWindow) {
    grid.surface = &surface;
    grid.SetEditOptions(kEditReadOnly);
    grid.LayOut(kWindow);
  }
  display::ZonePoint Centre(std::int64_t r, std::int64_t c) const {
    const display::ZoneRect cell = grid.CellWindowRect(r, c);
    return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  }
  void Click(std::int64_t r, std::int64_t c, int keys) {
    grid.OnMouse(display::kMouseDown, 1 | keys, Centre(r, c));
    grid.OnMouse(display::kMouseUp, keys, Centre(r, c));
  }
  void Key(int key, int state) {
    grid.key_state = state;
    grid.HandleKey(key, true);
  }
  Grid grid;
  display::HeadlessViewSurface surface;
};

TEST(TableSelections, TheRectangleByClicksShiftAndKeys) {
  Laid t;
  ETableRectSelect rect(t.grid);
  t.Click(2, 1, 0);
  t.Click(4, 3, selection::kShiftFlag);
  EXPECT_TRUE(rect.IsSelected(3, 2));
  EXPECT_FALSE(rect.IsSelected(5, 3));
  t.Key(display::kKeyDown, selection::kShiftFlag);  // Shift+Down extends from the anchor
  EXPECT_EQ(t.grid.Cursor(), (TableCell{5, 3}));
  EXPECT_TRUE(rect.IsSelected(5, 3));
  t.Key(display::kKeyDown, 0);  // a plain arrow moves the cursor alone
  EXPECT_EQ(t.grid.Cursor(), (TableCell{6, 3}));
  EXPECT_TRUE(rect.IsSelected(5, 1));
  EXPECT_FALSE(rect.IsSelected(6, 3));
  // A plain click selects its cell alone and repaints only the cells that changed.
  t.surface.ClearLog();
  t.Click(2, 1, 0);
  EXPECT_TRUE(rect.IsSelected(2, 1));
  EXPECT_FALSE(rect.IsSelected(3, 2));
  for (const display::ZoneRect& r : t.surface.invalidated) {
    TableCell cell;
    ASSERT_TRUE(t.grid.HitTest({r.left + 1, r.top + 1}, cell));
    const bool changed = cell.row >= 2 && cell.row <= 5 && cell.column >= 1 && cell.column <= 3;
    EXPECT_TRUE(changed || cell == (TableCell{6, 3})) << cell.row << "," << cell.column;  // or the old focus box
  }
}

TEST(TableSelections, DraggingExtendsAndScrollsPastTheViewsEdge) {
  Laid t;
  ETableRectSelect rect(t.grid);
  t.grid.OnMouse(display::kMouseDown, 1, t.Centre(2, 1));
  t.grid.OnMouse(display::kMouseMove, 1, t.Centre(4, 3));
  EXPECT_TRUE(rect.IsSelected(4, 3));
  EXPECT_TRUE(rect.IsSelected(2, 1));
  // Held below the view, each repeat moves the cursor one row on, and the view follows.
  const display::ZonePoint below{t.Centre(4, 3).x, kWindow.bottom + 5};
  for (int repeat = 0; repeat < 12; ++repeat) t.grid.OnMouse(display::kMouseMove, 1, below);
  t.grid.OnMouse(display::kMouseUp, 0, below);
  EXPECT_EQ(t.grid.Cursor(), (TableCell{16, 3}));
  EXPECT_GT(t.grid.rows.current, 0);
  EXPECT_TRUE(rect.IsSelected(16, 1));
  EXPECT_FALSE(rect.IsSelected(17, 1));
}

TEST(TableSelections, SpaceTogglesScatteredCells) {
  Laid t;
  ETableScatteredSelect cells(t.grid, selection::kFreeCells);
  t.grid.MoveCursorTo(1, 1, 0);
  t.Key(display::kKeySpace, 0);
  t.grid.MoveCursorTo(2, 2, 0);
  t.Key(display::kKeySpace, 0);
  EXPECT_TRUE(cells.IsSelected(1, 1));
  EXPECT_TRUE(cells.IsSelected(2, 2));
  t.Key(display::kKeySpace, 0);
  EXPECT_FALSE(cells.IsSelected(2, 2));
  EXPECT_TRUE(cells.IsSelected(1, 1));
}

class Rows : public ETableLinearSelect {
 public:
  using ETableLinearSelect::ETableLinearSelect;
  void Activate(std::int64_t row, std::int64_t) override { activated.push_back(row); }
  std::vector<std::int64_t> activated;
};

TEST(TableSelections, TheRowListsKeys) {
  struct Case {
    int options;
    int code;
    bool handled;
    std::int64_t selected_after;  // rows selected after the key, starting from rows 1 and 3
    std::size_t activations;
  } cases[] = {
      {0, display::kNavSpace, true, 3, 0},  // the cursor row 0 toggled on
      {0, display::kNavEscape, true, 0, 0},
      {selection::kEscapeToOwner, display::kNavEscape, false, 2, 0},
      {selection::kDoubleClickAccepts, display::kNavEnter, true, 2, 1},
      {0, display::kNavEnter, false, 2, 0},
  };
  for (const Case& c : cases) {
    Laid t;
    Rows rows(t.grid);
    rows.SetOptions(selection::kSelectOnDown | c.options);
    rows.SelectRange(1, 1, 1);
    rows.SelectRange(3, 3, 1);
    EXPECT_EQ(rows.KeyHook(c.code), c.handled) << c.code << " " << c.options;
    EXPECT_EQ(rows.EList::SelectedCount(), c.selected_after) << c.code << " " << c.options;
    EXPECT_EQ(rows.activated.size(), c.activations) << c.code << " " << c.options;
    EXPECT_TRUE(rows.IsSelected(1, 5) == (c.selected_after > 0));  // a cell stands for its row
  }
}

}  // namespace
}  // namespace quob::framework::table
