// The most rows and columns a worksheet format holds, and the warning of a table cut to them.
#pragma once
#include <cstdint>

namespace quob::datafiles {

struct SheetLimits {
  std::int64_t rows;
  std::int64_t columns;

  //! True when the 0-based cell lies within the limits.
  bool Holds(std::int64_t row, std::int64_t column) const {
    return row >= 0 && column >= 0 && row < rows && column < columns;
  }
  //! Warning 1848 when a table of that many rows and columns passes the limits.
  void WarnWhenCut(std::int64_t table_rows, std::int64_t table_columns) const;
};

}  // namespace quob::datafiles
