// The series editor's grid over the framework's table control: one table row per grid row of
// the document, one column per number of a row. Every text, label and edit goes through the
// document's cell protocol, so its checks ("Bad number"), missing values and undo steps hold.
#pragma once
#include <cstdint>

#include "datawindows/editors/ts_edit_document.h"
#include "framework/table/table_edit.h"

namespace quob::datawindows::qt {

class SeriesGridTable : public framework::table::ETableEdit {
 public:
  explicit SeriesGridTable(TSEditDocument& document);

  TSEditDocument& Document() { return document_; }
  //! The table cell of an entry, and the entry of a table cell.
  framework::table::TableCell CellOfEntry(std::int64_t entry) const;
  std::int64_t EntryOfCell(std::int64_t row, std::int64_t column) const;
  //! After a change made past the table (undo, redo, a command): sizes, texts and the box again.
  void Reload();
  //! Puts the table's cursor on the document's current entry and loads the box with its
  //! value (after a command, undo or redo changed the values past the box).
  void FollowDocument();
  //! After the layout dialog: the cell widths and the numbers per row again.
  void Relayout();

  void TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const override;
  int GetCell(std::int64_t row, std::int64_t column, char* text, framework::table::TableCellFormat& format) override;
  void ColumnHeader(std::int64_t column, char* text, int& alignment) override;
  void RowHeader(std::int64_t row, char* text, int& alignment) override;
  int ColumnWidth(std::int64_t) const override { return cell_width_; }
  int RowHeaderWidth() const override { return row_header_width_; }
  bool CanMoveTo(std::int64_t row, std::int64_t column) override;
  void MoveCursorTo(std::int64_t row, std::int64_t column, int flag) override;
  //! The moving keys are the document's: End and Home go to the last and first entry, Left
  //! and Right go across rows and grow the series at its ends, the others stop at the ends.
  bool KeyHook(int code, int key) override;
  void MeasureFont() override;
  void AfterLayout() override;
  bool ParseEditText(const char* text) override;
  void StoreEditText(const char* text) override;

 private:
  //! The grid row shown in table row 0: row 0, or the row of an entry added before the origin.
  std::int64_t FirstGridRow() const;
  //! An entry a cell may hold: first - 1 to last + 1 (the ends grow the series).
  bool Reachable(std::int64_t entry) const;
  int DigitsWidth(int count);

  TSEditDocument& document_;
  int cell_width_ = 0;
  int row_header_width_ = 0;
  bool placed_ = false;  // the cursor was put on the document's current entry
};

}  // namespace quob::datawindows::qt
