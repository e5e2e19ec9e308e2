// Clicks with Shift and Ctrl on the table models, the line modes of the scattered grid,
// the one-cell mode and the notifications of a change.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "framework/selection/rect_select.h"
#include "framework/selection/scattered_select.h"

namespace quob::framework::selection {
namespace {

using Cells = std::set<std::pair<std::int64_t, std::int64_t>>;

// A view of 8 x 6 cells whose cursor the test moves, counting notifications.
template <typename Model>
class View : public Model {
 public:
  using Model::Model;
  Cell GetCurrentCell() const override { return cursor; }
  bool WholeRange(Cell& a, Cell& b) const override {
    a = {0, 0};
    b = {7, 5};
    return true;
  }
  void SelectionChanged() override { ++notices; }
  void Click(std::int64_t row, std::int64_t column, int flags) {
    cursor = {row, column};
    this->UpdateSelection(flags, false);
  }
  Cells Selected() const {
    Cells out;
    for (std::int64_t r = 0; r < 8; ++r)
      for (std::int64_t c = 0; c < 6; ++c)
        if (this->IsCellSelected({r, c})) out.insert({r, c});
    return out;
  }
  Cell cursor;
  int notices = 0;
};

Cells Block(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2) {
  Cells out;
  for (std::int64_t r = r1; r <= r2; ++r)
    for (std::int64_t c = c1; c <= c2; ++c) out.insert({r, c});
  return out;
}

template <typename Model>
void ExpectShiftClicks(View<Model>& view) {
  view.Click(2, 3, 0);
  EXPECT_EQ(view.Selected(), Block(2, 2, 3, 3));
  view.Click(5, 1, kShiftFlag);
  EXPECT_EQ(view.Selected(), Block(2, 5, 1, 3));
  // The extent (5, 1) lies outside the new range, which replaces the old one.
  view.Click(3, 2, kShiftFlag);
  EXPECT_EQ(view.Selected(), Block(2, 3, 2, 3));
  EXPECT_EQ(view.anchor_state, kExtending);
}

TEST(SelectionModels, ShiftClickExtendsFromTheAnchor) {
  View<ERectSelect> rect;
  ExpectShiftClicks(rect);
  EXPECT_EQ(rect.SelectedRowCount(), 2);
  EXPECT_EQ(rect.SelectedColumnCount(), 2);
  View<EScatteredSelect> grid;
  grid.SetSize(8, 6);
  ExpectShiftClicks(grid);
  EXPECT_EQ(grid.SelectedCount(), 4);
}

TEST(SelectionModels, CtrlClickTogglesAndCtrlShiftAdds) {
  View<EScatteredSelect> grid;
  grid.SetSize(8, 6);
  grid.Click(0, 0, 0);
  grid.Click(4, 4, kCtrlFlag);
  EXPECT_EQ(grid.Selected(), (Cells{{0, 0}, {4, 4}}));
  grid.Click(5, 5, kCtrlFlag | kShiftFlag);
  EXPECT_EQ(grid.Selected(), (Cells{{0, 0}, {4, 4}, {4, 5}, {5, 4}, {5, 5}}));
  grid.Click(0, 0, kCtrlFlag);  // toggled off
  EXPECT_FALSE(grid.IsCellSelected({0, 0}));
  EXPECT_EQ(grid.SelectedCount(), 4);
  // Toggling the only cell of a rectangle empties it, as ToggleCell answers.
  View<ERectSelect> rect;
  rect.Click(1, 1, 0);
  EXPECT_FALSE(rect.ToggleCell({1, 1}));
  EXPECT_FALSE(rect.HasSelection());
}

TEST(SelectionModels, ChangeStatesAndNotifications) {
  View<ERectSelect> rect;
  rect.Click(1, 1, 0);
  const int after_first = rect.notices;
  rect.Click(2, 2, 0);
  EXPECT_EQ(rect.CellChangeState(1, 1), 2);
  EXPECT_EQ(rect.CellChangeState(2, 2), 1);
  EXPECT_EQ(rect.CellChangeState(3, 3), 0);
  // UpdateSelection always notifies; the change itself notifies only when having a
  // selection turned on or off.
  EXPECT_EQ(rect.notices - after_first, 1);
  rect.SaveSelectionState();
  rect.SelectAllCells(0);
  EXPECT_EQ(rect.CellChangeState(2, 2), 2);
  EXPECT_EQ(rect.TotalCount(), 48);
}

TEST(SelectionModels, LineModesOfTheGrid) {
  struct Case {
    int type;
    Cell a, b;
    Cells selected;
  };
  const Case cases[] = {
      {kOnePerRow, {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {kOnePerRow, {0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
      {kOnePerRow, {3, 3}, {0, 0}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {kOnePerRow, {3, 0}, {0, 3}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
      {kOnePerRow, {3, 2}, {0, 2}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
      {kOnePerRow, {1, 0}, {1, 4}, {{1, 4}}},
      {kOnePerRow, {0, 0}, {1, 4}, {{0, 3}, {1, 4}}},
      {kOnePerColumn, {4, 3}, {1, 0}, {{1, 0}, {2, 1}, {3, 2}, {4, 3}}},
      {kOnePerColumn, {0, 0}, {1, 3}, {{0, 0}, {1, 1}, {1, 2}, {1, 3}}},
  };
  for (const Case& c : cases) {
    View<EScatteredSelect> grid(c.type);
    grid.SetSize(8, 6);
    // Cells in the spanned lines that the line replaces.
    grid.SetMode(kFreeCells);
    grid.SelectCellRange({0, 0}, {4, 5}, 1);
    grid.SetMode(c.type);
    grid.SelectCellRange(c.a, c.b, 1);
    Cells selected = grid.Selected();
    Cells expected = c.selected;
    // Lines outside the span keep their cells.
    for (auto cell : Block(0, 4, 0, 5)) {
      const bool spanned = c.type == kOnePerRow ? (cell.first >= std::min(c.a.row, c.b.row) && cell.first <= std::max(c.a.row, c.b.row))
                                                : (cell.second >= std::min(c.a.column, c.b.column) && cell.second <= std::max(c.a.column, c.b.column));
      if (!spanned) expected.insert(cell);
    }
    EXPECT_EQ(selected, expected) << c.type << " (" << c.a.row << "," << c.a.column << ")-(" << c.b.row << "," << c.b.column << ")";
    EXPECT_EQ(grid.SelectedCount(), static_cast<std::int64_t>(expected.size()));
    grid.SelectCellRange(c.a, c.b, 0);  // deselecting changes nothing in the line modes
    EXPECT_EQ(grid.Selected(), expected);
  }
}

TEST(SelectionModels, OneCellModeReplacesThePick) {
  View<EScatteredSelect> grid(kOneCell);
  grid.SetSize(8, 6);
  grid.Click(1, 1, 0);
  grid.Click(4, 2, kCtrlFlag);
  EXPECT_EQ(grid.Selected(), (Cells{{4, 2}}));
  grid.Click(6, 5, kShiftFlag);
  EXPECT_EQ(grid.Selected(), (Cells{{6, 5}}));
  EXPECT_EQ(grid.SelectedCount(), 1);
  // Cells outside the grid change nothing.
  grid.SelectCellRange({9, 9}, {9, 9}, 1);
  EXPECT_EQ(grid.SelectedCount(), 1);
}

}  // namespace
}  // namespace quob::framework::selection
