// The reader of Lotus worksheets: the older record set (WKS, WK1) and the newer (WK3, WK4).
#pragma once
#include <cstdint>

#include "datafiles/spreadsheets/grid_budget.h"
#include "datafiles/spreadsheets/whole_file.h"
#include "datafiles/table_reader.h"

namespace quob::datafiles {

class DataWKS : public ETableRead {
 public:
  const char* Keyword() const override { return "WKS"; }
  const char* DisplayName() const override { return "Lotus spreadsheet"; }
  bool CanSingleSeriesLines() const override { return true; }
  bool LabelsOptional() const override { return true; }
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  double CellValue() override { return content_.value; }
  void Seek(std::int64_t) override;

  //! Columns of a worksheet: cells beyond are passed over.
  static constexpr std::int64_t kColumns = 256;
  //! No date row or column known.
  static constexpr std::int32_t kNone = 0x7FFF;

  struct CONTENT {
    ByteImage file;
    std::size_t position = 0;
    bool new_format = false;
    std::int32_t date_column = kNone;
    std::int32_t date_row = kNone;  //!< set only by a type-19 record
    double value = 0;
    GridBudget budget;
    bool cut_reported = false;  //!< the file's end before its end record was warned of
  };

  //! The value of a 10-byte extended number of the newer record set.
  static double ExtendedValue(const std::uint8_t* bytes);
  //! The value of a small number of the newer record set.
  static double SmallNumber(std::uint16_t word);

 private:
  //! The next cell record's cell, wherever it lies.
  int ReadCell(std::int64_t& row, std::int64_t& column);
  int OldCell(std::uint16_t type, std::size_t body, std::size_t end, std::int64_t& row, std::int64_t& column);
  int NewCell(std::uint16_t type, std::size_t body, std::size_t end, std::int64_t& row, std::int64_t& column);
  void ReadDateFormats(std::size_t body, std::size_t end);
  int Label(std::size_t at, std::size_t end);
  int Number(double value, bool date);

  CONTENT content_;
};

}  // namespace quob::datafiles
