// SPREADREPORT cells: the central write, the put operations, reads, display
// texts and the row moves.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "language/spreadreport.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/format_conversion.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::language {

namespace {

// Bytes a record needs: texts with their terminator, empty reader items without a value.
std::int64_t NeededBytes(CellRecord& cell) {
  if (cell.HasText()) {
    cell.text[kReportTextSize - 1] = '\0';
    return kCellFixedLength + static_cast<std::int64_t>(std::strlen(cell.text)) + 1;
  }
  return cell.length == kCellShortLength ? kCellShortLength : kCellFixedLength;
}

void CopyText(char* to, std::size_t size, const char* from) {
  if (from == nullptr) from = "";
  const std::size_t n = strnlen(from, size - 1);
  std::memmove(to, from, n);
  to[n] = '\0';
}

void AppendText(char* to, std::size_t size, const char* more) {
  const std::size_t used = std::strlen(to);
  if (used + 1 >= size) return;
  std::strncat(to, more, size - used - 1);
}

// All 64 bits of an integer in decimal (the formatter's "%ld" keeps 32).
void IntegerText(std::int64_t value, char* buffer, std::size_t size) {
  const std::to_chars_result end = std::to_chars(buffer, buffer + size - 1, value);
  *end.ptr = '\0';
}

// Whether a picture formats exactly one real and nothing else; others (from report
// files, say) are shown with "%lf". The last verdict is kept: cells share pictures.
bool IsRealPicture(const char* picture) {
  thread_local char last[kReportPictureSize] = "";
  thread_local bool last_verdict = false;
  if (std::strcmp(picture, last) == 0) return last_verdict;
  runtime::FormatSignature signature;
  last_verdict = runtime::DescribeFormat(picture, &signature) && !signature.nested &&
                 signature.kinds.size() == 1 && signature.kinds[0] == runtime::ArgumentKind::kReal;
  CopyText(last, sizeof last, picture);
  return last_verdict;
}

// Integer of a text as a reader would take it: the leading digits, saturated.
std::int64_t LeadingInteger(const char* text) { return std::strtoll(text, nullptr, 10); }

}  // namespace

std::int64_t SPREADREPORT::OffsetIn(const ReportRow& entry, std::int64_t physical_column) const {
  if (entry.index == nullptr || physical_column < 0 ||
      static_cast<std::size_t>(physical_column) >= entry.index->Count())
    return -1;
  return static_cast<std::int64_t>(*entry.index->WordAt(static_cast<std::size_t>(physical_column)));
}

void SPREADREPORT::ReadRecord(const ReportRow& entry, std::int64_t offset, CellRecord& cell) const {
  cell = CellRecord{};
  const auto* base = static_cast<const char*>(entry.cells->Data()) + offset;
  const std::int64_t available = static_cast<std::int64_t>(entry.cells->Count()) - offset;
  std::int64_t length = 0;
  std::memcpy(&length, base + offsetof(CellRecord, length), sizeof length);
  if (length < kCellShortLength || length > available) runtime::ProgramBug(__FILE__, __LINE__);
  std::memcpy(static_cast<void*>(&cell), base, static_cast<std::size_t>(std::min(length, kCellFixedLength)));
  if (cell.HasText() && length > kCellFixedLength) {
    const auto room = static_cast<std::size_t>(std::min<std::int64_t>(length - kCellFixedLength, kReportTextSize - 1));
    std::memcpy(cell.text, base + kCellFixedLength, room);
    cell.text[room] = '\0';
  }
}

void SPREADREPORT::WriteRecord(ReportRow& entry, std::int64_t offset, const CellRecord& cell, std::int64_t bytes) {
  std::memcpy(static_cast<char*>(entry.cells->Data()) + offset, &cell, static_cast<std::size_t>(bytes));
}

void SPREADREPORT::SetCell(CellRecord& cell) { StoreCell(cell, false); }

