// The TeX table writer: cells separated by " & ", rows ended by two backslashes.
#include "datafiles/documents/tex_writer.h"

#include <cstdio>
#include <cstring>

#include "datafiles/delimited_text_writers.h"
#include "runtime/missing_value.h"
#include "runtime/text/formatter.h"

namespace quob::datafiles {

namespace {

// Turns the cells of a table into the source of a TeX tabular, written piece by piece through
// WriteText. The preamble comes either from BeginBody, which needs the column count stored by
// SetSize, or from BeginColumns, ColumnSpec and EndColumns in that order. Text, number and empty
// cells all end in SingleCell or SpanningCell, which put the " & " before a cell unless it is in
// column 0. The two share span_end_: BeginRow clears it, a span sets it, and cells it covers are
// dropped.
constexpr std::int64_t kNoSpan = -32764;
constexpr std::int64_t kLastColumn = -999;
constexpr std::size_t kCellSize = 5120;  // 255 characters, each at most 17 escaped

const char* Replacement(char c) {
  switch (c) {
    case '\\': return "\\textbackslash ";
    case '~': return "\\textasciitilde ";
    case '^': return "\\textasciicircum ";
    case '<': return "\\textless ";
    case '>': return "\\textgreater ";
    case '|': return "\\textbar ";
    case '#': return "\\#";
    case '&': return "\\&";
    case '{': return "\\{";
    case '}': return "\\}";
    case '$': return "\\$";
    case '_': return "\\_";
    case '%': return "\\%";
    default: return nullptr;
  }
}

const char* AlignmentLetter(int alignment) {
  return alignment == 0 ? "l" : alignment == 1 ? "r" : alignment == 2 ? "c" : "";
}

}  // namespace

void TexEscape(const char* text, char* out, std::size_t size) {
  char trimmed[512];
  TrimCellText(text, trimmed, sizeof trimmed);
  const std::size_t length = std::strlen(trimmed);
  // The length test keeps a lone "$" from counting as both its own start and end; it is escaped to
  // "\$" instead.
  if (length >= 2 && trimmed[0] == '$' && trimmed[length - 1] == '$') {
    std::snprintf(out, size, "%s", trimmed);
    return;
  }
  std::size_t n = 0;
  for (const char* p = trimmed; *p != '\0'; ++p) {
    const char* r = Replacement(*p);
    const std::size_t k = r != nullptr ? std::strlen(r) : 1;
    // A replacement goes in whole or the text ends here, so no command is cut in half. The 1
    // reserves room for the terminator, which is written even for empty text, so size must be at
    // least 1.
    if (n + k + 1 > size) break;
    if (r != nullptr) std::memcpy(out + n, r, k);
    else out[n] = *p;
    n += k;
  }
  out[n] = '\0';
}

void CopyTEX::SetSize(std::int64_t, std::int64_t columns) { columns_ = columns; }

void CopyTEX::BeginBody() {
  WriteText("\\begin{tabular}{");
  for (std::int64_t c = 0; c < columns_; ++c) WriteText("r ");
  WriteText("}\n");
}

void CopyTEX::BeginColumns() { WriteText("\\begin{tabular}{"); }

void CopyTEX::ColumnSpec(std::int64_t, const CellStyle& style) {
  char column_format[32];
  // Decimals of 4 give "D{.}{.}{3} ", a column aligned at the point; 0 or less gives a plain
  // right-aligned column.
  if (style.decimals > 0) runtime::FormatString(column_format, sizeof column_format, "D{.}{.}{%d} ", style.decimals - 1);
  else std::snprintf(column_format, sizeof column_format, "r ");
  WriteText(column_format);
}

void CopyTEX::EndColumns() { WriteText("}\n"); }

void CopyTEX::BeginRow(std::int64_t) { span_end_ = kNoSpan; }

void CopyTEX::EndRow(std::int64_t) { WriteText("\\\\\n"); }

void CopyTEX::SingleCell(std::int64_t column, const char* text, int alignment) {
  // A cell under the span writes nothing, not even a separator, because \multicolumn already takes
  // up its column. After a span over columns 1 to 3, cells 2 and 3 return here and cell 4 goes on
  // with " & ".
  if (span_end_ != kNoSpan && column <= span_end_) return;
  if (column != 0) WriteText(" & ");
  // Alignment 5 leaves the text bare, so the column's own format applies; the \multicolumn{1}
  // below replaces that format for this one cell.
  if (alignment == 5) return WriteText(text);
  // Outside a decimal column a superscript needs mathematics of its own.
  const char* math = std::strstr(text, "^{") != nullptr ? "$" : "";
  char line[kCellSize + 64];
  runtime::FormatString(line, sizeof line, "\\multicolumn{1}{%s}{%s%s%s}", AlignmentLetter(alignment), math, text,
                        math);
  WriteText(line);
}

void CopyTEX::SpanningCell(std::int64_t column, std::int64_t last, const char* text, int alignment) {
  if (span_end_ != kNoSpan && column <= span_end_) return;
  // Set after the test above, so that a span starting inside an earlier one is dropped and leaves
  // the earlier end in force.
  span_end_ = last;
  if (column != 0) WriteText(" & ");
  char line[kCellSize + 64];
  runtime::FormatString(line, sizeof line, "\\multicolumn{%Ld}{%s}{%s}", static_cast<long long>(last - column + 1),
                        alignment == 5 ? "." : AlignmentLetter(alignment), text);
  WriteText(line);
}

void CopyTEX::TextCell(std::int64_t, std::int64_t column, const char* text) {
  char escaped[kCellSize];
  TexEscape(text, escaped, sizeof escaped);
  SingleCell(column, escaped, 0);
}

void CopyTEX::StyledTextCell(std::int64_t, std::int64_t column, const char* text, int alignment,
                             std::int64_t last_column) {
  char escaped[kCellSize];
  TexEscape(text, escaped, sizeof escaped);
  const std::int64_t last = last_column == kLastColumn ? columns_ - 1 : last_column;
  // A span that ends at or before its own column falls through to a single cell. With 5 columns,
  // kLastColumn gives last = 4, so a text in column 4 is a single cell and one in column 1 spans 4
  // columns.
  if (last_column != kNoSpan && last > column) return SpanningCell(column, last, escaped, alignment);
  SingleCell(column, escaped, alignment);
}

// A given text takes precedence over the value and isn't passed through TexEscape. "1.93**"
// becomes "1.93^{**}", which SingleCell sets between "$" signs when the alignment is not 5.
void CopyTEX::StyledNumberCell(std::int64_t, std::int64_t column, double value, const char* text,
                               int alignment) {
  char number[kCellSize];
  if (text == nullptr) {
    PrintNumber(value, number, sizeof number);
  } else if (const char* star = std::strchr(text, '*')) {
    // Stars of significance become a superscript.
    runtime::FormatString(number, sizeof number, "%.*s^{%s}", static_cast<int>(star - text), text, star);
  } else {
    TrimCellText(text, number, sizeof number);
  }
  SingleCell(column, number, alignment);
}

void CopyTEX::NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) {
  StyledNumberCell(row, column, value, text, 1);
}

void CopyTEX::StyledIntegerCell(std::int64_t, std::int64_t column, std::int64_t value, int alignment) {
  char number[32];
  runtime::FormatString(number, sizeof number, "%Ld", static_cast<long long>(value));
  // Alignment 5 is turned into 1, so an integer is wrapped in a right-aligned \multicolumn{1} even
  // inside a decimal column.
  SingleCell(column, number, alignment == 5 ? 1 : alignment);
}

void CopyTEX::IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) {
  StyledIntegerCell(row, column, value, 1);
}

void CopyTEX::StyledEmptyCell(std::int64_t, std::int64_t column, const CellStyle&) { SingleCell(column, " ", 2); }

// The blank still passes through SingleCell for its separator; without it the later cells of the
// row would move one column to the left.
void CopyTEX::EmptyCell(std::int64_t, std::int64_t column) { SingleCell(column, " ", 2); }

void CopyTEX::EndBody() { WriteText("\n\\end{tabular}\n"); }

}  // namespace quob::datafiles
