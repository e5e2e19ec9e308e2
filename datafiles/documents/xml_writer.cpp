// The XML Spreadsheet writer: one element per line, indented by one blank per level.
#include "datafiles/documents/xml_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datafiles/delimited_text_writers.h"
#include "runtime/missing_value.h"
#include "runtime/text/formatter.h"

namespace quob::datafiles {

namespace {

// Writes a table as an XML Spreadsheet workbook, sending markup to WriteText as the cells arrive.
// SetSize has to come first, since it writes the prolog and opens the Workbook, Worksheet and
// Table elements that EndBody closes; rows and cells go in between. Text and number cells are
// escaped and then wrapped by DataCell, while missing values end in EmptyCell.
constexpr std::size_t kCellSize = 2048;  // 255 characters, each at most 6 as an entity

const char* Entity(char c) {
  switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '"': return "&quot;";
    default: return nullptr;
  }
}

// True when the whole text reads as a finite number: only such a cell is typed Number, so a
// standard error "(0.110)" or a starred "1.931*" stays the text the report shows.
bool IsNumberText(const char* text) {
  if (*text == '\0') return false;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // The end test refuses trailing characters, blanks included, so callers strip the text first.
  // The finite test refuses "inf", "nan" and an overflowing "1e999", all of which strtod accepts.
  return end != text && *end == '\0' && std::isfinite(value);
}

// The text without leading and trailing blanks.
void Stripped(const char* text, char* out, std::size_t size) {
  while (*text == ' ') ++text;
  TrimCellText(text, out, size);
}

}  // namespace

void XmlEscape(const char* text, char* out, std::size_t size) {
  char trimmed[512];
  TrimCellText(text, trimmed, sizeof trimmed);
  std::size_t n = 0;
  for (const char* p = trimmed; *p != '\0'; ++p) {
    const char* e = Entity(*p);
    const std::size_t k = e != nullptr ? std::strlen(e) : 1;
    // An entity that doesn't fit whole ends the text, since a cut "&am" would make the document
    // malformed. One byte is kept for the terminator, so size must be at least 1.
    if (n + k + 1 > size) break;
    if (e != nullptr) std::memcpy(out + n, e, k);
    else out[n] = *p;
    n += k;
  }
  out[n] = '\0';
}

void CopyXML::SetSize(std::int64_t rows, std::int64_t columns) {
  char line[256];
  WriteText("<?xml version=\"1.0\"?>\n");
  WriteText("<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
            " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n");
  WriteText(" <Worksheet ss:Name=\"Sheet1\">\n");
  runtime::FormatString(line, sizeof line, "  <Table ss:ExpandedColumnCount=\"%Ld\" ss:ExpandedRowCount=\"%Ld\">\n",
                        static_cast<long long>(columns), static_cast<long long>(rows));
  WriteText(line);
}

void CopyXML::BeginRow(std::int64_t) { WriteText("   <Row>\n"); }

void CopyXML::EndRow(std::int64_t) { WriteText("   </Row>\n"); }

// The text must already be escaped, as it goes in unchanged. The 64 spare bytes hold the markup:
// 48 characters with the type "String", plus the terminator.
void CopyXML::DataCell(const char* type, const char* text) {
  char line[kCellSize + 64];
  runtime::FormatString(line, sizeof line, "    <Cell><Data ss:Type=\"%s\">%s</Data></Cell>\n", type, text);
  WriteText(line);
}

void CopyXML::TextCell(std::int64_t, std::int64_t, const char* text) {
  char escaped[kCellSize];
  XmlEscape(text, escaped, sizeof escaped);
  DataCell("String", escaped);
}

void CopyXML::NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) {
  // A missing value gives an empty cell even when a text comes with it.
  if (!runtime::IsValidValue(value)) return EmptyCell(row, column);
  char number[64], escaped[kCellSize];
  // The cell takes the digits of the text, not those of the value: 0.123456 shown as "0.12" is
  // stored as 0.12.
  if (text != nullptr) Stripped(text, number, sizeof number);
  else std::snprintf(number, sizeof number, "%22.15g", value);
  // "%22.15g" pads on the left, so 0.5 arrives behind 19 blanks, which are skipped here.
  char* start = number;
  while (*start == ' ') ++start;
  XmlEscape(start, escaped, sizeof escaped);
  DataCell(IsNumberText(start) ? "Number" : "String", escaped);
}

void CopyXML::IntegerCell(std::int64_t, std::int64_t, std::int64_t value) {
  char number[32];
  runtime::FormatString(number, sizeof number, "%Ld", static_cast<long long>(value));
  DataCell("Number", number);
}

// The element is written although it holds nothing: cells carry no column index, so their order
// alone places them, and a left-out cell would shift the rest of the row.
void CopyXML::EmptyCell(std::int64_t, std::int64_t) { WriteText("    <Cell></Cell>\n"); }

void CopyXML::MissingCell(std::int64_t row, std::int64_t column) { EmptyCell(row, column); }

void CopyXML::EndBody() { WriteText("  </Table>\n </Worksheet>\n</Workbook>\n"); }

}  // namespace quob::datafiles
