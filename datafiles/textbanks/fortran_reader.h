// The reader of text laid out by a Fortran-style format (format code 143).
#pragma once
#include <string>

#include "datafiles/table_reader.h"
#include "datafiles/text_data_source.h"
#include "datafiles/textbanks/fortran_format.h"

namespace quob::datafiles {

//! Fields of fixed widths under a format; the table's shape comes from the requesting
//! instruction, as for free-format text. Every record starts the format on a new line.
class DataFortran : public ETableRead {
 public:
  DataFortran();

  const char* DisplayName() const override { return "FORTRAN format"; }
  bool CanSingleSeriesLines() const override { return true; }
  bool CanSingleObservationLines() const override { return true; }
  //! Compiles the format text.
  void SetQuery(const char* text) override;
  void SetUnit(runtime::UNIT* unit) override;
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  //! The next data item's field into the shared text; false at the end of the input.
  bool ReadToken() override;
  //! Walks to the format's end without reading, then starts it again on the next line.
  void NextRecord() override;
  //! Empty and blank fields are numbers (0, or missing under BLANKS=MISSING); dates are
  //! other cells; a field that starts with a number is that number.
  int ClassifyToken() override;
  //! The number of the field, with the implied decimal point of the item when it has none.
  double CellValue() override;
  bool Reload() override;
  int NextInteger(std::int64_t& value) override;
  int NextReal(double& value) override;
  int NextPair(double& real, double& imaginary) override;
  int NextName(char* name) override;
  int NextText(char* text) override;
  int NextRow() override {
    NextRecord();
    return 0;
  }

 private:
  class Walk;
  //! The cursor's next field as a number of at most kind 3 (error 1840 with what).
  int CursorNumber(double& value, const char* what);

  Fortran format_;
  TextDataUnitSource source_;
  std::int64_t row_ = 0, column_ = 0, rows_ = 0, columns_ = 0;
  std::int32_t decimals_ = 0;  //!< of the data item read last
  bool field_blank_ = false;   //!< the field read last held nothing but blanks
};

}  // namespace quob::datafiles
