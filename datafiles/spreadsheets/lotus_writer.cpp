// The writer of WKS-version Lotus worksheets.
#include "datafiles/spreadsheets/lotus_writer.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "datafiles/little_endian.h"
#include "datafiles/delimited_text_writers.h"
#include "datafiles/spreadsheets/serial_dates.h"
#include "datafiles/spreadsheets/sheet_limits.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

// Builds a worksheet in memory and writes it out at the end. Cell puts the common head of each
// cell record into cells_, and the cell methods append the value after it. EndBody then sets the
// start and range records before the held cells, which must wait because the range depends on
// rows_ and columns_, and these can grow with every cell. SetSize has to come first, as it empties
// the buffer and sets the starting size.
inline constexpr std::uint64_t kLotusMissing = 0xFFF0000000000000ull;
inline constexpr std::size_t kLabelLimit = 240;
// The row and column fields are 16 bits; a worksheet has 256 columns.
inline constexpr SheetLimits kLimits{65536, 256};

}  // namespace

void CopyWKS::SetSize(std::int64_t rows, std::int64_t columns) {
  cells_.clear();
  kLimits.WarnWhenCut(rows, columns);
  rows_ = std::min(rows, kLimits.rows);
  columns_ = std::min(columns, kLimits.columns);
}

void CopyWKS::Put16(std::uint16_t v) { AppendLittleEndian(cells_, v, 2); }

void CopyWKS::PutDouble(double v) { AppendLittleEndianDouble(cells_, v); }

// The length counts everything after the length field, including the five bytes of format, column
// and row written here. After true the caller must append exactly length - 5 bytes, or a reader
// would lose the next record; after false it must append nothing.
bool CopyWKS::Cell(std::uint16_t type, std::uint16_t length, std::uint8_t format, std::int64_t row,
                   std::int64_t column) {
  // No cell beyond what the worksheet holds: the fields would wrap onto earlier cells.
  if (!kLimits.Holds(row, column)) return false;
  rows_ = std::max(rows_, row + 1);
  columns_ = std::max(columns_, column + 1);
  Put16(type);
  Put16(length);
  cells_.push_back(format);
  Put16(static_cast<std::uint16_t>(column));
  Put16(static_cast<std::uint16_t>(row));
  return true;
}

void CopyWKS::NumberCell(std::int64_t row, std::int64_t column, double value, const char*) {
  if (!Cell(14, 13, 2, row, column)) return;
  PutDouble(runtime::IsValidValue(value) ? value : std::bit_cast<double>(kLotusMissing));
}

void CopyWKS::IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) {
  // Only 16-bit signed values fit the integer record, so 40000 goes out as a double.
  if (value < -32768 || value > 32767) {
    NumberCell(row, column, static_cast<double>(value), nullptr);
    return;
  }
  if (!Cell(13, 7, 0, row, column)) return;
  Put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
}

void CopyWKS::TextCell(std::int64_t row, std::int64_t column, const char* text) {
  char cell[256];
  TrimCellText(text, cell, sizeof cell);
  const std::size_t n = std::min<std::size_t>(std::char_traits<char>::length(cell), kLabelLimit);
  // The 7 is the five-byte head, the apostrophe that marks a left-aligned label and the closing
  // zero.
  if (!Cell(15, static_cast<std::uint16_t>(n + 7), 0xF5, row, column)) return;
  cells_.push_back('\'');
  cells_.insert(cells_.end(), cell, cell + n);
  cells_.push_back(0);
}

void CopyWKS::DateCell(std::int64_t row, std::int64_t column, const char* text) {
  const bool days = common.panel_kind == runtime::kNoPanel &&
                    (common.calendar_class == runtime::kPerWeek || common.calendar_class == runtime::kDaysPer);
  int year = 0, month = 0, day = 0;
  char a = 0, b = 0;
  // All five parts must be read, with any single character as separator; otherwise the date stays
  // a label.
  if (!days || std::sscanf(text, "%d%c%d%c%d", &year, &a, &month, &b, &day) != 5) {
    TextCell(row, column, text);
    return;
  }
  // DataWKS takes format 0x72 as a date when it reads the file back.
  if (!Cell(14, 13, 0x72, row, column)) return;
  PutDouble(static_cast<double>(DateToSerial(runtime::FullYear(year), month, day)));
}

void CopyWKS::EndBody() {
  std::vector<std::uint8_t> file;
  auto put16 = [&file](std::int64_t v) {
    file.push_back(static_cast<std::uint8_t>(v & 0xFF));
    file.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  };
  put16(0);
  put16(2);
  put16(0x0404);
  put16(6);
  put16(8);
  put16(0);
  put16(0);
  // The range holds last indexes, not counts: 3 rows by 2 columns are written as column 1, row 2.
  put16(columns_ - 1);
  put16(rows_ - 1);
  file.insert(file.end(), cells_.begin(), cells_.end());
  const std::uint8_t eof[4] = {0x01, 0x00, 0x00, 0x00};
  file.insert(file.end(), eof, eof + sizeof eof);
  cells_.clear();
  WriteBytes(file.data(), file.size());
}

}  // namespace quob::datafiles
