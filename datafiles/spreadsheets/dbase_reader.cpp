// The dBase table reader. The whole file is held in memory: the record count and every
// field's place are checked against the bytes it holds.
#include "datafiles/spreadsheets/dbase_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "datafiles/shared_text.h"
#include "datafiles/file_fault_reports.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {

// Turns a table of fixed-width records into a grid of cells. Open loads the file, lists the fields
// with their offsets and limits the record count to the bytes present. NextCell then drives the
// rest: it moves to the next record when the fields run out, has ReadToken put the field's text in
// the shared buffer, and has ClassifyToken judge that text. The record and field counters in
// content_ link these calls, with record -1 standing for the row of names.
inline constexpr int kErrorNotThisFormat = 1819;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kDescriptorSize = 32;
inline constexpr std::uint8_t kDescriptorsEnd = 0x0D;

std::int32_t KindOfType(char letter) {
  switch (letter) {
    case 'N':
    case 'F':
      return kCellReal;
    case 'D':
      return kCellFullDate;
    case 'C':
      return kCellText;
    // Fields of other types stay in the list, since their widths are needed to place the fields
    // after them.
    default:
      return kCellOther;
  }
}

}  // namespace

bool DataDBF::Open() {
  CONTENT& c = content_;
  c = CONTENT{};
  ByteImage& f = c.file;
  f.Load(unit_);
  const std::uint8_t month = f.U8(2), day = f.U8(3);
  // The date bytes help to tell this format from others. Of the first byte the low three bits
  // count, so both 0x03 and 0x83 pass.
  if (!f.Holds(0, kHeaderSize) || (f.U8(0) & 7) <= 2 || month < 1 || month > 12 || day < 1 || day > 31) {
    if (unit_ != nullptr) unit_->Close();
    runtime::ReportError(kErrorNotThisFormat, "DBF");
    return false;
  }
  c.header_length = f.U16(8);
  c.record_length = f.U16(10);
  std::size_t width_sum = 0;
  // The strict comparison leaves room for the end mark: a header of 97 bytes holds descriptors at
  // 32 and 64, and none at 96.
  for (std::size_t at = kHeaderSize; at + kDescriptorSize < c.header_length && f.Holds(at, kDescriptorSize);
       at += kDescriptorSize) {
    if (f.U8(at) == kDescriptorsEnd) break;
    Field field;
    std::memcpy(field.name, f.Data() + at, 11);
    field.name[11] = 0;
    field.width = f.U8(at + 16);
    field.decimals = f.U8(at + 17);
    field.kind = KindOfType(static_cast<char>(f.U8(at + 11)));
    // Offsets are running sums of the widths: fields of 10 and 8 characters start at 0 and 10, in
    // a record of at least 19 bytes with its flag byte.
    field.offset = width_sum;
    width_sum += static_cast<std::size_t>(field.width);
    c.fields.push_back(field);
  }
  // No more records than the file holds, and no field beyond its record.
  const std::size_t body = f.Size() > c.header_length ? f.Size() - c.header_length : 0;
  const std::uint64_t held = c.record_length > 0 ? body / c.record_length : 0;
  c.records = static_cast<std::int64_t>(std::min<std::uint64_t>(f.U32(4), held));
  if (held < f.U32(4)) ReportShortFile(unit_, "records", c.records, f.U32(4));
  for (Field& field : c.fields) {
    // ReadToken copies no bytes for kCellOther in a data record, so this keeps its copy within the
    // record. Together with the limit on records it keeps it within the file.
    if (1 + field.offset + static_cast<std::size_t>(field.width) > c.record_length) field.kind = kCellOther;
  }
  options.value_count = c.records;
  options.grid_rows = c.records + 1;
  options.grid_columns = static_cast<std::int64_t>(c.fields.size());
  options.orientation = kDownPage;
  options.capability_mask = 2;
  options.dates_in_data = 0;
  options.labels_mode = 1;
  c.record = -1;
  c.field = 0;
  return true;
}

bool DataDBF::ReadToken() {
  CONTENT& c = content_;
  if (c.field >= static_cast<std::int64_t>(c.fields.size())) return false;
  const Field& field = c.fields[static_cast<std::size_t>(c.field)];
  c.kind = field.kind;
  if (c.record < 0) {
    SetSharedText(field.name);
    c.kind = kCellText;
  } else if (field.kind == kCellOther) {
    SetSharedText("");
  } else {
    // For a header of 97, records of 19, record 2 and offset 10, this gives 97 + 38 + 1 + 10 =
    // 146.
    const std::size_t at = c.header_length + static_cast<std::size_t>(c.record) * c.record_length + 1 + field.offset;
    char text[256];
    // The width came from one byte, so at most 255 characters and the closing zero fill the
    // buffer.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(field.width), sizeof text - 1);
    std::memcpy(text, c.file.Data() + at, n);
    text[n] = 0;
    for (std::size_t i = 0; i < n; ++i) {
      // A zero byte would end the text early and hide the characters after it.
      if (text[i] == 0) text[i] = ' ';
    }
    unsigned year = 0, month = 0, day = 0;
    // "20240315" becomes "2024/03/15". A blank date fails the scan and stays as it is.
    if (field.kind == kCellFullDate && std::sscanf(text, "%4u%2u%2u", &year, &month, &day) == 3) {
      std::snprintf(text, sizeof text, "%04u/%02u/%02u", year % 10000, month % 100, day % 100);
    }
    SetSharedText(text);
    TrimTextBuffer();
  }
  ++c.field;
  return true;
}

int DataDBF::ClassifyToken() {
  const int kind = content_.kind;
  if (content_.record < 0) return kCellText;
  // Has to precede the asterisk test, which an empty text would also pass, both lengths being 0.
  if (SharedText().text[0] == 0) return kCellBlank;
  if (kind == kCellText) return ETableRead::ClassifyToken();
  if (kind == kCellFullDate) return ETableRead::ClassifyToken();
  // A numeric field filled with asterisks is the missing value some writers use.
  const char* text = SharedText().text;
  if (std::strspn(text, "*") == std::strlen(text)) return kCellMissing;
  return kind;
}

int DataDBF::NextCell(std::int64_t& row, std::int64_t& column) {
  CONTENT& c = content_;
  for (;;) {
    // The step to the next record waits for the call after the last field, so that field's cell is
    // delivered with its own row.
    if (c.field >= static_cast<std::int64_t>(c.fields.size())) NextRecord();
    if (c.record >= c.records || c.fields.empty()) return kCellEndOfData;
    column = c.field;
    row = c.record + 1;
    ReadToken();
    // On the name row ReadToken sets kCellText whatever the field's type, so the names of such
    // fields still come out.
    if (c.kind == kCellOther) continue;  // logical, memo and other fields give no cell
    return ClassifyToken();
  }
}

void DataDBF::NextRecord() {
  ++content_.record;
  content_.field = 0;
}

}  // namespace quob::datafiles
