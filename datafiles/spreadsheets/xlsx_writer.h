// The writer of one-sheet Office Open XML workbooks: the cells go into the sheet part as
// they come, and the package is written to the unit at the end of the table.
#pragma once
#include <string>

#include "datafiles/base_copy.h"

namespace quob::datafiles {

class CopyXLSX : public ETableCopy {
 public:
  //! A table past 1,048,576 rows or 16,384 columns is cut to them (warning 1848).
  void SetSize(std::int64_t rows, std::int64_t columns) override;
  void BeginRow(std::int64_t row) override;
  void EndRow(std::int64_t row) override;
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  //! A missing value leaves the cell empty.
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  void EmptyCell(std::int64_t, std::int64_t) override {}
  void MissingCell(std::int64_t, std::int64_t) override {}
  void EndBody() override;

  //! The text with the five XML entities, bytes above 127 as UTF-8 of the single-byte code.
  static void AppendEscaped(std::string& out, const char* text);
  //! The reference of a 0-based cell ("A1").
  static void CellReference(std::int64_t row, std::int64_t column, char* out);

 private:
  //! The cell's start; false (nothing written) for a cell beyond the worksheet's limits.
  bool OpenCell(std::int64_t row, std::int64_t column, const char* type);

  std::string sheet_;  //!< the sheetData rows written so far
  bool row_open_ = false;
};

}  // namespace quob::datafiles
