// SPREADREPORT columns and blocks: style records, width fitting, number
// pictures, affixes and marks, row sorting, searches and the symmetric table.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "language/spreadreport.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/text/number_picture.h"
#include "runtime/sort_array.h"

namespace quob::language {

namespace {

// Copies at most size - 1 characters and terminates the result, so size must be at least 1. A null
// source gives an empty string, and memmove allows the two buffers to overlap.
void CopyText(char* to, std::size_t size, const char* from) {
  if (from == nullptr) from = "";
  const std::size_t n = strnlen(from, size - 1);
  std::memmove(to, from, n);
  to[n] = '\0';
}

std::int64_t DigitCount(std::int64_t v) {
  // Magnitude digits without negating (the smallest integer has no positive twin).
  std::int64_t digits = 1;
  // Division truncates toward zero, so negative values end at 0 too: -120 gives -12, -1, 0, hence
  // three digits, and the sign makes four. A plain 0 counts as one digit.
  for (std::int64_t q = v / 10; q != 0; q /= 10) ++digits;
  return digits + (v < 0 ? 1 : 0);
}

// Labels lie in one flat buffer, label k starting at byte k * 33 whatever its length.
constexpr std::int64_t kLabelStride = 33;  // label texts of AddSymmetricTable
constexpr int kSymmetricWidth = 11;

// One row of SortRows.
struct SortRecord {
  // The comparison ignores its context argument, so each record carries the report it reads from.
  const SPREADREPORT* report;
  std::int64_t column;
  std::int64_t row;       // logical row
  std::int64_t physical;  // its physical row
};

// The real in the column, or missing for anything else.
double SortKey(const SortRecord& r) {
  CellRecord cell;
  // Integer and text cells count as missing too; only a real cell is ordered by its value.
  if (!r.report->GetCell(r.row, r.column, cell) || cell.Type() != kCellReal) return runtime::MissingValue();
  return cell.value.real;
}

int CompareRowsByColumn(const void* a, const void* b, void*) {
  const double x = SortKey(*static_cast<const SortRecord*>(a));
  const double y = SortKey(*static_cast<const SortRecord*>(b));
  const bool mx = !runtime::IsValidValue(x), my = !runtime::IsValidValue(y);
  // Missing keys come before valid ones and are equal to each other, so the order does not depend
  // on how a missing value compares with a number.
  if (mx || my) return mx && my ? 0 : (mx ? -1 : 1);
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

// ---- style records ----

void SPREADREPORT::ReadStyleAt(std::int64_t offset, StyleRecord& style) const {
  // Hands out a copy, so a change to it has no effect until it is written back. The offset counts
  // bytes, not records, as FindColumnStyle returns it.
  std::memcpy(static_cast<void*>(&style), styles_->At(static_cast<std::size_t>(offset)), sizeof style);
}

// Overwrites a record in place, so the pool keeps its size and offsets found earlier stay valid.
void SPREADREPORT::StoreStyleAt(std::int64_t offset, const StyleRecord& style) {
  std::memcpy(styles_->At(static_cast<std::size_t>(offset)), &style, sizeof style);
  layout_changed_ = 1;
  NoteHeaderText(style);
}

void SPREADREPORT::NoteHeaderText(const StyleRecord& style) {
  // The flag is only raised: storing an empty header later does not clear it here. Export reads it
  // to decide whether the table gets a header row.
  if (has_header_ == 0 && style.header[0] != '\0') has_header_ = 1;
}

// Returns the byte offset of the first record that matches the column or the row, or -1. A
// negative argument switches its half of the search off.
std::int64_t SPREADREPORT::FindColumnStyle(std::int64_t column, std::int64_t row) const {
  if (styles_ == nullptr || column >= column_count_ || row >= row_count_) return -1;
  // Records are keyed by physical positions, so a row's style stays with the row after SortRows
  // has changed the logical order.
  const std::int64_t pc = column >= 0 ? PhysicalColumn(column) : -1;
  const std::int64_t pr = row >= 0 ? PhysicalRow(row) : -1;
  StyleRecord style;
  for (std::size_t at = 0; at + sizeof style <= styles_->Count(); at += sizeof style) {
    ReadStyleAt(static_cast<std::int64_t>(at), style);
    // Column styles carry row_key -1. The pc and pr tests matter for that reason: without them a
    // switched-off row search, with pr at -1, would match the first column style.
    if ((pc >= 0 && style.column_key == pc && style.row_key == -1) || (pr >= 0 && style.row_key == pr))
      return static_cast<std::int64_t>(at);
  }
  return -1;
}

// On a miss the style holds defaults, so callers that ignore the result can still read it, or edit
// it and store it back.
bool SPREADREPORT::GetColumnStyle(std::int64_t column, StyleRecord& style) const {
  style = StyleRecord{};
  const std::int64_t at = column >= 0 ? FindColumnStyle(column) : -1;
  if (at < 0) return false;
  ReadStyleAt(at, style);
  return true;
}

// Updates the column's record or appends one if there is none. The keys come from the column
// argument, whatever keys the given style holds.
void SPREADREPORT::SetColumnStyle(std::int64_t column, const StyleRecord& style) {
  if (column < 0) return;
  // Growth comes before the search: FindColumnStyle reports -1 for a column at or past
  // column_count_, which would lead to a second record for the same column.
  Grow(0, column + 1);
  StyleRecord record = style;
  record.column_key = PhysicalColumn(column);
  record.row_key = -1;
  record.header[kReportTextSize - 1] = '\0';
  const std::int64_t at = FindColumnStyle(column);
  if (at >= 0) {
    StoreStyleAt(at, record);
    return;
  }
  if (styles_->AppendBytes(&record, sizeof record) == nullptr) ReportOutOfMemory(sizeof record);
  layout_changed_ = 1;
  NoteHeaderText(record);
}

void SPREADREPORT::SetColumnHeader(std::int64_t column, std::int64_t width, char typical, const char* header,
                                   std::uint32_t flags) {
  if (column < 0) return;
  Grow(0, column + 1);
  if (width > 0) used_columns_ = std::max(used_columns_, column + 1);
  // Starts from a fresh record, not the stored one, so box flags, decimal widths and a cached
  // display width set earlier for this column are dropped.
  StyleRecord style;
  style.width = width;
  style.typical = typical;
  style.flags = flags;
  CopyText(style.header, sizeof style.header, header);
  SetColumnStyle(column, style);
}

// Measures the column's cells and stores width, typical character and decimal parts. The search
// starts at the present width, so fitting can widen a column but not narrow it.
void SPREADREPORT::FitColumnWidth(std::int64_t column) {
  if (column == kReportAllColumns) {
    for (std::int64_t c = 0; c < column_count_; ++c) FitColumnWidth(c);
    return;
  }
  if (column < 0 || column >= column_count_) return;
  StyleRecord style;
  GetColumnStyle(column, style);
  std::int64_t w = style.width, d = 0, l = 0;
  CellRecord cell;
  CellDisplay display;
  for (std::int64_t r = 0; r < row_count_; ++r) {
    // A spanning text is laid over several columns, so its full length must not be forced on the
    // first one.
    if (!GetCell(r, column, cell) || (cell.flags & kFlagSpan) != 0) continue;
    const int type = cell.Type();
    if (type == kCellNone || type == 9 || type == kCellDead) continue;
    std::int64_t a = 0, g = 0, h = 0;
    char candidate = 'N';
    if (type == kCellReal) {
      CellText(r, column, display);
      a = static_cast<std::int64_t>(std::strlen(display.text));
      candidate = '0';
      // For decimal alignment g is the part from the point on, point included, and h the part
      // before it. A text without a point counts wholly as h.
      if (display.justify == 5) {
        const char* point = std::strchr(display.text, '.');
        g = point != nullptr ? static_cast<std::int64_t>(std::strlen(point)) : 0;
        h = a - g;
      }
    } else if (type == kCellInteger) {
      a = DigitCount(cell.value.integer);
      candidate = '0';
    } else {
      CellText(r, column, display);
      a = static_cast<std::int64_t>(std::strlen(display.text));
    }
    // The typical character follows the widest cell so far, '0' for numbers and 'N' for the rest,
    // and stays as it was if no cell exceeds the width.
    if (a > w) {
      w = a;
      style.typical = candidate;
    }
    d = std::max(d, g);
    l = std::max(l, h);
    // Aligned points can need more room than any single text: 12.5 has h 2 and g 2, 3.125 has h 1
    // and g 4, so d + l is 4 + 2 = 6 although the longer text has 5 characters.
    w = std::max(w, d + l);
  }
  style.width = std::max(w, d + l);
  style.decimal_width = static_cast<std::int32_t>(d);
  style.integer_width = static_cast<std::int32_t>(l);
  // Drops the cached display width, so that ColumnDisplayWidth computes it from the new width.
  style.display_width = -1;
  SetColumnStyle(column, style);
}

void SPREADREPORT::FitColumns(std::int64_t c1, std::int64_t c2) {
  c1 = std::max<std::int64_t>(c1, 0);
  if (c2 == kReportLast || c2 >= column_count_) c2 = column_count_ - 1;
  for (std::int64_t c = c1; c <= c2; ++c) FitColumnWidth(c);
}

void SPREADREPORT::SetMinColumnWidth(std::int64_t c1, std::int64_t c2, std::int64_t width) {
  c1 = std::max<std::int64_t>(c1, 0);
  if (c2 == kReportLast || c2 >= column_count_) c2 = column_count_ - 1;
  StyleRecord style;
  for (std::int64_t c = c1; c <= c2; ++c) {
    const std::int64_t at = FindColumnStyle(c);
    // A column without a style record is passed over; no record is created for it.
    if (at < 0) continue;
    ReadStyleAt(at, style);
    if (style.width < width) {
      style.width = width;
      StoreStyleAt(at, style);
    }
  }
}

// Computes the display width once and keeps it in the style, with -1 meaning not yet computed. The
// argument therefore matters only while nothing is cached.
std::int64_t SPREADREPORT::ColumnDisplayWidth(std::int64_t column, std::int64_t argument) {
  StyleRecord style;
  GetColumnStyle(column, style);
  if (style.display_width == -1) {
    style.display_width = static_cast<std::int32_t>(DisplayWidth(style.width, style.typical, argument));
    SetColumnStyle(column, style);
  }
  return style.display_width;
}

// The given width takes the place of the cached one, so ColumnDisplayWidth returns it as it is; -1
// makes it compute again.
void SPREADREPORT::SetColumnDisplayWidth(std::int64_t column, std::int32_t width) {
  StyleRecord style;
  GetColumnStyle(column, style);
  style.display_width = width;
  SetColumnStyle(column, style);
}

void SPREADREPORT::ColumnWidthInfo(std::int64_t column, std::int64_t& width, char& typical,
                                   std::int32_t& display) const {
  StyleRecord style;
  GetColumnStyle(column, style);
  width = style.width;
  typical = style.typical;
  display = style.display_width;
}

// Boxes are only added: bits absent from the argument leave their flags as they are, and 0 changes
// nothing.
void SPREADREPORT::SetColumnBox(std::int64_t column, int bits) {
  StyleRecord style;
  GetColumnStyle(column, style);
  std::uint32_t flags = style.flags;
  if ((bits & 1) != 0) flags |= kFlagBox1;
  if ((bits & 2) != 0) flags |= kFlagBox2;
  if ((bits & 4) != 0) flags |= kFlagBox4;
  if ((bits & 8) != 0) flags |= kFlagBox8;
  // Stored whenever a box bit is new, so the upper two bits are kept as well.
  if (flags == style.flags) return;
  style.flags = flags;
  SetColumnStyle(column, style);
}

std::int64_t SPREADREPORT::RowStyleWidth(std::int64_t row) const {
  if (row < 0) return 0;
  // With -1 for the column only a row style can match; a row without one has width 0.
  const std::int64_t at = FindColumnStyle(-1, row);
  if (at < 0) return 0;
  StyleRecord style;
  ReadStyleAt(at, style);
  return style.width;
}

// ---- format pool ----

std::int64_t SPREADREPORT::AddFormat(const char* picture) {
  EnsureStorage();
  char text[kReportPictureSize];
  CopyText(text, sizeof text, picture);
  // The index is the byte offset of the text, so it is taken before the append. In an empty pool
  // %8.2lf gets 0 and fills 7 bytes with its terminator, so the next picture gets 7. Equal
  // pictures are stored again, not shared.
  const auto index = static_cast<std::int64_t>(formats_->Count());
  if (formats_->AppendBytes(text, std::strlen(text) + 1) == nullptr) ReportOutOfMemory(sizeof text);
  return index;
}

// The picture buffer must hold kReportPictureSize bytes. An index outside the pool gives %lf and
// false, so the caller has a usable picture either way.
bool SPREADREPORT::FormatText(std::int64_t index, char* picture) const {
  if (index < 0 || formats_ == nullptr || index >= static_cast<std::int64_t>(formats_->Count())) {
    CopyText(picture, kReportPictureSize, "%lf");
    return false;
  }
  const char* text = static_cast<const char*>(formats_->Data()) + index;
  // The scan stops at the end of the pool or of the buffer, whichever is nearer, with one byte
  // kept for the terminator.
  const std::size_t room = std::min<std::size_t>(formats_->Count() - static_cast<std::size_t>(index),
                                                 kReportPictureSize - 1);
  const std::size_t n = strnlen(text, room);
  std::memcpy(picture, text, n);
  picture[n] = '\0';
  return true;
}

// ---- blocks ----

void SPREADREPORT::ResolveBlock(std::int64_t& r1, std::int64_t& r2, std::int64_t& c1, std::int64_t& c2) const {
  // Both ends are inclusive afterwards. A block that starts past the last row or column ends up
  // with its end before its start, so the loops over it do nothing.
  r1 = std::max<std::int64_t>(r1, 0);
  c1 = std::max<std::int64_t>(c1, 0);
  if (r2 == kReportLast || r2 >= row_count_) r2 = row_count_ - 1;
  if (c2 == kReportLast || c2 >= column_count_) c2 = column_count_ - 1;
}

// Writes the fixed part of a changed cell over its stored record. The cell's row is a logical one
// and is mapped here; a cell that is not stored is ignored.
void SPREADREPORT::RewriteInPlace(const CellRecord& cell) {
  const std::int64_t offset = CellIndex(cell.row, cell.column);
  if (offset < 0) return;
  ReportRow* entry = RowEntry(PhysicalRow(cell.row));
  auto* base = static_cast<char*>(entry->cells->Data()) + offset;
  std::int64_t length = 0;
  std::memcpy(&length, base + offsetof(CellRecord, length), sizeof length);
  CellRecord fixed = cell;
  // The stored length is kept, since it describes the bytes in the row's buffer. It also bounds
  // the copy, so a record shorter than the fixed part does not spill into what follows it.
  fixed.length = length;
  std::memcpy(base, &fixed, static_cast<std::size_t>(std::min(length, kCellFixedLength)));
}

void SPREADREPORT::SetAffixes(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2,
                              const char* prefix, const char* suffix) {
  ResolveBlock(r1, r2, c1, c2);
  CellRecord cell;
  for (std::int64_t r = r1; r <= r2; ++r)
    for (std::int64_t c = c1; c <= c2; ++c) {
      if (!GetCell(r, c, cell)) continue;
      // RewriteInPlace finds the record through these two, so they must name the logical position
      // being visited.
      cell.row = r;
      cell.column = c;
      // A null affix leaves the cell's own one alone, while an empty string replaces it and still
      // sets the flag.
      if (prefix != nullptr) {
        CopyText(cell.prefix, sizeof cell.prefix, prefix);
        cell.flags |= kFlagPrefix;
      }
      if (suffix != nullptr) {
        CopyText(cell.suffix, sizeof cell.suffix, suffix);
        cell.flags |= kFlagSuffix;
      }
      RewriteInPlace(cell);
    }
}

// Replaces the special bits of the cells present in the block and keeps their other flags;
// SetJustify does the same for the justification bits.
void SPREADREPORT::SetSpecial(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2,
                              std::uint32_t bits) {
  ResolveBlock(r1, r2, c1, c2);
  CellRecord cell;
  for (std::int64_t r = r1; r <= r2; ++r)
    for (std::int64_t c = c1; c <= c2; ++c)
      if (GetCell(r, c, cell)) SetCellFlags(r, c, bits | (cell.flags & ~kSpecialBits));
}

void SPREADREPORT::SetJustify(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2,
                              std::uint32_t bits) {
  ResolveBlock(r1, r2, c1, c2);
  CellRecord cell;
  for (std::int64_t r = r1; r <= r2; ++r)
    for (std::int64_t c = c1; c <= c2; ++c)
      if (GetCell(r, c, cell)) SetCellFlags(r, c, bits | (cell.flags & ~kJustifyBits));
}

void SPREADREPORT::SetFormat(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2,
                             const char* picture) {
  // One pool entry serves the whole block. It is added before the block is resolved, so an empty
  // block adds one too.
  const std::int64_t index = AddFormat(picture);
  ResolveBlock(r1, r2, c1, c2);
  for (std::int64_t r = r1; r <= r2; ++r)
    for (std::int64_t c = c1; c <= c2; ++c) SetCellFormat(r, c, index);
}

void SPREADREPORT::SetFormatAllRows(std::int64_t c1, std::int64_t c2, const char* picture) {
  SetFormat(-1, kReportLast, c1, c2, picture);
}

// Each call adds a pool entry, so a picture meant for many cells costs less through one SetFormat.
void SPREADREPORT::SetCellPicture(std::int64_t row, std::int64_t column, const char* picture) {
  SetFormat(row, row, column, column, picture);
}

namespace {

// The picture of AutoFormat for the values shown to a running picture.
int BuildAutoPicture(runtime::NumberPicture& running, bool negative, int limit, char* picture) {
  // At least one integer digit is reserved, as 0.5 prints with a leading zero, and one place for
  // the sign if a negative value was seen.
  const int i = std::max(running.integer_digits, 1) + (negative ? 1 : 0);
  // Without room for the integer part and the point, the picture falls back to %lg at the full
  // limit.
  if (limit < i + 1) {
    runtime::FormatString(picture, kReportPictureSize, "%%%dlg", limit);
    return limit;
  }
  int k = running.decimals;
  // Decimals give way first. With four integer digits, a negative value, five decimals and limit
  // 8, i is 5 and k drops from 5 to 2, giving %8.2lf, which holds -1234.57 exactly.
  if (i + 1 + k > limit) k = limit - i - 1;
  const int width = i + 1 + k;
  runtime::FormatString(picture, kReportPictureSize, "%%%d.%dlf", width, k);
  return width;
}

}  // namespace

void SPREADREPORT::AutoFormatRange(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2, int limit) {
  ResolveBlock(r1, r2, c1, c2);
  runtime::NumberPicture running = runtime::NumberPicture::InitLimited(limit);
  bool negative = false;
  CellRecord cell;
  for (std::int64_t r = r1; r <= r2; ++r)
    for (std::int64_t c = c1; c <= c2; ++c)
      if (GetCell(r, c, cell) && cell.Type() == kCellReal && runtime::IsValidValue(cell.value.real)) {
        // Only valid reals shape the picture; missing values and other cell types have no
        // influence on it.
        running.Widen(cell.value.real);
        negative = negative || cell.value.real < 0;
      }
  char picture[kReportPictureSize];
  const int width = BuildAutoPicture(running, negative, limit, picture);
  // The whole block shares one picture, so a large value in one column also affects the others.
  // AutoFormatColumns avoids this by one call per column.
  SetFormat(r1, r2, c1, c2, picture);
  for (std::int64_t c = c1; c <= c2; ++c) {
    const std::int64_t at = FindColumnStyle(c);
    if (at < 0) continue;
    StyleRecord style;
    ReadStyleAt(at, style);
    if (style.width < width) {
      style.width = width;
      StoreStyleAt(at, style);
    }
  }
}

void SPREADREPORT::AutoFormatColumns(std::int64_t c1, std::int64_t c2, int limit) {
  std::int64_t r1 = 0, r2 = kReportLast;
  ResolveBlock(r1, r2, c1, c2);
  for (std::int64_t c = c1; c <= c2; ++c) AutoFormatRange(-1, kReportLast, c, c, limit);
}

// ---- rows and searches ----

void SPREADREPORT::SortRows(std::int64_t column, std::int64_t r1, std::int64_t r2) {
  // Unlike the block methods, r2 is exclusive here: rows r1 to r2 - 1 are sorted, and kReportLast
  // means up to the end.
  r1 = std::max<std::int64_t>(r1, 0);
  if (r2 == kReportLast || r2 > row_count_) r2 = row_count_;
  if (r2 - r1 < 2) return;
  const auto n = static_cast<std::size_t>(r2 - r1);
  auto* records = static_cast<SortRecord*>(runtime::MemAllocTempCurrent(n, sizeof(SortRecord)));
  if (records == nullptr) ReportOutOfMemory(n * sizeof(SortRecord));
  for (std::size_t i = 0; i < n; ++i) {
    const auto row = r1 + static_cast<std::int64_t>(i);
    // The physical row is saved now because the map that yields it is overwritten below.
    records[i] = SortRecord{this, column, row, PhysicalRow(row)};
  }
  runtime::SortArray(records, n, sizeof(SortRecord), CompareRowsByColumn, nullptr);
  // Only the row map changes; no cell is moved. It is written after the sort has finished, since
  // the comparisons read cells through logical rows and need the old map until then.
  for (std::size_t i = 0; i < n; ++i)
    *row_map_->WordAt(static_cast<std::size_t>(r1) + i) = static_cast<std::uint64_t>(records[i].physical);
}

// If the block has no valid real, row and column keep the caller's values, so the caller must set
// them beforehand to recognise that case.
void SPREADREPORT::FindExtreme(std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2, bool largest,
                               std::int64_t& row, std::int64_t& column) const {
  ResolveBlock(r1, r2, c1, c2);
  bool found = false;
  double best = 0;
  CellRecord cell;
  for (std::int64_t r = r1; r <= r2; ++r)
    for (std::int64_t c = c1; c <= c2; ++c) {
      if (!GetCell(r, c, cell) || cell.Type() != kCellReal || !runtime::IsValidValue(cell.value.real)) continue;
      const double x = cell.value.real;
      // The strict comparison keeps the first of equal values, in order of rows and then columns.
      if (!found || (largest ? x > best : x < best)) {
        found = true;
        best = x;
        row = r;
        column = c;
      }
    }
}

bool SPREADREPORT::FirstCellEquals(std::int64_t row, const CellRecord::Value& value, const char* text,
                                   int type) const {
  CellRecord cell;
  // The types must agree first, so an integer 2 does not match a real 2.0. Reals are then compared
  // exactly, without tolerance.
  if (!GetCell(row, 0, cell) || cell.Type() != type) return false;
  switch (type) {
    case kCellInteger: return cell.value.integer == value.integer;
    case kCellReal: return cell.value.real == value.real;
    case kCellText: return text != nullptr && std::strcmp(cell.text, text) == 0;
    default: return false;
  }
}

std::int64_t SPREADREPORT::FindInFirstColumn(std::int64_t start, const CellRecord::Value& value, const char* text,
                                             int type) const {
  for (std::int64_t r = std::max<std::int64_t>(start, 0); r < row_count_; ++r)
    if (FirstCellEquals(r, value, text, type)) return r;
  return -1;
}

// The packed input is the lower triangle by rows, diagonal included. Those values are shown as
// they are, and the upper half shows them scaled by the diagonal.
void SPREADREPORT::AddSymmetricTable(const char* labels, const double* packed, std::int64_t n) {
  if (n <= 0) {
    ++current_row_;
    return;
  }
  const std::int64_t count = n * (n + 1) / 2;
  char picture[kReportPictureSize] = "%lf";
  runtime::ChoosePicture(packed, nullptr, false, static_cast<int>(count), kSymmetricWidth, picture);
  const std::int64_t picture_index = AddFormat(picture);
  const std::int64_t secondary_index = AddFormat("%8.5lf");
  auto label = [&](std::int64_t k) {
    // The buffer is reused by each call, so a returned label must be consumed before the next one
    // is asked for.
    static thread_local char text[kLabelStride];
    CopyText(text, sizeof text, labels + k * kLabelStride);
    return text;
  };
  std::int64_t longest = 0;
  for (std::int64_t k = 0; k < n; ++k) longest = std::max<std::int64_t>(longest, std::strlen(label(k)));
  ++current_row_;
  const std::int64_t h = current_row_;
  // Labels of 11 or more characters do not fit a column with its gap, so neighbouring headers
  // alternate between two rows.
  const bool alternate = longest + 1 > kSymmetricWidth;
  const std::int64_t header_rows = alternate ? 2 : 1;
  for (std::int64_t k = 0; k < n; ++k)
    PutTextSpan(alternate ? h + k % 2 : h, k + 1, k + 1, kFlagCentre, label(k));
  // Needs s <= r. For n = 3 there are 6 values, and (2, 1) is at 2 * 3 / 2 + 1 = 4.
  auto value = [packed](std::int64_t r, std::int64_t s) { return packed[r * (r + 1) / 2 + s]; };
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t row = h + header_rows + i;
    PutText(row, 0, kFlagLeft, label(i));
    for (std::int64_t g = 0; g < n; ++g) {
      if (i >= g) {
        PutReal(row, g + 1, kFlagRight, value(i, g));
        SetCellFormat(row, g + 1, picture_index);
      } else {
        // With diagonal values 4 and 9 and a stored 3, the cell shows 3 / sqrt(36) = 0.5. A
        // product that is not positive gives 0, which avoids a division by zero or the root of a
        // negative number.
        const double product = value(g, g) * value(i, i);
        PutReal(row, g + 1, kFlagSecondary | kFlagRight, product > 0 ? value(g, i) / std::sqrt(product) : 0.0);
        SetCellFormat(row, g + 1, secondary_index);
      }
    }
  }
  // The next output starts below the last table row.
  current_row_ = row_count_;
}

}  // namespace quob::language
