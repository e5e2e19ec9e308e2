// The reader of Lotus worksheets. The file is held in memory; every record is read within
// its own length.
#include "datafiles/spreadsheets/lotus_reader.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "datafiles/file_fault_reports.h"
#include "datafiles/shared_text.h"
#include "datafiles/spreadsheets/serial_dates.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {

// Walks the records of a worksheet image and returns one cell per call. Open loads the file,
// chooses the older or newer record set from the first record and rewinds. NextCell draws cells
// from ReadCell, which steps from record to record and passes the cell types to OldCell or
// NewCell; these end in Label or Number, which leave a text in the shared text or a number in
// content_.value for CellValue. A record of column formats affects only the newer cells that come
// after it, through the date row and column kept in content_.
inline constexpr int kErrorNotThisFormat = 1819;
inline constexpr int kWarningLaterSheet = 1821;
inline constexpr std::int32_t kSpreadsheetMask = 102;  // bit 7: the label shift
inline constexpr std::size_t kTextLimit = 250;
inline constexpr double kLastSerial = 2958465;  // 31 December 9999

// A format byte of the special formats whose code is a date.
bool IsDateFormat(std::uint8_t format) {
  // The top bit is ignored: 0x72 and 0xF2 are both dates by code 2, while 0x02 is not a special
  // format.
  if ((format & 0x70) != 0x70) return false;
  const int code = format & 0x0F;
  return code == 2 || code == 3 || code == 4 || code == 7 || code == 8 || code == 9 || code == 10;
}

}  // namespace

double DataWKS::ExtendedValue(const std::uint8_t* b) {
  std::uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | b[i];
  const auto word = static_cast<std::uint16_t>(b[8] | (b[9] << 8));
  if (word == 0xFFFF) return runtime::MissingValue();
  const std::int64_t exponent = word & 0x7FFF;
  if (exponent == 0 && (mantissa >> 63) == 0) return 0;
  // Changes the exponent's bias from 16383 to the double's 1023. For 1.0 the word is 0x3FFF, or
  // 16383, and e becomes 1023.
  const std::int64_t e = exponent - 15360;
  const std::uint64_t sign = static_cast<std::uint64_t>(word >> 15) << 63;
  if (e <= 0) return std::bit_cast<double>(sign);                     // below the double's range
  if (e >= 2047) return runtime::MissingValue();                      // beyond it
  // The left shift drops the leading 1, which a double only implies; the right shift keeps the
  // next 52 bits and cuts off the last 11 without rounding.
  return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(e) << 52) | ((mantissa << 1) >> 12));
}

double DataWKS::SmallNumber(std::uint16_t word) {
  static constexpr double kFactors[8] = {5000, 500, 0.05, 0.005, 0.0005, 0.00005, 0.0625, 0.015625};
  const auto w = static_cast<std::int16_t>(word);
  // A clear low bit leaves a 15-bit integer above it, so word 10 is 5. Otherwise bits 1 to 3
  // choose a factor for the signed upper 12 bits: word 53 has factor index 2 and upper part 3,
  // which gives 3 * 0.05 = 0.15.
  if ((w & 1) == 0) return static_cast<double>(w >> 1);
  return static_cast<double>(w >> 4) * kFactors[(w >> 1) & 7];
}

bool DataWKS::Open() {
  CONTENT& c = content_;
  c = CONTENT{};
  c.file.Load(unit_);
  const ByteImage& f = c.file;
  const std::uint16_t length = f.U16(2), version = f.U16(4);
  const bool bof = f.Holds(0, 6) && f.U16(0) == 0;
  if (bof && length == 2) {
    c.new_format = false;
  } else if (bof && length == 26 && (version == 0x1000 || version == 0x1002)) {
    c.new_format = true;
  } else {
    if (unit_ != nullptr) unit_->Close();
    runtime::ReportError(kErrorNotThisFormat, "WKS/WK1/WK3/WK4");
    return false;
  }
  options.labels_mode = 2;
  options.dates_in_data = 0;
  options.capability_mask = kSpreadsheetMask;
  Seek(0);
  return true;
}

// Whatever the argument, this goes back to the first record. The cells will be counted again, so
// the budget starts afresh, while the date row and column and the cut-file mark last until the
// next Open.
void DataWKS::Seek(std::int64_t) {
  content_.position = 0;
  content_.budget.Reset(content_.file.Size());
  options.current_line = 1;
}

int DataWKS::Label(std::size_t at, std::size_t end) {
  const ByteImage& f = content_.file;
  char text[kTextLimit + 1];
  std::size_t k = 0;
  for (std::size_t p = at; p < end && k < kTextLimit && f.U8(p) != 0; ++p) text[k++] = static_cast<char>(f.U8(p));
  text[k] = 0;
  SetSharedText(text);
  return ETableRead::ClassifyToken();
}

