// The XML Spreadsheet writer (format XML): a workbook of one sheet, a Row per row.
#pragma once
#include <cstddef>
#include <cstdint>

#include "datafiles/base_copy.h"

namespace quob::datafiles {

//! An XML Spreadsheet 2003 workbook; texts escaped, numbers as Number cells.
class CopyXML : public ETableCopy {
 public:
  void SetSize(std::int64_t rows, std::int64_t columns) override;
  void BeginRow(std::int64_t row) override;
  void EndRow(std::int64_t row) override;
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  void EmptyCell(std::int64_t row, std::int64_t column) override;
  void MissingCell(std::int64_t row, std::int64_t column) override;
  void EndBody() override;

 private:
  void DataCell(const char* type, const char* text);
};

//! The text trimmed, with "<", ">", "&", "'" and '"' written as entities.
void XmlEscape(const char* text, char* out, std::size_t size);

}  // namespace quob::datafiles
