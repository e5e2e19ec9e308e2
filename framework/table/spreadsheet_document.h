// A read-only table document that holds its own report grid: the table control shows the
// grid's cells, column headers and widths with a rectangle of selected cells, and the
// export layer exports, copies and prints the grid (the selection when asked).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/documents/table_document.h"
#include "framework/export/export_document.h"
#include "framework/table/table_edit_document.h"
#include "framework/table/table_selections.h"

namespace quob::language {
class SPREADREPORT;
}

namespace quob::framework::table {

//! Rows r1..r2 and columns c1..c2 of the grid.
struct GridBlock {
  std::int64_t r1 = 0, r2 = -1, c1 = 0, c2 = -1;
};

class ESpreadSheetDocument : public ETableEditDocument,
                             public documents::ETwoDDisplayDocument,
                             public exporting::EExportDocument {
 public:
  //! Display options 7 and drag options 1 of a table that only shows data.
  static constexpr int kDisplayMask = 7;
  static constexpr int kDragMask = 1;

  //! An empty grid of its own.
  ESpreadSheetDocument();
  //! A deep copy of the report's grid.
  explicit ESpreadSheetDocument(const language::SPREADREPORT& report);
  ~ESpreadSheetDocument() override;

  language::SPREADREPORT& Report() { return *report_; }
  const language::SPREADREPORT& Report() const { return *report_; }
  ETableRectSelect& CellSelection() { return selection_; }
  //! The selected rectangle; the whole grid when nothing is selected. False for an empty grid.
  bool SelectedBlock(GridBlock& block) const;
  //! The grid changed its cells or widths: cached widths go, the table lays out again.
  void GridChanged();

  // --- The table control's questions.
  void TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const override;
  //! A cell that a span covers draws nothing; the others their text with its justification.
  int GetCell(std::int64_t row, std::int64_t column, char* text, TableCellFormat& format) override;
  void ColumnHeader(std::int64_t column, char* text, int& alignment) override;
  //! The column's stored width in pixels, else its width in copies of its typical character.
  int ColumnWidth(std::int64_t column) const override;

  // --- The table document's questions.
  std::int64_t TableRows() const override;
  std::int64_t TableColumns() const override;
  bool CellNumber(std::int64_t row, std::int64_t column, double& value) const override;
  void MoveToCell(std::int64_t row, std::int64_t column) override;
  void UpdateFocusBox() override { EEventZone::UpdateFocusBox(false); }
  selection::Cell GetCurrentCell() const override { return {Cursor().row, Cursor().column}; }

  // --- The export interface: the grid, or the selected rectangle when asked.
  //! The cell's text for printing; false past the grid's last column.
  bool PrintCell(std::int64_t row, std::int64_t column, std::string& text, exporting::ExportCellFormat& format) override;
  std::int64_t RowCount(bool selection) override;
  std::int64_t ColumnCount(bool selection) override;
  bool RowIncluded(bool selection, std::int64_t row) override;
  bool ColumnIncluded(bool selection, std::int64_t column) override;
  void ColumnInfo(std::int64_t column, std::string& name, exporting::ExportCellFormat& format) override;
  void Cell(std::int64_t row, std::int64_t column, std::string& text, double& value, int& cell_kind,
            exporting::ExportCellFormat& format) override;
  std::int64_t SelectedItems() override;
  std::int64_t TotalItems() override;

  // --- Document operations.
  void SelectAll() override { selection_.SelectAll(); }
  bool HasSelection() const override { return selection_.HasSelection(); }
  bool CanCopy() const override { return true; }
  bool CanCopySpecial() const override { return true; }
  void UpdateOwnMenus() override;
  //! Paste: the clipboard's first table format (DIF, "Wk1", text) read whole by
  //! ReadPastedTable, its rows inserted at the current cell's row and its cells put in from
  //! the current cell, the window laid out again. A held clipboard is its alert; no table
  //! format, or a table that reads nothing, leaves the grid as it was.
  void Paste() override;
  bool CanPaste() const override;

 protected:
  //! Reads the bytes of the data reader's format code into the table; false when nothing
  //! was read. The framework has no data readers: the document that has them reads here.
  virtual bool ReadPastedTable(int /*reader_code*/, std::string_view /*bytes*/, language::SPREADREPORT& /*table*/) {
    return false;
  }

 private:
  //! Whether the selection limits a query of the export interface.
  bool Limited(bool selection) const { return selection && selection_.HasSelection(); }

  language::SPREADREPORT* report_;
  ETableRectSelect selection_;
};

}  // namespace quob::framework::table
