// The dBase table writer.
#include "datafiles/spreadsheets/dbase_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "datafiles/delimited_text_writers.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

// Collects a whole table by column and writes it once the widths are known. CopyAll forces series
// into columns, SetSize makes the fields, and HeaderCell sets their names and types. BeginRow adds
// a blank value to each field, which the cell methods overwrite. EndBody settles the widths and
// decimals, then writes header, records and end byte. This order is needed because the header
// holds the widths and the record count, and the records are padded to the same widths.
inline constexpr int kErrorNumberTooWide = 4530;
inline constexpr int kErrorRecordTooLong = 4531;
inline constexpr std::int64_t kMaxFieldWidth = 255;  // the descriptor's width is one byte
inline constexpr int kMaxDecimals = 255;
inline constexpr std::size_t kDescriptorSize = 32;

//! Series in columns whatever the instruction asked.
class ColumnsSource final : public ECopySource {
 public:
  explicit ColumnsSource(ECopySource& inner) : inner_(inner) {}
  std::int64_t SeriesCount() override { return inner_.SeriesCount(); }
  void NextSeries(CopyInfo& info, SeriesInfo* comments) override { inner_.NextSeries(info, comments); }
  void ValueAt(std::int64_t n, CopyInfo& info) override { inner_.ValueAt(n, info); }
  bool Prepare(DataOptions& o) override {
    if (!inner_.Prepare(o)) return false;
    // Set after the inner source has prepared the options, so that its own choice of orientation
    // does not win.
    o.orientation = kDownPage;
    return true;
  }
  bool EntryWanted(std::int64_t n) override { return inner_.EntryWanted(n); }
  bool CommentLine(char* text, std::size_t size) override { return inner_.CommentLine(text, size); }

 private:
  ECopySource& inner_;
};

