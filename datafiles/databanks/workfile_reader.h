// The workfile reader: a date column from the file's calendar, then one column per series
// object, its name in row 0.
#pragma once
#include <cstdint>

#include "datafiles/spreadsheets/whole_file.h"
#include "datafiles/table_reader.h"

namespace quob::datafiles {

class DataWF1 : public ETableRead {
 public:
  const char* Keyword() const override { return "WF1"; }
  const char* DisplayName() const override { return "EViews workfile"; }
  bool CanAcrossPage() const override { return false; }
  bool CanLimitBlock() const override { return false; }
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  //! The next stored value (1e-37 is missing); true.
  bool ReadToken() override;
  double CellValue() override { return content_.value; }

  struct CONTENT {
    ByteImage file;
    std::int64_t observations = 0;  //!< n
    std::size_t entry = 0;          //!< file offset of the next directory entry
    std::int64_t entries_left = 0;
    std::size_t data = 0;           //!< file offset of the current series' next value
    std::int64_t first = 0, last = 0;
    std::int64_t row = 0, column = 0;
    bool dated = false;
    double value = 0;
  };

 private:
  bool NextSeriesObject();

  CONTENT content_;
};

}  // namespace quob::datafiles
