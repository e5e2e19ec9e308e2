// The TeX table writer (format TEX): a tabular environment, a line per row.
#pragma once
#include <cstddef>
#include <cstdint>

#include "datafiles/base_copy.h"

namespace quob::datafiles {

//! A TeX tabular; texts escaped, report spans as multicolumn cells.
class CopyTEX : public ETableCopy {
 public:
  void SetSize(std::int64_t rows, std::int64_t columns) override;
  void BeginBody() override;
  void BeginColumns() override;
  void ColumnSpec(std::int64_t column, const CellStyle& style) override;
  void EndColumns() override;
  void BeginRow(std::int64_t row) override;
  void EndRow(std::int64_t row) override;
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  void StyledTextCell(std::int64_t row, std::int64_t column, const char* text, int alignment,
                      std::int64_t last_column) override;
  void StyledNumberCell(std::int64_t row, std::int64_t column, double value, const char* text,
                        int alignment) override;
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void StyledIntegerCell(std::int64_t row, std::int64_t column, std::int64_t value, int alignment) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  void StyledEmptyCell(std::int64_t row, std::int64_t column, const CellStyle& style) override;
  void EmptyCell(std::int64_t row, std::int64_t column) override;
  void EndBody() override;

 private:
  void SingleCell(std::int64_t column, const char* text, int alignment);
  void SpanningCell(std::int64_t column, std::int64_t last, const char* text, int alignment);

  std::int64_t columns_ = 0;
  std::int64_t span_end_ = -32764;  //!< last column of the span in progress; -32764 none
};

//! The text trimmed and with TeX's special characters replaced; a text in "$" kept as it is.
void TexEscape(const char* text, char* out, std::size_t size);

}  // namespace quob::datafiles