void SPREADREPORT::StoreCell(CellRecord& cell, bool keep_format) {
  if (cell.row == kReportCurrentRow) cell.row = current_row_;
  if (cell.row < 0 || cell.column < 0) return;
  Grow(cell.row + 1, cell.column + 1);
  used_rows_ = std::max(used_rows_, cell.row + 1);
  used_columns_ = std::max(used_columns_, cell.column + 1);
  const std::int64_t bytes = NeededBytes(cell);
  cell.length = bytes;
  const std::int64_t pc = PhysicalColumn(cell.column);
  ReportRow& entry = PreparedRow(PhysicalRow(cell.row));
  const std::int64_t old = OffsetIn(entry, pc);
  bool written = false;
  if (old >= 0) {
    CellRecord previous;
    ReadRecord(entry, old, previous);
    if (cell.format == -1) cell.format = previous.format;
    if (bytes <= previous.length) {
      cell.length = previous.length;  // the slot keeps its size
      WriteRecord(entry, old, cell, bytes);
      written = true;
    } else {
      const std::uint32_t dead = kCellDead;
      std::memcpy(static_cast<char*>(entry.cells->Data()) + old, &dead, sizeof dead);
    }
  } else if (!keep_format) {
    cell.format = -1;  // a new cell gets its picture through SetCellFormat
  }
  if (!written) {
    const auto offset = static_cast<std::int64_t>(entry.cells->Count());
    if (entry.cells->AppendBytes(&cell, static_cast<std::size_t>(bytes)) == nullptr)
      ReportOutOfMemory(static_cast<std::size_t>(bytes));
    while (entry.index->Count() <= static_cast<std::size_t>(pc))
      if (entry.index->AppendWord(~std::uint64_t{0}) == nullptr) ReportOutOfMemory(8);
    *entry.index->WordAt(static_cast<std::size_t>(pc)) = static_cast<std::uint64_t>(offset);
  }
  if ((cell.flags & kFlagBox2) != 0) {
    const std::int64_t at = FindColumnStyle(cell.column);
    if (at >= 0) {
      StyleRecord style;
      ReadStyleAt(at, style);
      if ((style.flags & kFlagBox2) == 0) {
        style.flags |= kFlagBox2;
        StoreStyleAt(at, style);
      }
    }
  }
}

void SPREADREPORT::PutInteger(std::int64_t row, std::int64_t column, std::uint32_t flags, std::int64_t value) {
  CellRecord cell;
  cell.type_word = kCellInteger;
  cell.row = row;
  cell.column = column;
  cell.flags = flags;
  cell.value.integer = value;
  cell.length = kCellFixedLength;
  SetCell(cell);
}

void SPREADREPORT::PutReal(std::int64_t row, std::int64_t column, std::uint32_t flags, double value) {
  CellRecord cell;
  cell.type_word = kCellReal;
  cell.row = row;
  cell.column = column;
  cell.flags = flags;
  cell.value.real = value;
  cell.length = kCellFixedLength;
  SetCell(cell);
}

void SPREADREPORT::PutText(std::int64_t row, std::int64_t column, std::uint32_t flags, const char* text) {
  PutTextSpan(row, column, (flags & kFlagSpan) != 0 ? kReportLast : column, flags, text);
}

void SPREADREPORT::PutTextSpan(std::int64_t row, std::int64_t column, std::int64_t span_end, std::uint32_t flags,
                               const char* text) {
  CellRecord cell;
  cell.type_word = kCellText;
  cell.row = row;
  cell.column = column;
  cell.span_end = (flags & kFlagSpan) != 0 ? span_end : column;
  cell.flags = flags;
  CopyText(cell.text, sizeof cell.text, text);
  SetCell(cell);
}

void SPREADREPORT::PutCellFromBuffer(std::int64_t row, std::int64_t column, std::uint32_t flags,
                                     std::uint32_t type_word, const char* token_text) {
  CellRecord cell;
  cell.type_word = type_word;
  cell.row = row;
  cell.column = column;
  cell.span_end = column;
  cell.flags = flags;
  if (cell.HasText())
    CopyText(cell.text, sizeof cell.text, token_text);
  else
    cell.length = kCellShortLength;
  SetCell(cell);
}

void SPREADREPORT::PutBufferedToken(std::int64_t row, std::int64_t column, std::uint32_t flags,
                                    std::uint32_t type_word, CellRecord::Value value, const char* token_text) {
  CellRecord cell;
  cell.type_word = type_word | kCellCarriesText;
  cell.row = row;
  cell.column = column;
  cell.flags = flags;
  cell.value = value;
  CopyText(cell.text, sizeof cell.text, token_text);
  SetCell(cell);
}

std::int64_t SPREADREPORT::CellIndex(std::int64_t row, std::int64_t column) const {
  const ReportRow* entry = RowEntry(PhysicalRow(row));
  if (entry == nullptr) return -1;
  return OffsetIn(*entry, PhysicalColumn(column));
}

