// The writer of single-sheet BIFF3 worksheets. The records are built in memory and written
// at the end, with the dimensions the cells reached.
#pragma once
#include <cstdint>
#include <vector>

#include "datafiles/base_copy.h"

namespace quob::datafiles {

class CopyXLS : public ETableCopy {
 public:
  //! More rows or columns than the record fields hold: warning 1848, and the table is cut.
  void SetSize(std::int64_t rows, std::int64_t columns) override;
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  //! A missing value is the #N/A error.
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  void EmptyCell(std::int64_t, std::int64_t) override {}
  void DateCell(std::int64_t row, std::int64_t column, const char* text) override;
  void EndBody() override;

  static constexpr std::int64_t kMaxRows = 65535;
  static constexpr std::int64_t kMaxColumns = 255;

 private:
  //! Starts a cell record; false (nothing written) for a cell beyond the limits.
  bool BeginCell(std::uint16_t type, std::uint16_t length, std::int64_t row, std::int64_t column,
                 std::uint16_t xf);
  void Put16(std::uint16_t v);
  void PutDouble(double v);

  std::vector<std::uint8_t> cells_;
  std::int64_t rows_ = 0, columns_ = 0;  //!< the extent written so far
  std::int64_t row_limit_ = kMaxRows, column_limit_ = kMaxColumns;
};

}  // namespace quob::datafiles
