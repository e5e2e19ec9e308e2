// The DIF writer: the header items, then a tuple of data items per row.
#pragma once
#include "datafiles/base_copy.h"

namespace quob::datafiles {

class CopyDIF : public ETableCopy {
 public:
  void SetSize(std::int64_t rows, std::int64_t columns) override;
  void BeginRow(std::int64_t row) override;
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  //! A missing value is the empty string item.
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  void EmptyCell(std::int64_t row, std::int64_t column) override;
  void MissingCell(std::int64_t row, std::int64_t column) override;
  void EndBody() override;
};

}  // namespace quob::datafiles
