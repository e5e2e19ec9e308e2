// The RTF table writer (format RTF): a table row per row, cell edges in twips.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/base_copy.h"

namespace quob::datafiles {

//! An RTF table. A row's cells are collected and written at its end, each after the edge
//! definitions of the row, so the header row of a report reads like any other.
class CopyRTF : public ETableCopy {
 public:
  void SetSize(std::int64_t rows, std::int64_t columns) override;
  void ColumnSpec(std::int64_t column, const CellStyle& style) override;
  void BeginRow(std::int64_t row) override;
  void EndRow(std::int64_t row) override;
  void StyledTextCell(std::int64_t row, std::int64_t column, const char* text, int alignment,
                      std::int64_t last_column) override;
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  void EmptyCell(std::int64_t row, std::int64_t column) override;
  void MissingCell(std::int64_t row, std::int64_t column) override;
  void EndBody() override;

  //! Right edge of a column in twips (the last column for -999).
  std::int32_t Edge(std::int64_t column) const;

 private:
  struct PendingCell {
    std::int64_t column;
    std::int64_t last_column;
    std::string text;  //!< "\intbl ... \cell\n"
  };
  void Add(std::int64_t column, std::int64_t last_column, std::string text);

  std::vector<std::int32_t> edges_;
  std::vector<PendingCell> row_;
};

//! The text with a backslash before each backslash, "{" and "}", and each character outside
//! ASCII (the text is UTF-8) as its \u escape.
std::string RtfEscape(const char* text);

}  // namespace quob::datafiles
