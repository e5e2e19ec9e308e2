// The reader of labeled, comma-separated and tab-separated text, and the JSON data reader
// of the same family, which delivers nothing.
#pragma once
#include "datafiles/delimited_text.h"
#include "datafiles/table_reader.h"
#include "datafiles/text_data_source.h"

namespace quob::datafiles {

//! Labeled or delimited text: each line a row, each field a cell.
class DataPRN : public ETableRead {
 public:
  explicit DataPRN(int variant);

  const char* Keyword() const override { return "PRN"; }
  const char* DisplayName() const override { return "Labeled, Delimited Text"; }
  bool LabelsOptional() const override { return true; }
  void SetUnit(runtime::UNIT* unit) override;
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  bool ReadToken() override;
  //! A file read from its start is cut a block of lines at a time, on several threads.
  bool ReadCellsAtOnce(CellGrid& grid) override;

  int Variant() const { return variant_; }

  //! The format state: the token source with the variant's rules, and the cell counters.
  struct CONTENT {
    TextDataUnitSource source;
    std::int64_t row = 0;
    std::int64_t column = 0;
  };
  CONTENT& Content() { return content_; }

 private:
  int variant_;
  CONTENT content_;
};

//! The JSON data reader: its source never opens, so it delivers no cells.
class DataJSON : public ETableRead {
 public:
  const char* Keyword() const override { return "JSON"; }
  bool CanAcrossPage() const override { return true; }
  bool Open() override { return false; }
  int NextCell(std::int64_t&, std::int64_t&) override { return kCellEndOfData; }
  bool Reload() override { return true; }
  int NextRow() override { NextRecord(); return 0; }
};

}  // namespace quob::datafiles
