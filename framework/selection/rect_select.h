// A table selection that is one rectangle of cells.
#pragma once
#include <cstdint>

#include "framework/selection/multiple_choice.h"

namespace quob::framework::selection {

//! One rectangle of selected cells, its corners kept normalised.
class ERectSelect : public EMultipleChoice {
 public:
  virtual std::int64_t SelectedRowCount() const;
  virtual std::int64_t SelectedColumnCount() const;
  virtual bool HasSelection() const { return !empty_; }
  virtual int CellChangeState(std::int64_t row, std::int64_t column) const;  //!< 0, 1 or 2
  //! The view's whole range of cells; false when it has none.
  virtual bool WholeRange(Cell&, Cell&) const { return false; }

  void SaveSelectionState() override;
  std::int64_t SelectedCount() const override;  //!< the selected rows
  std::int64_t TotalCount() const override;
  bool IsCellSelected(const Cell& cell) const override;
  void SelectAllCells(int flag) override;
  void SelectCellRange(const Cell& c1, const Cell& c2, int flag) override;
  bool ToggleCell(const Cell& cell) override;

  void BeginCells();            //!< the walk starts at the first corner
  bool NextCell(Cell& cell);    //!< row by row; false past the second corner's row
  const Cell& First() const { return first_; }
  const Cell& Second() const { return second_; }

 private:
  void Deselect(const Cell& c1, const Cell& c2);

  Cell first_, second_;
  Cell snap_first_{0, 0}, snap_second_{-1, -1};
  bool empty_ = true;
  Cell walk_;
};

}  // namespace quob::framework::selection
