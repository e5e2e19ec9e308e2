// The writer of text laid out by a Fortran-style format (format code 143).
#pragma once
#include "datafiles/base_copy.h"
#include "datafiles/textbanks/fortran_format.h"

namespace quob::datafiles {

//! Writes each row's cells into the fields of the format, which starts again at every row.
class CopyFortran : public ETableCopy {
 public:
  //! The comment and a line end.
  void AddComment(const char* text, SeriesInfo* comments) override;
  //! Compiles the format text.
  void SetFormat(const char* text) override;
  void BeginRow(std::int64_t row) override;
  void EndRow(std::int64_t row) override;
  bool LineBreak(std::int64_t, std::int64_t) override { return false; }
  void HeaderCell(std::int64_t, const char*, int, std::int64_t, const runtime::ECalendar&) override {}
  //! Under an A item, the text left-aligned in the width (else error 1823, "STRING").
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  //! Under I the value truncated; under F, G, E and D the value with the item's width and
  //! decimals (else error 1823, "REAL").
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  //! "NA" centred in the width of a numeric item.
  void MissingCell(std::int64_t row, std::int64_t column) override;
  //! Under an A item, the date text (else error 1823, "DATE").
  void DateCell(std::int64_t row, std::int64_t column, const char* text) override;

 private:
  class Walk;
  //! The next data item, the items before it written.
  const FortranItem& NextItem();
  Fortran format_;
};

}  // namespace quob::datafiles
