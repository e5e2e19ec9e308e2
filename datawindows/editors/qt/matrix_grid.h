// A matrix window's grid over the framework's table control: the rows and columns of the
// window's copy, a blank cell where the array stores no element (the upper triangle of a
// SYMMETRIC array), labels from the window, and edits stored through the window so its
// checks, missing values and undo steps hold. A display window selects a rectangle of
// cells; a row-selection window whole rows; a cell-selection window single cells under its
// rule (one a row, one a column, or one in all), preselected from the window's target.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "datawindows/editors/matrix_spread.h"
#include "framework/table/table_edit.h"
#include "framework/table/table_selections.h"

namespace quob::datawindows::qt {

class MatrixGridTable : public framework::table::ETableEdit {
 public:
  explicit MatrixGridTable(MatrixSpread& window);
  ~MatrixGridTable() override;

  MatrixSpread& Window() { return window_; }
  //! The selection of a display window (null in the selection windows).
  framework::table::ETableRectSelect* Selection() { return rect_.get(); }
  framework::table::ETableLinearSelect* RowSelection() { return rows_.get(); }
  framework::table::ETableScatteredSelect* CellSelection() { return cells_.get(); }
  //! Before a selection window goes: the rows or cells picked in the grid into the window,
  //! which writes them to its target on tear-down.
  void GiveSelectionToWindow();
  //! The store-element operation: the text into (row, column), a SYMMETRIC upper cell into
  //! its mirror; false when the window refused it.
  bool StoreElement(std::int64_t row, std::int64_t column, const std::string& text);
  //! After a change made past the table (undo, redo, a command): texts and the box again.
  void Reload();

  void TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const override;
  int GetCell(std::int64_t row, std::int64_t column, char* text, framework::table::TableCellFormat& format) override;
  void ColumnHeader(std::int64_t column, char* text, int& alignment) override;
  void RowHeader(std::int64_t row, char* text, int& alignment) override;
  int ColumnWidth(std::int64_t) const override { return column_width_; }
  int RowHeaderWidth() const override { return row_header_width_; }
  void MeasureFont() override;
  void MoveCursorTo(std::int64_t row, std::int64_t column, int flag) override;
  bool ParseEditText(const char* text) override;
  void StoreEditText(const char* text) override;

 private:
  MatrixSpread& window_;
  std::unique_ptr<framework::table::ETableRectSelect> rect_;
  std::unique_ptr<framework::table::ETableLinearSelect> rows_;
  std::unique_ptr<framework::table::ETableScatteredSelect> cells_;
  int column_width_ = 0;
  int row_header_width_ = 0;
};

}  // namespace quob::datawindows::qt
