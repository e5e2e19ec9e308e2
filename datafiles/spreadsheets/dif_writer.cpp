// The DIF writer.
#include "datafiles/spreadsheets/dif_writer.h"

#include <cstdio>
#include <cstdlib>

#include "datafiles/delimited_text_writers.h"
#include "datafiles/round_trip_number.h"
#include "runtime/missing_value.h"
#include "runtime/text/formatter.h"

namespace quob::datafiles {

// Writes the table as DIF text while the calls arrive, holding nothing back. SetSize has to come
// first, because it writes the header up to DATA, with the columns as VECTORS and the rows as
// TUPLES. BeginRow then opens a tuple, each cell call adds a two-line item, and EndBody closes the
// data. The items hold no row or column, so cells must come in order, with an empty item for a
// gap.
void CopyDIF::SetSize(std::int64_t rows, std::int64_t columns) {
  char line[96];
  WriteText("TABLE\n0,1\n\"Velmor Software\"\n");
  runtime::FormatString(line, sizeof line, "VECTORS\n0,%ld\n\"\"\n", static_cast<long>(columns));
  WriteText(line);
  runtime::FormatString(line, sizeof line, "TUPLES\n0,%ld\n\"\"\n", static_cast<long>(rows));
  WriteText(line);
  WriteText("DATA\n0,0\n\"\"\n");
}

void CopyDIF::BeginRow(std::int64_t) { WriteText("-1,0\nBOT\n"); }

void CopyDIF::TextCell(std::int64_t, std::int64_t, const char* text) {
  // The line has room for 255 characters of text, the seven around them and the closing zero.
  char cell[256], line[272];
  TrimCellText(text, cell, sizeof cell);
  runtime::FormatString(line, sizeof line, "1,0\n\"%s\"\n", cell);
  WriteText(line);
}

void CopyDIF::NumberCell(std::int64_t row, std::int64_t column, double value, const char*) {
  if (!runtime::IsValidValue(value)) {
    EmptyCell(row, column);
    return;
  }
  // Fifteen digits, unless the value needs more to read back the same.
  char number[40], line[64];
  std::snprintf(number, sizeof number, "%22.15lg", value);
  // For 0.1 + 0.2 fifteen digits give 0.3, which reads back as another double, so the longer form
  // is written.
  if (std::strtod(number, nullptr) != value) {
    char shortest[40];
    RoundTripNumber(value, shortest, sizeof shortest);
    std::snprintf(number, sizeof number, "%22s", shortest);
  }
  std::snprintf(line, sizeof line, "0,%s\nV\n", number);
  WriteText(line);
}

void CopyDIF::IntegerCell(std::int64_t, std::int64_t, std::int64_t value) {
  char line[48];
  runtime::FormatString(line, sizeof line, "0,%ld\nV\n", static_cast<long>(value));
  WriteText(line);
}

void CopyDIF::EmptyCell(std::int64_t, std::int64_t) { WriteText("1,0\n\"\"\n"); }

void CopyDIF::MissingCell(std::int64_t row, std::int64_t column) { EmptyCell(row, column); }

void CopyDIF::EndBody() { WriteText("-1,0\nEOD\n"); }

}  // namespace quob::datafiles
