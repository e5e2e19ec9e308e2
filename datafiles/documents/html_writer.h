// The HTML table writer (format HTM): one TABLE, a row per TR, a cell per TD.
#pragma once
#include <cstdint>

#include "datafiles/base_copy.h"

namespace quob::datafiles {

//! An HTML table; every text is escaped and every cell closed, so the page is well formed.
class CopyHTML : public ETableCopy {
 public:
  void SetSize(std::int64_t rows, std::int64_t columns) override;
  void BeginRow(std::int64_t row) override;
  void EndRow(std::int64_t row) override;
  void StyledTextCell(std::int64_t row, std::int64_t column, const char* text, int alignment,
                      std::int64_t last_column) override;
  void TextCell(std::int64_t row, std::int64_t column, const char* text) override;
  void NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) override;
  void IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) override;
  void EndBody() override;

 private:
  bool Covered(std::int64_t column) const;
  //! One cell: the opening tag of the alignment, a colspan above 1, the escaped text.
  void Cell(int alignment, std::int64_t span, const char* text);

  std::int64_t columns_ = 0;
  std::int64_t span_end_ = -32764;  //!< last column of the span in progress; -32764 none
};

//! The text with "&", "<", ">" and '"' written as entities.
void HtmlEscape(const char* text, char* out, std::size_t size);

}  // namespace quob::datafiles
