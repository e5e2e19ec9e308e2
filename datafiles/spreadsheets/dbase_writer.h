// The dBase table writer: one field per series, one record per entry. The records are held
// until the table ends, so that each number field is made as wide as its widest value and
// records the decimals its values are written with.
#pragma once
#include <string>
#include <vector>

#include "datafiles/base_copy.h"

namespace quob::datafiles {

class CopyDBF : public ETableCopy {
 public:
  //! Always series in columns.
  void CopyAll(ECopySource& source) override;
  void SetSize(std::int64_t rows, std::int64_t columns) override;
  void HeaderCell(std::int64_t column, const char* text, int kind, std::int64_t width,
                  const runtime::ECalendar& calendar) override;
  void BeginRow(std::int64_t row) override;
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  void EmptyCell(std::int64_t row, std::int64_t column) override;
  void MissingCell(std::int64_t row, std::int64_t column) override;
  void DateCell(std::int64_t row, std::int64_t column, const char* text) override;
  //! Settles the widths, then writes the header, the records and the end mark.
  void EndBody() override;

  //! A field being written.
  struct Field {
    char name[11] = {};
    char type = 'C';                 //!< N, D or C
    std::int64_t width = 0;
    std::int64_t decimals = 0;
    std::vector<double> numbers;     //!< N: a value per record (missing: blanks)
    std::vector<std::string> texts;  //!< D and C: the text per record
  };

  //! The number of decimals that writes the value exactly (-1: none up to the limit).
  static int DecimalsOf(double value);

 private:
  Field* FieldAt(std::int64_t column);
  void WriteHeader();
  void WriteRecords();

  std::int64_t records_ = 0;
  std::int64_t record_ = -1;  //!< index of the record being filled
  std::vector<Field> fields_;
  bool day_dates_ = false;    //!< the calendar's dates are days: a D field
};

}  // namespace quob::datafiles
