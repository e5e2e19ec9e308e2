// Labeled, comma-separated and tab-separated text cells.
#include "datafiles/delimited_text_writers.h"

#include <cstring>

#include "runtime/text/formatter.h"

namespace quob::datafiles {

namespace {

// Formats one cell per call into a local buffer and hands it to WriteText at once, so none of
// these writers keeps state between cells. CopyPRN ends its text and number cells with a blank,
// while CopyCSV and CopyTDF put the separator before a cell and leave it out for column 0. Cells
// therefore have to arrive in column order, starting at 0, and EndRow adds only the line feed.
constexpr std::size_t kCellTextLimit = 255;
// Must stay above kCellTextLimit plus the terminator, because CopyCellText gets no size and relies
// on its caller's buffer.
constexpr std::size_t kCellSize = 512;

bool IsTrailingBlank(unsigned char c) { return c == '\t' || c == ' ' || c == 0xA0 || c == 0xFE; }

// At most 255 characters of the text as it stands.
void CopyCellText(const char* text, char* out) {
  // A null text gives an empty cell; out must hold 256 bytes.
  std::size_t n = 0;
  for (; text != nullptr && text[n] != 0 && n < kCellTextLimit; ++n) out[n] = text[n];
  out[n] = 0;
}

// The number text of a cell: the given text, or the value as the writer prints numbers.
void NumberText(const EBaseCopy& writer, double value, const char* text, char* out, std::size_t size,
                bool trim) {
  // A given text wins and the value is then ignored; only a null text makes the writer format the
  // value.
  if (text == nullptr) {
    writer.PrintNumber(value, out, size);
  } else if (trim) {
    TrimCellText(text, out, size);
  } else {
    CopyCellText(text, out);
  }
}

}  // namespace

void TrimCellText(const char* text, char* out, std::size_t size) {
  // The copy stops at 255 characters or size - 1, whichever comes first, and trimming follows, so
  // blanks that end up last because of the cut go too. "ab \t" is copied with n = 4 and ends with
  // n = 2. The terminator is written in every case, so size must be at least 1.
  std::size_t n = 0;
  for (; text != nullptr && text[n] != 0 && n < kCellTextLimit && n + 1 < size; ++n) out[n] = text[n];
  while (n > 0 && IsTrailingBlank(static_cast<unsigned char>(out[n - 1]))) --n;
  out[n] = 0;
}

void CopyPRN::TextCell(std::int64_t, std::int64_t, const char* text) {
  char cell[kCellSize], line[kCellSize + 8];
  TrimCellText(text, cell, sizeof cell);
  runtime::FormatString(line, sizeof line, "\"%s\" ", cell);
  WriteText(line);
}

void CopyPRN::NumberCell(std::int64_t, std::int64_t, double value, const char* text) {
  char cell[kCellSize], line[kCellSize + 8];
  NumberText(*this, value, text, cell, sizeof cell, true);
  runtime::FormatString(line, sizeof line, "%s ", cell);
  WriteText(line);
}

void CopyPRN::IntegerCell(std::int64_t, std::int64_t, std::int64_t value) {
  // A 64-bit integer takes at most 20 characters with its sign, so the blank and the terminator
  // fit as well.
  char line[32];
  runtime::FormatString(line, sizeof line, "%Ld ", static_cast<long long>(value));
  WriteText(line);
}

void CopyPRN::MissingCell(std::int64_t, std::int64_t) {
  char line[32];
  // No blank follows as after the other cells; the padding around the two letters separates it.
  runtime::FormatString(line, sizeof line, "%^13s", "NA");
  WriteText(line);
}

void CopyPRN::EndRow(std::int64_t) { WriteText("\n"); }

void CopyCSV::TextCell(std::int64_t, std::int64_t column, const char* text) {
  char cell[kCellSize], line[kCellSize + 8];
  // Not trimmed, unlike the other two writers: blanks at the end stay inside the quotes.
  CopyCellText(text, cell);
  runtime::FormatString(line, sizeof line, column == 0 ? "\"%s\"" : ",\"%s\"", cell);
  WriteText(line);
}

void CopyCSV::NumberCell(std::int64_t, std::int64_t column, double value, const char* text) {
  char cell[kCellSize], line[kCellSize + 8];
  NumberText(*this, value, text, cell, sizeof cell, false);
  runtime::FormatString(line, sizeof line, column == 0 ? "%s" : ",%s", cell);
  WriteText(line);
}

void CopyCSV::IntegerCell(std::int64_t, std::int64_t column, std::int64_t value) {
  char line[32];
  runtime::FormatString(line, sizeof line, column == 0 ? "%Ld" : ",%Ld", static_cast<long long>(value));
  WriteText(line);
}

void CopyCSV::MissingCell(std::int64_t, std::int64_t column) { WriteText(column == 0 ? "NA" : ",NA"); }

void CopyCSV::EndRow(std::int64_t) { WriteText("\n"); }

void CopyTDF::TextCell(std::int64_t, std::int64_t column, const char* text) {
  char cell[kCellSize], line[kCellSize + 8];
  TrimCellText(text, cell, sizeof cell);
  runtime::FormatString(line, sizeof line, column == 0 ? "%s" : "\t%s", cell);
  WriteText(line);
}

void CopyTDF::NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) {
  char cell[kCellSize];
  NumberText(*this, value, text, cell, sizeof cell, true);
  // TextCell adds the tab and trims again, which changes nothing in a text already trimmed but
  // does clean up a number printed by PrintNumber.
  TextCell(row, column, cell);
}

void CopyTDF::IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) {
  char cell[32];
  runtime::FormatString(cell, sizeof cell, "%Ld", static_cast<long long>(value));
  TextCell(row, column, cell);
}

void CopyTDF::EndRow(std::int64_t) { WriteText("\n"); }

}  // namespace quob::datafiles