bool SPREADREPORT::CellAtOffset(std::int64_t row, std::int64_t offset, CellRecord& cell) const {
  const ReportRow* entry = RowEntry(PhysicalRow(row));
  if (entry == nullptr || entry->cells == nullptr || offset < 0 ||
      offset + kCellShortLength > static_cast<std::int64_t>(entry->cells->Count())) {
    cell = CellRecord{};
    return false;
  }
  ReadRecord(*entry, offset, cell);
  return true;
}

bool SPREADREPORT::GetCell(std::int64_t row, std::int64_t column, CellRecord& cell) const {
  const std::int64_t offset = CellIndex(row, column);
  if (offset < 0) {
    cell = CellRecord{};
    cell.row = row;
    cell.column = column;
    return false;
  }
  ReadRecord(*RowEntry(PhysicalRow(row)), offset, cell);
  return true;
}

bool SPREADREPORT::CellText(std::int64_t row, std::int64_t column, CellDisplay& display) const {
  display = CellDisplay{};
  CellRecord cell;
  GetCell(row, column, cell);
  const std::uint32_t f = cell.flags;
  display.justify = (f & kFlagRight) != 0 ? 1 : (f & kFlagLeft) != 0 ? 0 : (f & kFlagDecimal) != 0 ? 5 : 2;
  char base[kReportTextSize] = "";
  switch (cell.Type()) {
    case kCellText:
      CopyText(base, sizeof base, cell.text);
      display.kind = 0;
      if (display.justify == 5) display.justify = 0;
      break;
    case kCellInteger:
      IntegerText(cell.value.integer, base, sizeof base);
      display.value = static_cast<double>(cell.value.integer);
      display.kind = 2;
      break;
    case kCellReal: {
      char picture[kReportPictureSize] = "%lf";
      if ((cell.type_word & kCellCarriesText) == 0 && FormatText(cell.format, picture) && !IsRealPicture(picture))
        CopyText(picture, sizeof picture, "%lf");
      runtime::FormatString(base, sizeof base, picture, cell.value.real);
      display.value = cell.value.real;
      display.kind = 1;
      break;
    }
    default:
      display.kind = 3;
      if ((cell.type_word & kCellCarriesText) != 0) display.value = runtime::MissingValue();
  }
  if (base[0] != '\0') {
    char& out = display.text[0];
    if ((f & kFlagParentheses) != 0)
      runtime::FormatString(&out, kReportTextSize, "(%s)", base);
    else if ((f & kFlagBrackets) != 0)
      runtime::FormatString(&out, kReportTextSize, "[%s]", base);
    else
      CopyText(&out, kReportTextSize, base);
    if ((f & kFlagPrefix) != 0) {
      CopyText(base, sizeof base, display.text);
      runtime::FormatString(&out, kReportTextSize, "%s%s", cell.prefix, base);
    }
    if ((f & kFlagStar1) != 0) AppendText(display.text, kReportTextSize, "*");
    if ((f & kFlagStar2) != 0) AppendText(display.text, kReportTextSize, "**");
    if ((f & kFlagStar3) != 0) AppendText(display.text, kReportTextSize, "***");
    if ((f & kFlagSuffix) != 0) AppendText(display.text, kReportTextSize, cell.suffix);
  }
  if (display.justify == 5) {
    StyleRecord style;
    GetColumnStyle(column, style);
    display.decimal_width = style.decimal_width;
  }
  display.span_end = cell.span_end;
  return (f & kFlagSecondary) == 0;
}

void SPREADREPORT::SetCellFlags(std::int64_t row, std::int64_t column, std::uint32_t flags) {
  const std::int64_t offset = CellIndex(row, column);
  if (offset < 0) return;
  ReportRow* entry = RowEntry(PhysicalRow(row));
  std::memcpy(static_cast<char*>(entry->cells->Data()) + offset + offsetof(CellRecord, flags), &flags, sizeof flags);
}

int SPREADREPORT::SetCellFormat(std::int64_t row, std::int64_t column, std::int64_t format) {
  CellRecord cell;
  if (!GetCell(row, column, cell)) return kCellNone;
  if (cell.Type() == kCellReal) {
    ReportRow* entry = RowEntry(PhysicalRow(row));
    std::memcpy(static_cast<char*>(entry->cells->Data()) + CellIndex(row, column) + offsetof(CellRecord, format),
                &format, sizeof format);
  }
  return cell.Type();
}

bool SPREADREPORT::CellFormatText(std::int64_t row, std::int64_t column, char* picture) const {
  CellRecord cell;
  CopyText(picture, kReportPictureSize, "%lf");
  if (!GetCell(row, column, cell)) return false;
  FormatText(cell.format, picture);
  return true;
}

