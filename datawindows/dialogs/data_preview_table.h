// The preview of the import dialogs: the table reader's cell grid in the framework's table
// control, rows labelled "Row %d" and columns "Col %d", each cell the grid's text.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/table/dialog_table.h"
#include "framework/table/table_selections.h"

namespace quob::datafiles {
class ETableRead;
}

namespace quob::datawindows {

class DataPreviewTable : public framework::table::DialogTable {
 public:
  explicit DataPreviewTable(datafiles::ETableRead& reader);
  void TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const override;
  int GetCell(std::int64_t row, std::int64_t column, char* text, framework::table::TableCellFormat& format) override;
  void ColumnHeader(std::int64_t column, char* text, int& alignment) override;
  void RowHeader(std::int64_t row, char* text, int& alignment) override;
  //! The stored width, else the larger of (characters + 1) "m" and seven "0".
  int ColumnWidth(std::int64_t column) const override;
  //! Twelve "0".
  int RowHeaderWidth() const override;
  void AfterLayout() override;
  //! The reader reloaded its grid: widths measured again, all redrawn.
  void Refresh() override;

  framework::table::ETableRectSelect selection{*this};

 private:
  void MeasureColumns();
  datafiles::ETableRead& reader_;
  std::vector<int> widths_;  //!< stored column widths in pixels
  int m_width_ = 0, zero_width_ = 0;
};

}  // namespace quob::datawindows
