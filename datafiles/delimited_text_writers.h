// Writers of labeled text (blank separated, texts quoted), comma- and tab-separated values.
#pragma once
#include "datafiles/base_copy.h"

namespace quob::datafiles {

//! Labeled text: quoted texts and numbers, each followed by a blank.
class CopyPRN : public ETableCopy {
 public:
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  //! "NA" centred in 13 characters.
  void MissingCell(std::int64_t row, std::int64_t column) override;
  void EndRow(std::int64_t row) override;
};

//! Comma-separated values: texts quoted, numbers bare.
class CopyCSV : public ETableCopy {
 public:
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  //! The bare text NA.
  void MissingCell(std::int64_t row, std::int64_t column) override;
  void EndRow(std::int64_t row) override;
};

//! Tab-separated values: nothing quoted, numbers with six decimals.
class CopyTDF : public ETableCopy {
 public:
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  void EndRow(std::int64_t row) override;
};

//! At most 255 characters of a text without trailing tabs, blanks, 0xA0 and 0xFE.
void TrimCellText(const char* text, char* out, std::size_t size);

}  // namespace quob::datafiles
