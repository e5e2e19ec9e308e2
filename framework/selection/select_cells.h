// The cell protocol of selections and the navigator hook. A cell is a (row, column) pair;
// a list uses the row as its item index and column 0.
#pragma once
#include <cstdint>

namespace quob::framework::selection {

//! A cell of a table, or an item of a list (column 0).
struct Cell {
  std::int64_t row = 0;
  std::int64_t column = 0;
  bool operator==(const Cell&) const = default;
};

//! Whether the cell lies between two corners in both coordinates, whichever is smaller.
bool CellBetween(const Cell& corner1, const Cell& corner2, const Cell& cell);

//! The cell-level protocol a selection model answers; the defaults do nothing.
class ESelectCells {
 public:
  virtual ~ESelectCells() = default;
  virtual bool CellInRange(const Cell& c1, const Cell& c2, const Cell& cell) const {
    return CellBetween(c1, c2, cell);
  }
  virtual Cell GetCurrentCell() const { return {}; }  //!< the view's current cell
  virtual bool IsCellSelected(const Cell&) const { return false; }
  virtual void SelectAllCells(int) {}                      //!< 1 selects, 0 deselects every cell
  virtual void SelectCellRange(const Cell&, const Cell&, int) {}  //!< the cells between two corners
  virtual bool ToggleCell(const Cell&) { return false; }  //!< flips the cell; its new state

  Cell anchor;   //!< where an extension starts
  Cell extent;   //!< where the last extension ended
  Cell current;  //!< the cell of the last click
};

//! A hook through which a view takes keys first.
class ENavigator {
 public:
  virtual ~ENavigator() = default;
  virtual void ResetNavigation() {}  //!< before every click or extension
  //! 0 moves to NavigationTarget (handled), 1 resets and leaves the key, 2 ordinary handling.
  virtual int ClassifyKey(int, bool) { return 2; }
  virtual std::int64_t NavigationTarget() { return 0; }  //!< the line to move to
};

}  // namespace quob::framework::selection