void SPREADREPORT::MoveRows(std::int64_t first, std::int64_t n) {
  first = std::max<std::int64_t>(first, 0);
  CellRecord cell;
  if (n >= 1) {
    const std::int64_t old_last = row_count_ - 1;
    Grow(row_count_ + n, column_count_);
    for (std::int64_t r = old_last; r >= first; --r)
      for (std::int64_t c = 0; c < column_count_; ++c)
        if (GetCell(r, c, cell)) {
          cell.row = r + n;
          StoreCell(cell, true);
        }
    return;
  }
  for (std::int64_t r = first; r < row_count_; ++r) {
    if (r + n < 0) continue;
    *row_map_->WordAt(static_cast<std::size_t>(r + n)) = *row_map_->WordAt(static_cast<std::size_t>(r));
    for (std::int64_t c = 0; c < column_count_; ++c)
      if (GetCell(r + n, c, cell)) {
        cell.row = r + n;
        StoreCell(cell, true);
      }
  }
}

bool SPREADREPORT::Paste(const SPREADREPORT& other, std::int64_t row_offset, std::int64_t column_offset) {
  CellRecord cell;
  char picture[kReportPictureSize];
  char last_picture[kReportPictureSize] = "";
  std::int64_t last_index = -1;
  for (std::int64_t r = 0; r < other.row_count_; ++r)
    for (std::int64_t c = 0; c < other.column_count_; ++c) {
      if (!other.GetCell(r, c, cell)) continue;
      cell.row = r + row_offset;
      cell.column = c + column_offset;
      // -999 (to the last column) stays what it says.
      if (cell.span_end != kReportNoSpan && cell.span_end != kReportLast) cell.span_end += column_offset;
      cell.format = -1;
      SetCell(cell);
      if (cell.Type() != kCellReal) continue;
      other.CellFormatText(r, c, picture);
      if (last_index < 0 || std::strcmp(picture, last_picture) != 0) {
        last_index = AddFormat(picture);
        CopyText(last_picture, sizeof last_picture, picture);
      }
      SetCellFormat(cell.row, cell.column, last_index);
    }
  return true;
}

void SPREADREPORT::ShiftRowRight(std::int64_t row, std::int64_t c1, std::int64_t c2) {
  CellRecord cell;
  for (std::int64_t c = c2; c >= c1 && c >= 0; --c) {
    if (!GetCell(row, c, cell)) cell.length = kCellShortLength;
    cell.row = row;
    cell.column = c + 1;
    StoreCell(cell, true);
  }
}

void SPREADREPORT::ReverseRows(std::int64_t r1, std::int64_t r2) {
  r1 = std::max<std::int64_t>(r1, 0);
  r2 = std::min(r2, row_count_ - 1);
  for (; r1 < r2; ++r1, --r2) {
    std::uint64_t* a = row_map_->WordAt(static_cast<std::size_t>(r1));
    std::uint64_t* b = row_map_->WordAt(static_cast<std::size_t>(r2));
    std::swap(*a, *b);
  }
}

const char* CellRecordText(const CellRecord& cell) {
  static char buffer[kReportTextSize];
  buffer[0] = '\0';
  switch (cell.Type()) {
    case kCellInteger: IntegerText(cell.value.integer, buffer, sizeof buffer); break;
    case kCellReal: runtime::FormatString(buffer, sizeof buffer, "%lf", cell.value.real); break;
    case kCellText: CopyText(buffer, sizeof buffer, cell.text); break;
    default: break;
  }
  return buffer;
}

double CellNumber(const CellRecord& cell) {
  switch (cell.Type()) {
    case kCellInteger: return static_cast<double>(cell.value.integer);
    case kCellReal: return cell.value.real;
    case kCellText: return static_cast<double>(LeadingInteger(cell.text));
    default: return runtime::MissingValue();
  }
}

std::int64_t CellInteger(const CellRecord& cell) {
  switch (cell.Type()) {
    case kCellInteger: return cell.value.integer;
    case kCellReal: {
      // Truncated toward zero; values outside the 64-bit range saturate, non-numbers give 0.
      const double x = cell.value.real;
      if (!std::isfinite(x)) return 0;
      if (x >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
      if (x <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
      return static_cast<std::int64_t>(x);
    }
    case kCellText: return LeadingInteger(cell.text);
    default: return 0;
  }
}

}  // namespace quob::language
