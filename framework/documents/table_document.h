// Table windows that only show data: the value find and the largest or smallest cell, the
// view-only menu state, and the display options given at construction.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/document.h"
#include "framework/selection/drag_drop.h"
#include "framework/selection/multiple_choice.h"

namespace quob::framework::documents {

//! The value-find dialog: false when cancelled, else the value to look for.
using ValueFindDialog = std::function<bool(double& value)>;
//! Installs the dialog (none: every find is cancelled).
void SetValueFindDialog(ValueFindDialog dialog);
bool RunValueFindDialog(double& value);

//! Enables Print, Close and Find and greys the saving, edit and data commands.
void EnableViewOnlyMenu();

//! A document showing a table of cells. The table answers its size and each cell's number;
//! the window moves the current cell and draws the focus box.
class ETwoDDisplayDocument : public virtual EDocument,
                             public virtual selection::EDragDrop,
                             public virtual selection::EMultipleChoice {
 public:
  //! Display mask: bits 0 to 4 set options A to E; bit 5 gives selection model 1, else
  //! bit 6 model 2, else 0. The drag mask goes to EDragDrop::SetOptions.
  ETwoDDisplayDocument(int edit_options, int display_mask, int drag_mask);

  virtual std::int64_t TableRows() const { return 0; }
  virtual std::int64_t TableColumns() const { return 0; }
  //! The cell's number; false when the cell holds no number.
  virtual bool CellNumber(std::int64_t /*row*/, std::int64_t /*column*/, double& /*value*/) const { return false; }
  //! The table's move to a cell.
  virtual void MoveToCell(std::int64_t row, std::int64_t column) { table_cell = {row, column}; }
  selection::Cell GetCurrentCell() const override { return table_cell; }
  virtual void UpdateFocusBox() {}

  void Find() override { FindValue(); }
  void UpdateOwnMenus() override { EnableViewOnlyMenu(); }
  //! Asks for a value; the first cell in row order within |target| × 1e-12 becomes
  //! current, else the alert "Not found". False when cancelled or not found.
  bool FindValue();
  //! The largest (or smallest) number; ties keep the first in row order. False when the
  //! table holds no number.
  bool FindExtreme(bool largest);

  selection::Cell table_cell;  //!< the table's current cell
  int table_edit_options = 0;
  std::int16_t option_a = 0, option_b = 0, option_c = 0, option_d = 0, option_e = 0;
  int selection_model = 0;
  std::uint64_t wide_field = 0;

 private:
  //! Calls the visitor on every valid number in row order until it answers false.
  template <class Visit>
  void WalkNumbers(Visit visit) const;
};

}  // namespace quob::framework::documents
