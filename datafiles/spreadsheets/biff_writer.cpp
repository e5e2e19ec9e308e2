// The writer of single-sheet BIFF3 worksheets.
#include "datafiles/spreadsheets/biff_writer.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "datafiles/little_endian.h"
#include "datafiles/spreadsheets/sheet_limits.h"
#include "datafiles/delimited_text_writers.h"
#include "datafiles/spreadsheets/serial_dates.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

// Builds a worksheet as one byte sequence: a fixed prologue, the extent of the cells, the cell
// records and an end record. SetSize has to come first, since it empties the buffer and resets the
// extent. The cell methods then append to cells_ through BeginCell, which also widens rows_ and
// columns_. EndBody puts the parts in order and writes them in one call, because the extent stands
// before the cells but is known after them.
inline constexpr std::uint16_t kNumberXF = 15;
inline constexpr std::uint16_t kDateXF = 16;
inline constexpr std::size_t kLabelLimit = 256;

// The records before the cells: BOF, DATEMODE, the built-in format count, the formats
// "General" and "mm/dd/yyyy", 15 style XFs, the number and the date XF, the style record.
std::vector<std::uint8_t> Prologue() {
  // The order of the XF records matters: cells refer to them by index from 0, so the 15 in the
  // loop take 0 to 14 and the next two become kNumberXF and kDateXF.
  std::vector<std::uint8_t> b;
  auto put = [&b](std::initializer_list<int> bytes) {
    for (int x : bytes) b.push_back(static_cast<std::uint8_t>(x));
  };
  put({0x09, 0x02, 6, 0, 0x02, 0x00, 0x10, 0x00, 0x00, 0x00});
  put({0x22, 0x00, 2, 0, 0, 0});
  put({0x56, 0x00, 2, 0, 2, 0});
  // The length counts one byte for the text's own length and then its characters: 1 + 7 for
  // "General", 1 + 10 for the date format.
  put({0x1E, 0x00, 8, 0, 7});
  for (const char* p = "General"; *p != 0; ++p) b.push_back(static_cast<std::uint8_t>(*p));
  put({0x1E, 0x00, 11, 0, 10});
  for (const char* p = "mm/dd/yyyy"; *p != 0; ++p) b.push_back(static_cast<std::uint8_t>(*p));
  for (int i = 0; i < 15; ++i) put({0x43, 0x02, 12, 0, 0xFF, 0x00, 0xF5, 0xF7, 0xF0, 0xFF, 0x00, 0xCE, 0, 0, 0, 0});
  put({0x43, 0x02, 12, 0, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xCE, 0, 0, 0, 0});
  put({0x43, 0x02, 12, 0, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xCE, 0, 0, 0, 0});
  put({0x93, 0x02, 4, 0, 0x00, 0x80, 0x00, 0xFF});
  return b;
}

}  // namespace

void CopyXLS::SetSize(std::int64_t rows, std::int64_t columns) {
  cells_.clear();
  rows_ = columns_ = 0;
  row_limit_ = kMaxRows;
  column_limit_ = kMaxColumns;
  SheetLimits{kMaxRows, kMaxColumns}.WarnWhenCut(rows, columns);
}

void CopyXLS::Put16(std::uint16_t v) { AppendLittleEndian(cells_, v, 2); }

void CopyXLS::PutDouble(double v) { AppendLittleEndianDouble(cells_, v); }

bool CopyXLS::BeginCell(std::uint16_t type, std::uint16_t length, std::int64_t row, std::int64_t column,
                        std::uint16_t xf) {
  // No cell beyond what the row and column fields hold.
  if (row < 0 || column < 0 || row >= row_limit_ || column >= column_limit_) return false;
  // The extent is one more than the highest index, and grows after the limit check, so refused
  // cells do not count in it.
  rows_ = std::max(rows_, row + 1);
  columns_ = std::max(columns_, column + 1);
  Put16(type);
  // The length covers the six bytes of row, column and XF written here plus what the caller
  // appends. A caller must append exactly length - 6 bytes after true and nothing after false, or
  // the next record starts in the wrong place.
  Put16(length);
  Put16(static_cast<std::uint16_t>(row));
  Put16(static_cast<std::uint16_t>(column));
  Put16(xf);
  return true;
}

void CopyXLS::NumberCell(std::int64_t row, std::int64_t column, double value, const char*) {
  if (!runtime::IsValidValue(value)) {
    if (BeginCell(0x0205, 8, row, column, kNumberXF)) {
      cells_.push_back(0x2A);  // #N/A
      cells_.push_back(1);
    }
    return;
  }
  if (BeginCell(0x0203, 14, row, column, kNumberXF)) PutDouble(value);
}

void CopyXLS::IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) {
  // Whole numbers pass through a double, so beyond 2^53 neighbouring values can merge:
  // 9007199254740993 becomes 9007199254740992.
  NumberCell(row, column, static_cast<double>(value), nullptr);
}

void CopyXLS::TextCell(std::int64_t row, std::int64_t column, const char* text) {
  char cell[kLabelLimit + 1];
  std::size_t n = 0;
  for (; text != nullptr && text[n] != 0 && n < kLabelLimit; ++n) cell[n] = text[n];
  // Trailing blanks, tabs and the bytes 0xA0 and 0xFE are dropped before the length is set. "ab "
  // gives n = 2 and a record length of 10. Null or blank text still writes a label, of length 0.
  while (n > 0 && (cell[n - 1] == ' ' || cell[n - 1] == '\t' || static_cast<unsigned char>(cell[n - 1]) == 0xA0 ||
                   static_cast<unsigned char>(cell[n - 1]) == 0xFE))
    --n;
  if (!BeginCell(0x0204, static_cast<std::uint16_t>(n + 8), row, column, kNumberXF)) return;
  Put16(static_cast<std::uint16_t>(n));
  cells_.insert(cells_.end(), cell, cell + n);
}

void CopyXLS::DateCell(std::int64_t row, std::int64_t column, const char* text) {
  const bool days = common.panel_kind == runtime::kNoPanel &&
                    (common.calendar_class == runtime::kPerWeek || common.calendar_class == runtime::kDaysPer);
  int year = 0, month = 0, day = 0;
  char a = 0, b = 0;
  // All five parts must be read, as in "2024/03/15"; "2024/03" yields three and is kept as text.
  if (!days || std::sscanf(text, "%d%c%d%c%d", &year, &a, &month, &b, &day) != 5) {
    TextCell(row, column, text);
    return;
  }
  if (BeginCell(0x0203, 14, row, column, kDateXF)) PutDouble(static_cast<double>(DateToSerial(runtime::FullYear(year), month, day)));
}

void CopyXLS::EndBody() {
  std::vector<std::uint8_t> file = Prologue();
  // The extent goes out low byte first: 300 rows give 0x2C, 0x01. The limits keep both counts
  // within 16 bits.
  const std::uint8_t dimensions[14] = {0x00, 0x02, 10, 0, 0, 0, static_cast<std::uint8_t>(rows_ & 0xFF),
                                       static_cast<std::uint8_t>(rows_ >> 8), 0, 0,
                                       static_cast<std::uint8_t>(columns_ & 0xFF),
                                       static_cast<std::uint8_t>(columns_ >> 8), 0, 0};
  file.insert(file.end(), dimensions, dimensions + sizeof dimensions);
  file.insert(file.end(), cells_.begin(), cells_.end());
  const std::uint8_t eof[4] = {0x0A, 0x00, 0x00, 0x00};
  file.insert(file.end(), eof, eof + sizeof eof);
  cells_.clear();
  WriteBytes(file.data(), file.size());
}

}  // namespace quob::datafiles
