// The native binary data reader: little-endian doubles without header or separators, and
// the value cursor of INPUT and READ over integers, pairs, labels and texts.
#pragma once
#include "datafiles/table_reader.h"

namespace quob::datafiles {

//! Native binary data: 8-byte doubles, as many per row as the target has series.
class DataBinary : public ETableRead {
 public:
  const char* Keyword() const override { return "BINARY"; }
  const char* DisplayName() const override { return "Native Binary"; }
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  void NextRecord() override;
  int ClassifyToken() override { return kCellReal; }
  double CellValue() override { return value_; }
  bool Reload() override { return true; }
  int NextInteger(std::int64_t& value) override;
  int NextReal(double& value) override;
  int NextPair(double& real, double& imaginary) override;
  int NextName(char* name) override;
  int NextText(char* text) override;
  int NextRow() override { NextRecord(); return 0; }

  //! The format state: the cell counters.
  struct CONTENT {
    std::int64_t row = 0;
    std::int64_t column = 0;
    std::int64_t columns = 0;  //!< cells per row (0 or less: one)
  };
  CONTENT& Content() { return content_; }

 private:
  //! Reads n bytes from the unit; false when fewer came.
  bool ReadBytes(void* buffer, std::size_t n);
  double value_ = 0;
  CONTENT content_;
};

}  // namespace quob::datafiles
