// A matrix window's grid over the framework's table control: the rows and columns of the
// window's copy, a blank cell where the array stores no element (the upper triangle of a
// SYMMETRIC array), labels from the window, and edits stored through the window so its
// checks, missing values and undo steps hold. A rectangle of cells can be selected.
#pragma once
#include <cstdint>
#include <string>

#include "datawindows/editors/matrix_spread.h"
#include "framework/table/table_edit.h"
#include "framework/table/table_selections.h"

namespace quob::datawindows::qt {

class MatrixGridTable : public framework::table::ETableEdit {
 public:
  explicit MatrixGridTable(MatrixSpread& window);

  MatrixSpread& Window() { return window_; }
  framework::table::ETableRectSelect& Selection() { return selection_; }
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
  framework::table::ETableRectSelect selection_;
  int column_width_ = 0;
  int row_header_width_ = 0;
};

}  // namespace quob::datawindows::qt