// Stores the low byte first: 0x1234 becomes 0x34, 0x12. Higher bits are dropped, so the caller
// checks the range.
void PutU16(unsigned char* at, std::uint64_t v) {
  at[0] = static_cast<unsigned char>(v & 0xFF);
  at[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

void PutU32(unsigned char* at, std::uint64_t v) {
  PutU16(at, v & 0xFFFF);
  PutU16(at + 2, (v >> 16) & 0xFFFF);
}

// The text padded with blanks, or cut, to exactly width characters.
void PutPadded(std::string& record, const char* text, std::int64_t width) {
  // Since n is at most width, the count of blanks below cannot wrap around. The width must not be
  // negative.
  const std::size_t n = std::min(std::strlen(text), static_cast<std::size_t>(width));
  record.append(text, n);
  record.append(static_cast<std::size_t>(width) - n, ' ');
}

}  // namespace

// Tries ever more significant digits until the text reads back as the same double, which 17 digits
// are enough for. For 0.25 two digits give "2.5e-01", hence 2 - 1 + 1 = 2 decimals; 1500 gives
// "1.5e+03" and max(0, -2) = 0. A value such as 1e-300 needs more than kMaxDecimals and gives -1.
int CopyDBF::DecimalsOf(double value) {
  char text[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    if (std::strtod(text, nullptr) != value) continue;
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    const int decimals = std::max(0, digits - 1 - exponent);
    return decimals <= kMaxDecimals ? decimals : -1;
  }
  return -1;
}

void CopyDBF::CopyAll(ECopySource& source) {
  // The wrapper lives for this call and holds a reference, so the source must outlast the copy.
  ColumnsSource columns(source);
  ETableCopy::CopyAll(columns);
}

void CopyDBF::SetSize(std::int64_t rows, std::int64_t columns) {
  // One of the rows is the header, which is not a record; record_ starts at -1 and BeginRow leaves
  // it there for row 0.
  records_ = std::max<std::int64_t>(rows - 1, 0);
  fields_.assign(static_cast<std::size_t>(std::max<std::int64_t>(columns, 0)), Field{});
  record_ = -1;
  day_dates_ = common.panel_kind == runtime::kNoPanel &&
               (common.calendar_class == runtime::kPerWeek || common.calendar_class == runtime::kDaysPer);
}

CopyDBF::Field* CopyDBF::FieldAt(std::int64_t column) {
  if (column < 0 || column >= static_cast<std::int64_t>(fields_.size())) return nullptr;
  return &fields_[static_cast<std::size_t>(column)];
}

void CopyDBF::HeaderCell(std::int64_t column, const char* text, int kind, std::int64_t width,
                         const runtime::ECalendar&) {
  Field* field = FieldAt(column);
  if (field == nullptr) return;
  char name[256];
  TrimCellText(kind == kHeaderDate ? "DATE" : text, name, sizeof name);
  // Ten characters and a zero fill the first 11 bytes of the descriptor, just before the type at
  // byte 11. The cast is needed because toupper is undefined for negative char values.
  for (std::size_t i = 0; i < 10 && name[i] != 0; ++i)
    field->name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  field->width = std::clamp<std::int64_t>(width, 1, kMaxFieldWidth);
  if (kind == kHeaderDate) {
    // Day dates are stored as eight digits, yyyymmdd. Dates of other calendars do not fit that
    // form and become text.
    field->type = day_dates_ ? 'D' : 'C';
    if (day_dates_) field->width = 8;
  } else if (kind == kHeaderSeries || kind == kHeaderSeries + 1) {
    field->type = 'N';
    // A picture such as "%12.4lf" gives the field's smallest width.
    if (std::isdigit(static_cast<unsigned char>(picture[1]))) {
      const long given = std::strtol(picture + 1, nullptr, 10);
      if (given > 0) field->width = std::min<std::int64_t>(given, kMaxFieldWidth);
    }
  }
  if (field->type == 'N') field->numbers.reserve(static_cast<std::size_t>(records_));
  else field->texts.reserve(static_cast<std::size_t>(records_));
}

void CopyDBF::BeginRow(std::int64_t row) {
  if (row == 0) return;
  ++record_;
  // Each field gets an entry per record, so entry r of every field belongs to record r. Cells that
  // are not delivered, or that come as empty or missing, stay blank this way.
  for (Field& field : fields_) {
    if (field.type == 'N') field.numbers.push_back(runtime::MissingValue());
    else field.texts.emplace_back();
  }
}

void CopyDBF::TextCell(std::int64_t row, std::int64_t column, const char* text) {
  Field* field = FieldAt(column);
  // Before the first data row the vectors are empty and back() would be undefined, hence the test
  // of record_.
  if (row == 0 || field == nullptr || record_ < 0) return;
  if (field->type == 'N') return;  // a number field holds no text: left blank
  // The buffer holds 255 characters and a zero, which matches the widest field.
  char cell[256];
  TrimCellText(text, cell, sizeof cell);
  field->texts.back() = cell;
}

void CopyDBF::NumberCell(std::int64_t row, std::int64_t column, double value, const char* text) {
  Field* field = FieldAt(column);
  if (row == 0 || field == nullptr || record_ < 0) return;
  if (field->type != 'N') {
    if (text != nullptr) TextCell(row, column, text);
    return;
  }
  // When the caller passes a formatted text, its number is stored, so the decimals follow the
  // format: "3.14" is kept for 3.14159.
  field->numbers.back() = text != nullptr ? std::strtod(text, nullptr) : value;
}

void CopyDBF::IntegerCell(std::int64_t row, std::int64_t column, std::int64_t value) {
  NumberCell(row, column, static_cast<double>(value), nullptr);
}

void CopyDBF::EmptyCell(std::int64_t, std::int64_t) {}

void CopyDBF::MissingCell(std::int64_t, std::int64_t) {}

void CopyDBF::DateCell(std::int64_t row, std::int64_t column, const char* text) {
  Field* field = FieldAt(column);
  if (row == 0 || field == nullptr || record_ < 0) return;
  if (field->type != 'D') {
    TextCell(row, column, text);
    return;
  }
  int year = 0, month = 0, day = 0;
  char a = 0, b = 0;
  // A date that cannot be read leaves the blank entry from BeginRow.
  if (std::sscanf(text, "%d%c%d%c%d", &year, &a, &month, &b, &day) != 5) return;
  // Small years count from 1900: "99/12/31" becomes 19991231, while 2024 is kept.
  if (year < 200) year += 1900;
  char cell[32];
  std::snprintf(cell, sizeof cell, "%04d%02d%02d", year, month, day);
  field->texts.back() = cell;
}

// Decimals come from a first pass over all the values, since they change the printed length that
// the second pass measures. With 1.5 and 12.25 the field needs 2 decimals, the texts are "1.50"
// and "12.25", and the width is at least 5. Missing values are left out of both passes.
void CopyDBF::EndBody() {
  // Every number field as wide as its widest value, with the decimals its values need.
  for (Field& field : fields_) {
    if (field.type == 'C') {
      // Character fields grow to their longest text but do not shrink below the width from
      // HeaderCell.
      for (const std::string& text : field.texts)
        field.width = std::max<std::int64_t>(field.width, std::min<std::int64_t>(static_cast<std::int64_t>(text.size()), kMaxFieldWidth));
    }
    if (field.type != 'N') continue;
    int decimals = 0;
    for (double v : field.numbers) {
      if (!runtime::IsValidValue(v)) continue;
      const int d = DecimalsOf(v);
      if (d < 0) runtime::ReportError(kErrorNumberTooWide, v, field.name, static_cast<long>(kMaxFieldWidth));
      decimals = std::max(decimals, d);
    }
    std::int64_t width = field.width;
    char text[512];
    for (double v : field.numbers) {
      if (!runtime::IsValidValue(v)) continue;
      const int n = std::snprintf(text, sizeof text, "%.*f", decimals, v);
      // snprintf returns the full length even when the buffer cut the text, so very large numbers
      // are detected too.
      if (n < 0 || n > kMaxFieldWidth)
        runtime::ReportError(kErrorNumberTooWide, v, field.name, static_cast<long>(kMaxFieldWidth));
      width = std::max<std::int64_t>(width, n);
    }
    field.width = width;
    field.decimals = decimals;
  }
  WriteHeader();
  WriteRecords();
  const unsigned char end = 0x1A;
  WriteBytes(&end, 1);
}

void CopyDBF::WriteHeader() {
  unsigned char header[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Starts at 1 for the byte that precedes the fields in each record.
  std::uint64_t record_length = 1;
  for (const Field& field : fields_) record_length += static_cast<std::uint64_t>(field.width);
  header[0] = 3;
  // tm_year counts from 1900, so 2024 is stored as 124.
  header[1] = static_cast<unsigned char>(local.tm_year % 256);
  header[2] = static_cast<unsigned char>(local.tm_mon + 1);
  header[3] = static_cast<unsigned char>(local.tm_mday);
  // The record length has a two-byte place in the header, so 65535 is the largest that fits.
  if (record_length > 0xFFFF) runtime::ReportError(kErrorRecordTooLong, static_cast<long>(record_length));
  // record_ is the index of the last record, so the count is one more; a table with no data rows
  // gives 0.
  PutU32(header + 4, static_cast<std::uint64_t>(record_ + 1));
  // 32 bytes of header, 32 for each field and one end byte: two fields give 97.
  PutU16(header + 8, kDescriptorSize * fields_.size() + 33);
  PutU16(header + 10, record_length);
  WriteBytes(header, sizeof header);
  for (const Field& field : fields_) {
    unsigned char descriptor[kDescriptorSize] = {};
    std::memcpy(descriptor, field.name, std::strlen(field.name));
    descriptor[11] = static_cast<unsigned char>(field.type);
    descriptor[16] = static_cast<unsigned char>(field.width);
    descriptor[17] = static_cast<unsigned char>(field.decimals);
    WriteBytes(descriptor, sizeof descriptor);
  }
  const unsigned char end = 0x0D;
  WriteBytes(&end, 1);
}

// Goes across the columns again to form each record. PutPadded makes every field exactly as wide
// as its descriptor says, so each record has the length given in the header.
void CopyDBF::WriteRecords() {
  std::string record;
  char text[512];
  const auto count = static_cast<std::size_t>(record_ + 1);
  for (std::size_t r = 0; r < count; ++r) {
    record.assign(1, '\0');
    for (const Field& field : fields_) {
      if (field.type != 'N') {
        PutPadded(record, r < field.texts.size() ? field.texts[r].c_str() : "", field.width);
        continue;
      }
      const double v = r < field.numbers.size() ? field.numbers[r] : runtime::MissingValue();
      if (runtime::IsValidValue(v)) {
        // Numbers are aligned to the right: 1.5 with width 5 and 2 decimals becomes " 1.50".
        std::snprintf(text, sizeof text, "%*.*f", static_cast<int>(field.width), static_cast<int>(field.decimals), v);
      } else {
        // An empty text is padded to a field of blanks, which stands for a missing value.
        text[0] = 0;
      }
      PutPadded(record, text, field.width);
    }
    WriteBytes(record.data(), record.size());
  }
}

}  // namespace quob::datafiles
