// Writers of free-format text (bare numbers separated by blanks) and native binary data.
#pragma once
#include "datafiles/base_copy.h"

namespace quob::datafiles {

//! Free format: values printed with the number picture, each followed by a blank.
class CopyFree : public ETableCopy {
 public:
  //! The line and a line end.
  void AddComment(const char* text, SeriesInfo* comments) override;
  void EndRow(std::int64_t row) override;
  //! A line end unless at column 0; answers whether the column is above 0.
  bool LineBreak(std::int64_t row, std::int64_t column) override;
  //! Two line ends; true.
  bool BlockBreak() override;
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  //! The value with the picture (a given text is not used).
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  //! "NA" centred in the field width.
  void MissingCell(std::int64_t row, std::int64_t column) override;
  //! Nothing: the unit stays open.
  void Finish() override;
};

//! Native binary: little-endian items without header or separators.
class CopyBinary : public ETableCopy {
 public:
  //! The label's 16 bytes, zero-filled.
  void LabelCell(std::int64_t row, std::int64_t column, const char* label) override;
  //! A 16-bit length, then the characters (at most 255).
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  //! The 8-byte double (a given text is not used).
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  //! The 8-byte signed integer.
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  //! The missing value as a number.
  void MissingCell(std::int64_t row, std::int64_t column) override;
};

//! Longest text item of a binary file.
inline constexpr std::size_t kBinaryTextLimit = 255;

}  // namespace quob::datafiles
