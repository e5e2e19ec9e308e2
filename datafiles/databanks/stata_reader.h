// The Stata data-set reader: variable names form row 0 and each observation one further
// row, in the old binary layout and in the tagged one.
#pragma once
#include <cstdint>
#include <vector>

#include "datafiles/databanks/ordered_bytes.h"
#include "datafiles/spreadsheets/whole_file.h"
#include "datafiles/table_reader.h"

namespace quob::datafiles {

class DataDTA : public ETableRead {
 public:
  const char* Keyword() const override { return "DTA"; }
  const char* DisplayName() const override { return "Stata DTA"; }
  bool CanAcrossPage() const override { return false; }
  bool CanLimitBlock() const override { return false; }
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  double CellValue() override { return content_.value; }
  bool ReadCellsAtOnce(CellGrid& grid) override;

  //! A variable as read.
  struct Variable {
    std::uint32_t type = 0;  //!< in the tagged numbering (65526 double ... 1-2045 strings)
    std::size_t width = 0;   //!< bytes in a record
    std::size_t offset = 0;  //!< of its value within a record
    char name[130] = {};
  };

  struct CONTENT {
    ByteImage file;
    OrderedBytes bytes;
    bool tagged = false;
    int release = 0;
    std::uint64_t observations = 0;     //!< N, cut to the records the file holds
    std::vector<Variable> variables;
    std::size_t data = 0;               //!< file offset of the first record
    std::size_t record = 0;             //!< bytes per record
    std::uint64_t map[14] = {};
    std::int64_t row = 0, column = 0;
    double value = 0;
  };

 private:
  bool ReadOldHeader();
  bool ReadTaggedHeader();
  bool Lay(std::size_t name_size, std::size_t names_at);

  CONTENT content_;
};

}  // namespace quob::datafiles
