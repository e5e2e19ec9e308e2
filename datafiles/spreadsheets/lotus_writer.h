// The writer of WKS-version Lotus worksheets. The records are built in memory and written at
// the end with the range the cells reached.
#pragma once
#include <cstdint>
#include <vector>

#include "datafiles/base_copy.h"

namespace quob::datafiles {

class CopyWKS : public ETableCopy {
 public:
  //! A table past 65,536 rows or 256 columns is cut to them (warning 1848).
  void SetSize(std::int64_t rows, std::int64_t columns) override;
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  //! A missing value is the double whose upper 16 bits are 0xFFF0.
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  void EmptyCell(std::int64_t, std::int64_t) override {}
  void DateCell(std::int64_t row, std::int64_t column, const char* text) override;
  void EndBody() override;

 private:
  //! The cell header; false (nothing written) for a cell beyond the worksheet's limits.
  bool Cell(std::uint16_t type, std::uint16_t length, std::uint8_t format, std::int64_t row, std::int64_t column);
  void Put16(std::uint16_t v);
  void PutDouble(double v);

  std::vector<std::uint8_t> cells_;
  std::int64_t rows_ = 0, columns_ = 0;
};

}  // namespace quob::datafiles
