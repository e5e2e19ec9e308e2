// The free-format text reader: bare numbers whose table shape comes from the requesting
// instruction, and the value cursor of INPUT and READ.
#pragma once
#include "datafiles/table_reader.h"
#include "datafiles/text_data_source.h"

namespace quob::datafiles {

//! Free-format text: the target's entries and series fix the rows and columns.
class DataFree : public ETableRead {
 public:
  DataFree();

  const char* Keyword() const override { return "FREE"; }
  const char* DisplayName() const override { return "Free format"; }
  bool CanSingleSeriesLines() const override { return true; }
  bool CanSingleObservationLines() const override { return true; }
  void SetUnit(runtime::UNIT* unit) override;
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  void NextRecord() override;
  bool Reload() override { return true; }
  int NextInteger(std::int64_t& value) override;
  int NextReal(double& value) override;
  int NextPair(double& real, double& imaginary) override;
  int NextName(char* name) override;
  int NextText(char* text) override;
  int NextRow() override { NextRecord(); return 0; }
  bool ReadCellsAtOnce(CellGrid& grid) override;

  //! The format state: the token source and the cell counters.
  struct CONTENT {
    TextDataUnitSource source;
    std::int64_t row = 0;
    std::int64_t column = 0;
    std::int64_t rows = 0;     //!< rows of the table (0 or less: until the input ends)
    std::int64_t columns = 0;  //!< cells per row (0 or less: one row per line)
  };
  CONTENT& Content() { return content_; }

 private:
  //! The next field for the cursor: 0 read, -1 none on the line, -2 end of input.
  int CursorField();
  //! The next field as a real number, error 1840 with what when it is none.
  int CursorNumber(double& value, const char* what);
  CONTENT content_;
};

}  // namespace quob::datafiles
