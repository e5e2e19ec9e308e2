// The HTML table writer: texts come from outside files and report cells, so each is written
// with its markup characters as entities, and each TD is closed.
#include "datafiles/documents/html_writer.h"

#include <cstring>

#include "runtime/text/formatter.h"

namespace quob::datafiles {

namespace {

// Writes the table as the calls arrive, with no buffering of a row. SetSize has to come first,
// since it stores the column count that a span to the last column needs. Within a row, span_end_
// remembers how far a spanning cell reaches; the cell methods ask Covered before writing and drop
// what lies under the span, and BeginRow clears it. What remains goes through Cell, which escapes
// the text and adds the tags.
constexpr std::int64_t kNoSpan = -32764;
constexpr std::int64_t kLastColumn = -999;
constexpr std::size_t kCellSize = 2048;  // 255 characters, each at most 6 as an entity

// Values other than 1 and 2 read as left.
const char* AlignmentWord(int alignment) {
  return alignment == 1 ? "right" : alignment == 2 ? "center" : "left";
}

}  // namespace

void HtmlEscape(const char* text, char* out, std::size_t size) {
  std::size_t n = 0;
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
    const char* entity = *p == '&' ? "&amp;" : *p == '<' ? "&lt;" : *p == '>' ? "&gt;" : *p == '"' ? "&quot;" : nullptr;
    const std::size_t k = entity != nullptr ? std::strlen(entity) : 1;
    // An entity goes in whole or not at all, with room kept for the terminator. With size 6, "ab<"
    // stops at "ab", because 2 + 4 + 1 is more than 6.
    if (n + k + 1 > size) break;
    if (entity != nullptr) std::memcpy(out + n, entity, k);
    else out[n] = *p;
    n += k;
  }
  out[n] = '\0';
}

void CopyHTML::SetSize(std::int64_t, std::int64_t columns) {
  columns_ = columns;
  // Texts are UTF-8; the table says so, or a browser reads them in its own character set.
  WriteText("<META charset=\"utf-8\">\n<TABLE BORDER=1>\n");
}

void CopyHTML::BeginRow(std::int64_t) {
  span_end_ = kNoSpan;
  WriteText("<TR>");
}

void CopyHTML::EndRow(std::int64_t) { WriteText("</TR>\n"); }

bool CopyHTML::Covered(std::int64_t column) const { return span_end_ != kNoSpan && column <= span_end_; }

void CopyHTML::Cell(int alignment, std::int64_t span, const char* text) {
  // The 64 extra characters hold the tags: even with "center" and a 20-character span they take
  // 51.
  char escaped[kCellSize], line[kCellSize + 64];
  HtmlEscape(text, escaped, sizeof escaped);
  if (span > 1) {
    runtime::FormatString(line, sizeof line, "<TD align=%s colspan=%Ld>%s</TD>", AlignmentWord(alignment),
                          static_cast<long long>(span), escaped);
  } else {
    runtime::FormatString(line, sizeof line, "<TD align=%s>%s</TD>", AlignmentWord(alignment), escaped);
  }
  WriteText(line);
}

void CopyHTML::StyledTextCell(std::int64_t, std::int64_t column, const char* text, int alignment,
                              std::int64_t last_column) {
  if (Covered(column)) return;
  // With 5 columns, a cell at column 2 that runs to the last column gets end = 4 and colspan 3,
  // and later cells at columns 3 and 4 are dropped. An end at or before the cell's own column
  // gives a plain cell.
  const std::int64_t end = last_column == kLastColumn ? columns_ - 1 : last_column;
  if (last_column != kNoSpan && end > column) {
    span_end_ = end;
    return Cell(alignment, end - column + 1, text);
  }
  Cell(alignment, 1, text);
}

void CopyHTML::TextCell(std::int64_t, std::int64_t column, const char* text) {
  if (!Covered(column)) Cell(0, 1, text);
}

void CopyHTML::NumberCell(std::int64_t, std::int64_t column, double value, const char* text) {
  if (Covered(column)) return;
  char number[64];
  // The buffer is filled only when there is no text, and the choice below reads it only in that
  // same case.
  if (text == nullptr) PrintNumber(value, number, sizeof number);
  Cell(1, 1, text != nullptr ? text : number);
}

void CopyHTML::IntegerCell(std::int64_t, std::int64_t column, std::int64_t value) {
  if (Covered(column)) return;
  char number[32];
  runtime::FormatString(number, sizeof number, "%Ld", static_cast<long long>(value));
  Cell(1, 1, number);
}

void CopyHTML::EndBody() { WriteText("</TABLE>\n"); }

}  // namespace quob::datafiles
