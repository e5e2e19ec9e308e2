// The RTF table writer: "\trowd", a "\cellx" per cell, the cells, "\row".
#include "datafiles/documents/rtf_writer.h"

#include <cstdio>

#include "datafiles/delimited_text_writers.h"
#include "runtime/missing_value.h"
#include "runtime/text/formatter.h"

namespace quob::datafiles {

namespace {

// Collects the cells of a row in row_ and writes them in EndRow, because RTF wants all cell edges
// of a row before its first cell. SetSize gives each column a default right edge and ColumnSpec
// replaces it, so both must run before the rows they shape. The cell methods format their RTF and
// pass it to Add, which drops cells under a span. EndBody closes the two groups that SetSize
// opens.
constexpr std::int64_t kNoSpan = -32764;
constexpr std::int64_t kLastColumn = -999;
// A twip is 1/1440 inch, so a character counts as a tenth of an inch.
constexpr std::int32_t kTwipsPerCharacter = 144;
constexpr std::int32_t kDefaultWidth = 10;  // columns a report does not describe

// Values other than 0 and 1 mean centred, where the HTML writer falls back to left.
const char* AlignmentWord(int alignment) { return alignment == 0 ? "ql" : alignment == 1 ? "qr" : "qc"; }

// The code point of the UTF-8 sequence at p and its length; length 0 when p holds no whole,
// shortest sequence.
char32_t DecodeUtf8(const unsigned char* p, int& length) {
  length = 0;
  // The lead byte sets the length. Continuation bytes and 0xC0 and 0xC1 give 0; bytes from 0xF5 up
  // would pass as 3 here and are turned away on the next line.
  int n = p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 ? 2 : 0;
  if (n == 0 || p[0] >= 0xF5) return 0;
  // The shift keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07. For E2 82 AC the value
  // goes 0x2, 0x82, 0x20AC.
  char32_t c = p[0] & (0x7F >> n);
  for (int i = 1; i < n; ++i) {
    // The terminating zero fails this test too, so a sequence cut off by the end of the text is
    // never read past it.
    if ((p[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (p[i] & 0x3F);
  }
  // Rejects a character spelled with more bytes than it needs, and below, the surrogate range and
  // values past 0x10FFFF.
  const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  length = n;
  return c;
}

// One UTF-16 unit as RTF writes it: a signed 16-bit number, then "?" for readers without Unicode.
void AppendUnit(std::string& out, std::uint32_t unit) {
  char escape[16];
  std::snprintf(escape, sizeof escape, "\\u%d?", static_cast<int>(static_cast<std::int16_t>(unit)));
  out += escape;
}

}  // namespace

std::string RtfEscape(const char* text) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
  while (*p != '\0') {
    if (*p < 0x80) {
      if (*p == '\\' || *p == '{' || *p == '}') out += '\\';
      out += static_cast<char>(*p++);
      continue;
    }
    // Texts are UTF-8: a character outside ASCII becomes its \u escape (two for a character
    // beyond 16 bits); a byte that starts no valid sequence is written as the hex byte.
    int length = 0;
    const char32_t c = DecodeUtf8(p, length);
    if (length == 0) {
      char escape[8];
      // Consumes a single byte, so decoding resumes at the very next one.
      std::snprintf(escape, sizeof escape, "\\'%02x", *p++);
      out += escape;
      continue;
    }
    if (c > 0xFFFF) {
      // For 0x1F600 the remainder is 0xF600: the high unit is 0xD800 + 0x3D, written as -10179,
      // and the low unit is 0xDC00 + 0x200, written as -8704.
      AppendUnit(out, 0xD800 + ((c - 0x10000) >> 10));
      AppendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      AppendUnit(out, c);
    }
    p += length;
  }
  return out;
}

void CopyRTF::SetSize(std::int64_t, std::int64_t columns) {
  edges_.assign(static_cast<std::size_t>(columns > 0 ? columns : 0), 0);
  for (std::size_t c = 0; c < edges_.size(); ++c)
    edges_[c] = static_cast<std::int32_t>(c + 1) * kDefaultWidth * kTwipsPerCharacter;
  WriteText("{\\rtf1\\ansi\\deff0\\fs20\n{\n");
}

void CopyRTF::ColumnSpec(std::int64_t column, const CellStyle& style) {
  if (column < 0 || column >= static_cast<std::int64_t>(edges_.size())) return;
  const std::int32_t previous = column == 0 ? 0 : edges_[static_cast<std::size_t>(column - 1)];
  // Each edge builds on the one before it and later edges are not moved, so columns must be
  // described from left to right. Widths 10 and 12 give 1440 and 1440 + 1728 = 3168.
  edges_[static_cast<std::size_t>(column)] = previous + style.width * kTwipsPerCharacter;
}

std::int32_t CopyRTF::Edge(std::int64_t column) const {
  if (edges_.empty()) return 0;
  const auto last = static_cast<std::int64_t>(edges_.size()) - 1;
  // Columns past the end are clamped to the last edge and other negative ones to the first.
  if (column == kLastColumn || column > last) column = last;
  return edges_[static_cast<std::size_t>(column < 0 ? 0 : column)];
}

void CopyRTF::BeginRow(std::int64_t) { row_.clear(); }

void CopyRTF::Add(std::int64_t column, std::int64_t last_column, std::string text) {
  // A cell that a span of this row already covers is not written.
  for (const PendingCell& cell : row_) {
    const std::int64_t end = cell.last_column == kLastColumn ? static_cast<std::int64_t>(edges_.size()) - 1
                                                              : cell.last_column;
    // With 3 columns, a cell at 0 that spans to the last has end = 2, so columns 1 and 2 are
    // dropped. The span's own column does not count as covered.
    if (cell.last_column != kNoSpan && column > cell.column && column <= end) return;
  }
  row_.push_back({column, last_column, std::move(text)});
}

void CopyRTF::EndRow(std::int64_t) {
  std::string line = "{\n\\trowd ";
  char cell_edge[32];
  for (const PendingCell& cell : row_) {
    runtime::FormatString(cell_edge, sizeof cell_edge, "\\cellx%Ld ",
                          static_cast<long long>(Edge(cell.last_column == kNoSpan ? cell.column : cell.last_column)));
    line += cell_edge;
  }
  line += "\n";
  for (const PendingCell& cell : row_) line += cell.text;
  line += "\\row\n}\n";
  WriteText(line.c_str());
  row_.clear();
}

void CopyRTF::StyledTextCell(std::int64_t, std::int64_t column, const char* text, int alignment,
                             std::int64_t last_column) {
  char trimmed[512];
  TrimCellText(text, trimmed, sizeof trimmed);
  // -999 is kept for Edge and Add to resolve; an end that does not lie beyond the cell's own
  // column becomes no span.
  const std::int64_t last = last_column == kLastColumn || last_column > column ? last_column : kNoSpan;
  Add(column, last, std::string("\\intbl \\") + AlignmentWord(alignment) + " " + RtfEscape(trimmed) + "\\cell\n");
}

void CopyRTF::TextCell(std::int64_t, std::int64_t column, const char* text) {
  Add(column, kNoSpan, "\\intbl \\qc " + RtfEscape(text) + "\\cell\n");
}

void CopyRTF::NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) {
  // A missing value gives an empty cell even when a text comes with it.
  if (!runtime::IsValidValue(value)) return EmptyCell(row, column);
  char number[512];
  if (text == nullptr) PrintNumber(value, number, sizeof number);
  else TrimCellText(text, number, sizeof number);
  Add(column, kNoSpan, std::string("\\intbl \\qr ") + RtfEscape(number) + "\\cell\n");
}

void CopyRTF::IntegerCell(std::int64_t, std::int64_t column, std::int64_t value) {
  char number[64];
  runtime::FormatString(number, sizeof number, "\\intbl \\qr %Ld\\cell\n", static_cast<long long>(value));
  Add(column, kNoSpan, number);
}

// The empty cell is still added, since without its edge the next cell would start too far left.
void CopyRTF::EmptyCell(std::int64_t, std::int64_t column) { Add(column, kNoSpan, "\\intbl\\cell\n"); }

void CopyRTF::MissingCell(std::int64_t row, std::int64_t column) { EmptyCell(row, column); }

void CopyRTF::EndBody() { WriteText("}\n}\n"); }

}  // namespace quob::datafiles