int DataWKS::Number(double value, bool date) {
  content_.value = value;
  if (!runtime::IsValidValue(value)) return kCellMissing;
  if (!date || !(value >= 0 && value <= kLastSerial)) return kCellReal;  // NaN too
  // The cast drops any time of day, so the date text holds whole days only.
  const runtime::CivilDate d = SerialToDate(static_cast<std::int64_t>(value), false);
  char text[32];
  std::snprintf(text, sizeof text, "'%04u:%02u:%02u'", static_cast<unsigned>(d.year), static_cast<unsigned>(d.month),
                static_cast<unsigned>(d.day));
  SetSharedText(text);
  return ETableRead::ClassifyToken();
}

int DataWKS::OldCell(std::uint16_t type, std::size_t body, std::size_t end, std::int64_t& row, std::int64_t& column) {
  const ByteImage& f = content_.file;
  const std::uint8_t format = f.U8(body);
  column = f.U16(body + 1);
  row = f.U16(body + 3);
  const std::size_t at = body + 5;
  switch (type) {
    case 13:
      return Number(static_cast<std::int16_t>(f.U16(at)), IsDateFormat(format));
    case 14:
    case 16:
      return Number(f.F64(at), IsDateFormat(format));
    default:
      return Label(at, end);
  }
}

// Each entry takes four bytes and stands for one column, unless the top bit of its last byte
// announces a count byte: a count of 2 covers three columns. The first date entry of the row gives
// the date column.
void DataWKS::ReadDateFormats(std::size_t body, std::size_t end) {
  CONTENT& c = content_;
  const ByteImage& f = c.file;
  if (f.U8(body) != 0 || f.U8(body + 1) != 0) return;
  const std::int32_t r = f.U16(body + 2);
  std::int32_t column = 0;
  for (std::size_t p = body + 4; p + 4 <= end && column < kNone;) {
    const std::uint8_t low = f.U8(p);
    std::int32_t span = 1;
    const bool counted = (f.U8(p + 3) & 0x80) != 0;
    p += 4;
    if (counted) span = f.U8(p++) + 1;
    if (IsDateFormat(low)) {
      c.date_column = std::min(c.date_column, column);
      c.date_row = std::min(c.date_row, r);
    }
    column += span;
  }
}

int DataWKS::NewCell(std::uint16_t type, std::size_t body, std::size_t end, std::int64_t& row, std::int64_t& column) {
  CONTENT& c = content_;
  const ByteImage& f = c.file;
  row = f.U16(body);
  const std::uint8_t sheet = f.U8(body + 2);
  column = f.U8(body + 3);
  if (sheet != 0) {
    runtime::ReportWarning(kWarningLaterSheet);
    c.position = f.Size();
    return kCellEndOfData;
  }
  const std::size_t at = body + 4;
  // A cell counts as a date when it lies in either the date column or the date row, since dates
  // may run down or across the sheet.
  const bool date = column == c.date_column || row == c.date_row;
  switch (type) {
    case 23:
    case 25: {
      // ExtendedValue gets a bare pointer and checks no length, so its ten bytes must be known to
      // lie in the file.
      if (!f.Holds(at, 10)) return Number(runtime::MissingValue(), false);
      return Number(ExtendedValue(f.Data() + at), date);
    }
    case 24:
      return Number(SmallNumber(f.U16(at)), date);
    default:
      return Label(at, end);
  }
}

int DataWKS::NextCell(std::int64_t& row, std::int64_t& column) {
  for (;;) {
    const int kind = ReadCell(row, column);
    if (CellKind(kind) == kCellEndOfData) return kind;
    // A cell too far right is passed over before it can use up the budget; a cell that exceeds the
    // budget ends the data.
    if (column >= kColumns) continue;
    return content_.budget.Take(row, column) ? kind : kCellEndOfData;
  }
}

int DataWKS::ReadCell(std::int64_t& row, std::int64_t& column) {
  CONTENT& c = content_;
  const ByteImage& f = c.file;
  while (f.Holds(c.position, 4)) {
    const std::uint16_t type = f.U16(c.position);
    const std::size_t body = c.position + 4;
    const std::size_t declared = body + f.U16(c.position + 2);
    const std::size_t end = std::min<std::size_t>(declared, f.Size());
    // Moving on before the record is decoded lets every return below resume at the next one. A
    // record at 0 with length 2 has its body at 4 and its successor at 6.
    c.position = end;
    if (type == 1) return kCellEndOfData;
    if (declared > f.Size()) break;
    if (!c.new_format && type >= 13 && type <= 16 && end >= body + 5) return OldCell(type, body, end, row, column);
    if (c.new_format && type >= 22 && type <= 25 && end >= body + 4) {
      return NewCell(type, body, end, row, column);
    }
    // Once a record has given a date column, later format records are not looked at.
    if (c.new_format && type == 19 && c.date_column == kNone && end >= body + 4) ReadDateFormats(body, end);
  }
  // The records ran out before the end record: the file was cut short.
  if (!c.cut_reported) ReportCutFile(unit_, static_cast<std::int64_t>(f.Size()));
  c.cut_reported = true;
  return kCellEndOfData;
}

}  // namespace quob::datafiles
