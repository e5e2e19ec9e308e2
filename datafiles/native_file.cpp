// The native data file: record layouts, the series list, data chains and the free list.
//
// Writes are ordered so that a failure at any point leaves the file readable as it was:
// new records are written before anything links to them, the header is written before a
// new series becomes reachable (so the free list on disk never runs through live records),
// and a series is unlinked on disk before its records go on the free list.
#include "datafiles/native_file.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <new>

#include "datafiles/format_codes.h"
#include "runtime/application_hooks.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/units/standard_units.h"

namespace quob::datafiles {
namespace {

using Bytes = unsigned char;

// Little-endian fields of a record image.
std::int16_t Get16(const Bytes* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }
std::int32_t Get32(const Bytes* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}
[[maybe_unused]] double GetDouble(const Bytes* p) {
  double x;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&x, p, sizeof x);  // the file's byte order is the machine's
  } else {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    std::memcpy(&x, &bits, sizeof x);
  }
  return x;
}
void Put16(Bytes* p, std::int16_t v) {
  auto u = static_cast<std::uint16_t>(v);
  p[0] = static_cast<Bytes>(u);
  p[1] = static_cast<Bytes>(u >> 8);
}
void Put32(Bytes* p, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<Bytes>(u >> (8 * i));
}
[[maybe_unused]] void PutDouble(Bytes* p, double x) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &x, sizeof x);
    return;
  }
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<Bytes>(bits >> (8 * i));
}
// Count values to and from a record image, whole on a machine of the file's byte order.
void PutDoubles(Bytes* p, const double* x, int count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, x, sizeof(double) * static_cast<std::size_t>(count));
  } else {
    for (int i = 0; i < count; ++i) PutDouble(p + 8 * i, x[i]);
  }
}
void GetDoubles(const Bytes* p, double* x, int count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(x, p, sizeof(double) * static_cast<std::size_t>(count));
  } else {
    for (int i = 0; i < count; ++i) x[i] = GetDouble(p + 8 * i);
  }
}

// Header offsets (version 4).
constexpr int kHdrReserved0 = 4, kHdrSeries = 6, kHdrReserved1 = 10, kHdrReserved2 = 14,
              kHdrReserved3 = 18, kHdrRecords = 22, kHdrReserved4 = 26, kHdrFirst = 30,
              kHdrFree = 34, kHdrLast = 38;
// Directory record offsets (version 4).
constexpr int kDirPrevious = 0, kDirNext = 4, kDirReserved0 = 8, kDirFirstData = 12, kDirName = 16,
              kDirStart = 32, kDirPanel = 36, kDirPanelLength = 38, kDirClass = 42, kDirFrequency = 44,
              kDirDigits = 48, kDirYear = 50, kDirPeriod = 52, kDirDay = 54, kDirValues = 56,
              kDirReservedShort = 60, kDirComments = 68, kDirReserved1 = 70, kDirReserved2 = 74,
              kDirComment1 = 86, kDirComment2 = 166;
constexpr int kDataValues = 8;

QUOBCursor g_default_cursor;

int VersionOfLetters(const Bytes* rec) {
  if (rec[0] != 'Q' || rec[1] != 'U' || rec[2] != 'O') return 0;
  if (rec[3] == 'S') return 3;
  return static_cast<int>(rec[3]) - '0';
}

void ClearEntryFields(QUOBEntry& e) {
  e.previous = e.next = e.reserved0 = e.first_data = 0;
  std::memset(e.name, ' ', sizeof e.name);
  e.value_count = 0;
  std::memset(e.reserved_short, 0, sizeof e.reserved_short);
  e.comment_count = 0;
  e.reserved1 = e.reserved2 = 0;
  std::memset(e.comments, ' ', sizeof e.comments);
}

void NormaliseUndated(runtime::ECalendar& c) {
  if (c.calendar_class != runtime::kUndated) return;
  c.frequency = 1;
  c.start_year = 1;
  c.start_period = 0;
  c.start_day = 0;
}

// A calendar that the entry/date arithmetic can work with; a damaged record has none.
bool UsableCalendar(const runtime::ECalendar& c) {
  if (c.calendar_class < runtime::kUndated || c.calendar_class > runtime::kMapped) return false;
  if (c.panel_kind < runtime::kNoPanel || c.panel_kind > runtime::kIntraday) return false;
  if (c.panel_record_length < 0) return false;
  bool counted = c.calendar_class >= runtime::kPerYear && c.calendar_class <= runtime::kYearsPer;
  return !counted || c.frequency >= 1;
}

void CopyComment(char* slot, const Bytes* from) {
  // At most 80 characters, NUL-padded after a shorter text.
  std::size_t n = 0;
  while (n < kNativeCommentLength && from[n] != 0) ++n;
  std::memcpy(slot, from, n);
  std::memset(slot + n, 0, kNativeCommentLength - n);
}

void DecodeDirectory4(const Bytes* r, QUOBEntry& e) {
  e.previous = Get32(r + kDirPrevious);
  e.next = Get32(r + kDirNext);
  e.reserved0 = Get32(r + kDirReserved0);
  e.first_data = Get32(r + kDirFirstData);
  std::memcpy(e.name, r + kDirName, kNativeNameLength);
  runtime::ECalendar& c = e.calendar;
  c = runtime::ECalendar{};
  c.start_number = Get32(r + kDirStart);
  c.panel_kind = Get16(r + kDirPanel);
  c.panel_record_length = Get32(r + kDirPanelLength);
  c.calendar_class = Get16(r + kDirClass);
  c.frequency = Get32(r + kDirFrequency);
  c.digits = Get16(r + kDirDigits);
  c.start_year = Get16(r + kDirYear);
  c.start_period = Get16(r + kDirPeriod);
  c.start_day = Get16(r + kDirDay);
  NormaliseUndated(c);
  e.value_count = Get32(r + kDirValues);
  for (int i = 0; i < 4; ++i) e.reserved_short[i] = Get16(r + kDirReservedShort + 2 * i);
  e.comment_count = Get16(r + kDirComments);
  e.reserved1 = Get32(r + kDirReserved1);
  e.reserved2 = Get32(r + kDirReserved2);
  std::memcpy(e.comments[0], r + kDirComment1, kNativeCommentLength);
  std::memcpy(e.comments[1], r + kDirComment2, kNativeCommentLength);
}

void EncodeDirectory4(const QUOBEntry& e, Bytes* r) {
  std::memset(r, 0, kRecordSize);
  Put32(r + kDirPrevious, e.previous);
  Put32(r + kDirNext, e.next);
  Put32(r + kDirReserved0, e.reserved0);
  Put32(r + kDirFirstData, e.first_data);
  std::memcpy(r + kDirName, e.name, kNativeNameLength);
  const runtime::ECalendar& c = e.calendar;
  Put32(r + kDirStart, c.start_number);
  Put16(r + kDirPanel, c.panel_kind);
  Put32(r + kDirPanelLength, c.panel_record_length);
  Put16(r + kDirClass, c.calendar_class);
  Put32(r + kDirFrequency, c.frequency);
  Put16(r + kDirDigits, c.digits);
  Put16(r + kDirYear, c.start_year);
  Put16(r + kDirPeriod, c.start_period);
  Put16(r + kDirDay, c.start_day);
  Put32(r + kDirValues, e.value_count);
  for (int i = 0; i < 4; ++i) Put16(r + kDirReservedShort + 2 * i, e.reserved_short[i]);
  Put16(r + kDirComments, e.comment_count);
  Put32(r + kDirReserved1, e.reserved1);
  Put32(r + kDirReserved2, e.reserved2);
  std::memcpy(r + kDirComment1, e.comments[0], kNativeCommentLength);
  std::memcpy(r + kDirComment2, e.comments[1], kNativeCommentLength);
}

void EncodeHeader(const QUOBHeader& h, Bytes* r) {
  std::memset(r, 0, kRecordSize);
  r[0] = 'Q';
  r[1] = 'U';
  r[2] = 'O';
  r[3] = '4';
  Put16(r + kHdrReserved0, h.reserved0);
  Put32(r + kHdrSeries, h.series_count);
  Put32(r + kHdrReserved1, h.reserved1);
  Put32(r + kHdrReserved2, h.reserved2);
  Put32(r + kHdrReserved3, h.reserved3);
  Put32(r + kHdrRecords, h.record_count);
  Put32(r + kHdrReserved4, h.reserved4);
  Put32(r + kHdrFirst, h.first_series);
  Put32(r + kHdrFree, h.first_free);
  Put32(r + kHdrLast, h.last_series);
}

void ReadOldHeader(const Bytes* r, QUOBHeader& h) {
  h = QUOBHeader{};
  h.record_count = Get16(r + 6);
  h.reserved4 = Get16(r + 8);
  h.series_count = Get16(r + 10);
  h.first_series = Get16(r + 18);
  h.first_free = Get16(r + 20);
  h.last_series = Get16(r + 22);
}

void RemoveFromUnitTable(runtime::UNIT* unit) {
  runtime::UnitTable* table = runtime::GetUnitTable();
  for (runtime::UNIT** cell = &table->first; *cell != nullptr; cell = &(*cell)->next) {
    if (*cell == unit) {
      *cell = unit->next;
      return;
    }
  }
}

}  // namespace

QUOBCursor& DefaultQUOBCursor() { return g_default_cursor; }
void ResetDefaultQUOBCursor() { g_default_cursor = QUOBCursor{}; }

// ---- State -----------------------------------------------------------------------------

void QUOBCore::Reset() {
  header_ = QUOBHeader{};
  ClearEntryFields(entry_);
  entry_.calendar = runtime::ECalendar{};
  current_ = 0;
  header_changed_ = entry_changed_ = 0;
  records_.Flush();  // quietly: a device that failed a write keeps its error for Commit
  records_.Attach(nullptr);
  records_.SetUnordered(false);
  unit_ = nullptr;
  owns_unit_ = false;
  cursor_ = nullptr;
  version_ = kNativeVersion;
  pending_link_ = -1;
  walk_steps_ = 0;
  list_checked_ = true;
}

void QUOBCore::InitHeader(int version) {
  header_ = QUOBHeader{};
  current_ = 0;
  entry_changed_ = 0;
  header_changed_ = 1;
  cursor_ = nullptr;
  pending_link_ = -1;
  list_checked_ = true;
  version_ = version;
  records_.SetUnordered(true);  // a new file: nobody reads it before it is whole
}

void QUOBCore::AttachUnit(runtime::UNIT* unit, bool owner) {
  // What is held goes to the old device first; a failure there is left in the device's
  // error (which Commit checks), since a detach often runs while an error is handled.
  records_.Flush();
  records_.Attach(unit);
  unit_ = unit;
  owns_unit_ = owner;
}

void QUOBCore::ReadHeader(const unsigned char* bytes) {
  if (version_ != kNativeVersion) {
    ReadOldHeader(bytes, header_);
    return;
  }
  header_ = QUOBHeader{};
  std::memcpy(header_.letters, bytes, 4);
  header_.reserved0 = Get16(bytes + kHdrReserved0);
  header_.series_count = Get32(bytes + kHdrSeries);
  header_.reserved1 = Get32(bytes + kHdrReserved1);
  header_.reserved2 = Get32(bytes + kHdrReserved2);
  header_.reserved3 = Get32(bytes + kHdrReserved3);
  header_.record_count = Get32(bytes + kHdrRecords);
  header_.reserved4 = Get32(bytes + kHdrReserved4);
  header_.first_series = Get32(bytes + kHdrFirst);
  header_.first_free = Get32(bytes + kHdrFree);
  header_.last_series = Get32(bytes + kHdrLast);
}

bool QUOBCore::CheckFormat(runtime::UNIT* unit) {
  AttachUnit(unit, false);
  records_.SetUnordered(false);
  Bytes rec[kRecordSize];
  if (!ReadRawRecord(1, rec)) return false;
  version_ = VersionOfLetters(rec);
  if (version_ == 0) return false;
  ReadHeader(rec);
  // Records past the end of the file are not in use; counting from the real end keeps new
  // records from landing far beyond it (or on records the header forgot).
  const std::int32_t on_disk = RecordsInFile();
  if (header_.record_count != on_disk) header_.record_count = on_disk;
  current_ = 0;
  header_changed_ = entry_changed_ = 0;
  cursor_ = nullptr;
  pending_link_ = -1;
  list_checked_ = false;
  return true;
}

bool QUOBCore::OpenForReading(const char* path) {
  auto* unit = new runtime::UNIT("");
  if (unit->OpenDevice(nullptr, path, runtime::kModeBinary, kFormatQUOB) && CheckFormat(unit)) {
    owns_unit_ = true;
    return true;
  }
  runtime::AlertBox("File is not QUOB format");
  unit->Release();
  delete unit;
  unit_ = nullptr;
  owns_unit_ = false;
  return false;
}

void QUOBCore::Close() {
  if (unit_ == nullptr || !owns_unit_) return;
  records_.Flush();
  records_.Attach(nullptr);
  unit_->Close();
  RemoveFromUnitTable(unit_);
  delete unit_;
  unit_ = nullptr;
  owns_unit_ = false;
}

// ---- Record input and output -------------------------------------------------------------

std::int32_t QUOBCore::RecordsInFile() {
  if (unit_ == nullptr || unit_->device == nullptr) return 0;
  return records_.Records();
}

bool QUOBCore::ReadRawRecord(std::int32_t n, unsigned char* bytes) {
  if (n < 1 || unit_ == nullptr || unit_->device == nullptr) return false;
  return records_.Read(n, bytes);
}

bool QUOBCore::ReadRecord(std::int32_t n, QUOBCursor& image) {
  Bytes rec[kRecordSize];
  if (n < 2 || !ReadRawRecord(n, rec)) return false;
  bool old = version_ != kNativeVersion;
  image.previous = old ? Get16(rec) : Get32(rec);
  image.next = old ? Get16(rec + 2) : Get32(rec + 4);
  GetDoubles(rec + kDataValues, image.values, kValuesPerRecord);
  return true;
}

bool QUOBCore::ReadDataRecord(std::int32_t n, std::int32_t& previous, std::int32_t& next) {
  Bytes rec[kRecordSize];
  if (n < 2 || !ReadRawRecord(n, rec)) return false;
  bool old = version_ != kNativeVersion;
  previous = old ? Get16(rec) : Get32(rec);
  next = old ? Get16(rec + 2) : Get32(rec + 4);
  return true;
}

bool QUOBCore::ReadDirectoryRecord(std::int32_t n, QUOBEntry& entry) {
  Bytes rec[kRecordSize];
  if (n < 2 || !ReadRawRecord(n, rec)) return false;
  if (version_ == kNativeVersion) {
    DecodeDirectory4(rec, entry);
  } else {
    ConvertOldDirectory(rec, entry);
  }
  // A count of comment lines outside 0..2 would index past the two lines.
  if (entry.comment_count < 0) entry.comment_count = 0;
  if (entry.comment_count > 2) entry.comment_count = 2;
  return true;
}

bool QUOBCore::WriteRecord(std::int32_t n, const unsigned char* bytes) {
  if (n < 1 || unit_ == nullptr || unit_->device == nullptr) return false;
  return records_.Write(n, bytes, false);
}

bool QUOBCore::WriteHeader() {
  Bytes rec[kRecordSize];
  EncodeHeader(header_, rec);
  return WriteRecord(1, rec);
}

bool QUOBCore::WriteDirectoryImage(std::int32_t n, const QUOBEntry& e) {
  Bytes rec[kRecordSize];
  EncodeDirectory4(e, rec);
  return WriteRecord(n, rec);
}

bool QUOBCore::WriteDataImage(std::int32_t n, const QUOBCursor& image) {
  Bytes rec[kRecordSize];
  Put32(rec, image.previous);
  Put32(rec + 4, image.next);
  PutDoubles(rec + kDataValues, image.values, kValuesPerRecord);
  if (n < 1 || unit_ == nullptr || unit_->device == nullptr) return false;
  return records_.Write(n, rec, true);  // data records appended one after another go as a run
}

void QUOBCore::CheckWritten(bool ok, std::int32_t n) {
  // A held run that failed names its own first record.
  if (!ok) runtime::ReportError(kErrorNativeWrite, static_cast<int>(records_.FailedRecord() != 0 ? records_.FailedRecord() : n));
}

void QUOBCore::WriteHeaderChecked() {
  CheckWritten(WriteHeader(), 1);
  header_changed_ = 0;
}

// Rewrites one 32-bit link of record n in place (no read needed: works on write-only files).
void QUOBCore::PatchLink(std::int32_t n, int offset, std::int32_t value) {
  // The record linked to must exist: a link read from a damaged file may name any number.
  if (n < 2 || n > RecordsInFile()) runtime::ReportError(kErrorNativeDamaged);
  Bytes field[4];
  Put32(field, value);
  CheckWritten(records_.Patch(n, offset, field, 4), n);
}

// ---- Directory entries ------------------------------------------------------------------

void QUOBCore::ClearDirectoryEntry() { ClearEntryFields(entry_); }

void QUOBCore::ConvertOldDirectory(const unsigned char* r, QUOBEntry& e) {
  ClearEntryFields(e);
  e.previous = Get16(r);
  e.next = Get16(r + 2);
  e.first_data = Get16(r + 8);
  std::size_t n = 0;
  while (n < 8 && r[10 + n] != 0) ++n;
  std::memcpy(e.name, r + 10, n);
  std::memset(e.name + n, 0, 8 - n);
  runtime::ECalendar& c = e.calendar;
  c.panel_kind = runtime::kNoPanel;
  c.panel_record_length = 0;
  c.digits = 0;
  c.mapping_table = nullptr;
  c.mapping_count = 0;
  c.start_year = Get16(r + 24);
  c.start_period = Get16(r + 26);
  c.start_day = Get16(r + 28);
  const int code = Get16(r + 20);
  const int number = Get16(r + 22);
  switch (code) {
    case 1:
      c.calendar_class = runtime::kUndated;
      c.start_number = 1;
      NormaliseUndated(c);
      break;
    case 2:
      c.calendar_class = runtime::kPerYear;
      c.frequency = number;
      c.start_number = 0;
      break;
    case 3:
      if (number == 5) {
        c.calendar_class = runtime::kPerWeek;
        c.frequency = 5;
      } else {
        c.calendar_class = runtime::kDaysPer;
        // A number outside 1..7 would give no days per period.
        c.frequency = (number >= 1 && number <= 7) ? 7 / number : 1;
      }
      c.start_number = static_cast<std::int32_t>(runtime::DayNumber(c.start_year, c.start_period, c.start_day));
      break;
    case 4:
      c.panel_kind = runtime::kPanel;
      c.panel_record_length = number;
      c.calendar_class = runtime::kIrregular;
      c.digits = static_cast<std::int16_t>(number >= 1 ? static_cast<int>(std::log10(number) + 1) : 1);
      c.start_number = 1;
      c.start_year = 1;
      c.start_period = 0;
      c.start_day = 0;
      c.frequency = 1;
      break;
    default:
      break;
  }
  e.value_count = Get16(r + 36);
  e.comment_count = Get16(r + 38);
  CopyComment(e.comments[0], r + 48);
  CopyComment(e.comments[1], r + 128);
}

// A series whose values would need more records than the file holds, or whose calendar
// cannot be used, is damaged: it must not make a reader allocate for it.
void QUOBCore::CheckEntrySize() {
  const std::int64_t records = (static_cast<std::int64_t>(entry_.value_count) + kValuesPerRecord - 1) / kValuesPerRecord;
  if (entry_.value_count < 0 || records > RecordsInFile() || !UsableCalendar(entry_.calendar)) {
    runtime::ReportError(kErrorNativeDamaged);
  }
}

void QUOBCore::WriteEntry() {
  CheckWritten(WriteDirectoryImage(current_, entry_), current_);
  entry_changed_ = 0;
  if (pending_link_ < 0) return;
  // The new record is on disk: the header now takes it off the free list and names it the
  // last series; only then does the previous series link to it.
  WriteHeaderChecked();
  if (pending_link_ != 0) PatchLink(pending_link_, kDirNext, current_);
  pending_link_ = -1;
}

void QUOBCore::WriteEntryIfChanged() {
  if (current_ != 0 && entry_changed_ != 0) WriteEntry();
}

void QUOBCore::WriteDirectoryRecord() {
  if (current_ != 0) WriteEntry();
}

void QUOBCore::SelectSeries(std::int32_t n) {
  if (n == current_) return;
  WriteEntryIfChanged();
  cursor_ = nullptr;
  if (n != 0) {
    QUOBEntry read;
    if (!ReadDirectoryRecord(n, read)) runtime::ReportError(kErrorNativeDamaged);
    current_ = 0;
    entry_ = read;
    CheckEntrySize();
  }
  current_ = n;
  entry_changed_ = 0;
}

bool QUOBCore::NextSeries() {
  if (current_ == 0) walk_steps_ = 0;
  std::int32_t n = current_ == 0 ? header_.first_series : entry_.next;
  if (n == 0) return false;
  // A list longer than the file has records runs in a circle.
  if (++walk_steps_ > RecordsInFile()) runtime::ReportError(kErrorNativeDamaged);
  SelectSeries(n);
  return true;
}

void QUOBCore::AddSeries(std::int32_t n) {
  if (n != 0) {
    SelectSeries(n);
    return;
  }
  SelectSeries(0);
  if (!list_checked_) VerifyListEnd();
  const std::int32_t b = AllocateRecord();
  const std::int32_t c = header_.last_series;
  if (c == 0) header_.first_series = b;
  // A damaged count stays where it is rather than overflow.
  if (header_.series_count < INT32_MAX) header_.series_count += 1;
  header_.last_series = b;
  header_changed_ = 1;
  ClearDirectoryEntry();
  entry_.previous = c;
  current_ = b;
  entry_changed_ = 1;
  pending_link_ = c;  // linked once the new record has been written
}

// An update cut short by a failed write can leave the header naming a last series that the
// list no longer reaches (or not yet reaches). Before the first series is appended to a file
// read from disk, the header's last series is checked against its neighbour; when they
// disagree, the list is walked from its first series and the header set to what it holds.
void QUOBCore::VerifyListEnd() {
  list_checked_ = true;
  const std::int32_t c = header_.last_series;
  QUOBEntry e, p;
  bool ok = c == 0 ? header_.first_series == 0 : ReadDirectoryRecord(c, e) && e.next == 0;
  if (ok && c != 0) {
    ok = e.previous == 0 ? header_.first_series == c : ReadDirectoryRecord(e.previous, p) && p.next == c;
  }
  if (ok) return;
  std::int32_t count = 0, last = 0;
  const std::int32_t limit = RecordsInFile();
  for (std::int32_t n = header_.first_series; n != 0; n = e.next) {
    if (++count > limit || !ReadDirectoryRecord(n, e)) runtime::ReportError(kErrorNativeDamaged);
    last = n;
  }
  header_.last_series = last;
  header_.series_count = count;
  header_changed_ = 1;
}

void QUOBCore::ReleaseSeries() {
  WriteEntryIfChanged();
  current_ = 0;
  cursor_ = nullptr;
}

void QUOBCore::DeleteSeries() {
  if (current_ == 0) return;
  const std::int32_t d = current_;
  const std::int32_t p = entry_.previous;
  const std::int32_t nx = entry_.next;
  if (pending_link_ >= 0) {
    // Never written: nothing on disk refers to it.
    header_.last_series = pending_link_;
    if (pending_link_ == 0) header_.first_series = 0;
  } else {
    if (p != 0) PatchLink(p, kDirNext, nx);
    if (nx != 0) PatchLink(nx, kDirPrevious, p);
    if (p == 0 || header_.first_series == d) header_.first_series = nx;
    if (nx == 0 || header_.last_series == d) header_.last_series = p;
  }
  if (header_.series_count > 0) header_.series_count -= 1;  // never below 0, even when damaged
  pending_link_ = -1;
  if (unit_ != nullptr) WriteHeaderChecked();  // the list on disk no longer holds the series
  FreeRecordChain(entry_.first_data);
  entry_.next = header_.first_free;
  CheckWritten(WriteDirectoryImage(d, entry_), d);
  header_.first_free = d;
  WriteHeaderChecked();
  current_ = 0;
  entry_changed_ = 0;
  cursor_ = nullptr;
  if (nx != 0) SelectSeries(nx);
}

void QUOBCore::UnlinkSeriesRecord(std::int32_t n) {
  WriteEntryIfChanged();
  QUOBEntry e;
  if (!ReadDirectoryRecord(n, e)) runtime::ReportError(kErrorNativeDamaged);
  if (e.previous != 0) PatchLink(e.previous, kDirNext, e.next);
  if (e.next != 0) PatchLink(e.next, kDirPrevious, e.previous);
  PatchLink(n, kDirNext, header_.first_free);
  header_.first_free = n;
  header_changed_ = 1;
  if (current_ == e.previous || current_ == e.next) {
    // Reload the neighbour so that its entry holds the new link.
    std::int32_t keep = current_;
    current_ = 0;
    SelectSeries(keep);
  }
}

// ---- Names, comments, calendar ----------------------------------------------------------

void QUOBCore::SetSeriesName(const char* text) {
  std::memset(entry_.name, ' ', kNativeNameLength);
  for (int i = 0; text != nullptr && i < kNativeNameLength && text[i] != '\0'; ++i) {
    entry_.name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  }
  entry_changed_ = 1;
}

void QUOBCore::GetSeriesName(char* buffer) const {
  int n = 0;
  while (n < kNativeNameLength && entry_.name[n] != '\0') {
    buffer[n] = entry_.name[n];
    ++n;
  }
  while (n > 0 && buffer[n - 1] == ' ') --n;
  buffer[n] = '\0';
}

void QUOBCore::SetComment(int line, const char* text) {
  if (line < 0 || line > 1) return;
  char* slot = entry_.comments[line];
  std::memset(slot, 0, kNativeCommentLength);
  if (text != nullptr) std::memcpy(slot, text, strnlen(text, kNativeCommentLength));
  entry_changed_ = 1;
}

void QUOBCore::GetComment(int line, char* buffer) const {
  buffer[0] = '\0';
  if (line < 0 || line > 1 || line >= entry_.comment_count) return;
  std::size_t n = strnlen(entry_.comments[line], kNativeCommentLength);
  std::memcpy(buffer, entry_.comments[line], n);
  buffer[n] = '\0';
}

void QUOBCore::SetComments(int count, const char* block) {
  entry_.comment_count = static_cast<std::int16_t>(count < 0 ? 0 : count > 2 ? 2 : count);
  if (block != nullptr) {
    if (count > 0) SetComment(0, block);
    if (count > 1) SetComment(1, block + kNativeCommentSlot);
  }
  entry_changed_ = 1;
}

int QUOBCore::GetComments(char* block) const {
  if (block != nullptr) {
    for (int line = 0; line < 2; ++line) {
      char* slot = block + line * kNativeCommentSlot;
      std::size_t n = strnlen(entry_.comments[line], kNativeCommentLength);
      std::memcpy(slot, entry_.comments[line], n);
      slot[n] = '\0';
    }
  }
  return entry_.comment_count;
}

void QUOBCore::SetCalendar(const runtime::ECalendar& calendar) {
  entry_.calendar = calendar;
  entry_.calendar.mapping_table = nullptr;  // the mapping table is not stored
  entry_.calendar.mapping_count = 0;
  entry_changed_ = 1;
}

void QUOBCore::GetCalendar(runtime::ECalendar& calendar) const { calendar = entry_.calendar; }

// ---- Records and chains -----------------------------------------------------------------

std::int32_t QUOBCore::AllocateRecord() {
  std::int32_t r = header_.first_free;
  if (r != 0) {
    std::int32_t previous = 0, next = 0;
    if (!ReadDataRecord(r, previous, next)) {
      runtime::ReportError(kErrorNativeReadRecord, "Read Record", static_cast<int>(r));
    }
    header_.first_free = next;
  } else {
    if (header_.record_count < 1 || header_.record_count >= INT32_MAX - 1) runtime::ReportError(kErrorNativeDamaged);
    r = ++header_.record_count;
  }
  header_changed_ = 1;
  return r;
}

void QUOBCore::FreeRecordChain(std::int32_t first) {
  if (first == 0) return;
  if (header_.first_free != 0) {
    std::int32_t last = first;
    std::int32_t previous = 0, next = 0;
    const std::int32_t limit = RecordsInFile();
    for (std::int32_t steps = 0;; ++steps) {
      if (steps > limit || !ReadDataRecord(last, previous, next)) runtime::ReportError(kErrorNativeDamaged);
      if (next == 0) break;
      last = next;
    }
    PatchLink(last, 4, header_.first_free);
  }
  header_.first_free = first;
  header_changed_ = 1;
}

QUOBCursor& QUOBCore::Cursor() {
  if (cursor_ == nullptr) {
    cursor_ = &g_default_cursor;
    cursor_->record = 0;
    cursor_->first_record = 0;
    cursor_->count = 0;
    cursor_->index = 0;
  }
  return *cursor_;
}

QUOBCursor* QUOBCore::NewCursor() {
  void* block = runtime::MemAllocTempSize(sizeof(QUOBCursor));
  return new (block) QUOBCursor{};
}

// The image is full (or there is none yet): it goes to its record, linked to a new one.
void QUOBCore::StartDataRecord(QUOBCursor& c) {
  const std::int32_t a = AllocateRecord();
  if (c.record != 0) {
    c.next = a;
    CheckWritten(WriteDataImage(c.record, c), c.record);
    c.previous = c.record;
  } else {
    c.first_record = a;
    c.count = 0;
    c.previous = 0;
  }
  c.index = 0;
  c.record = a;
}

void QUOBCore::AppendValue(double value) {
  QUOBCursor& c = Cursor();
  if (c.record == 0 || c.index == kValuesPerRecord) StartDataRecord(c);
  c.values[c.index++] = value;
  c.count += 1;
}

void QUOBCore::AppendValues(std::int32_t count, const double* values) {
  QUOBCursor& c = Cursor();
  for (std::int32_t done = 0; done < count;) {
    if (c.record == 0 || c.index == kValuesPerRecord) StartDataRecord(c);
    const std::int32_t n = std::min(count - done, kValuesPerRecord - c.index);
    std::memcpy(c.values + c.index, values + done, sizeof(double) * static_cast<std::size_t>(n));
    c.index += n;
    c.count += n;
    done += n;
  }
}

void QUOBCore::FlushData() {
  QUOBCursor* c = cursor_;
  if (c == nullptr || c->record == 0) {
    entry_.value_count = 0;
    entry_.first_data = 0;
  } else {
    c->next = 0;
    CheckWritten(WriteDataImage(c->record, *c), c->record);
    entry_.value_count = c->count;
    entry_.first_data = c->first_record;
  }
  entry_changed_ = 1;
}

void QUOBCore::WriteSeriesData(std::int32_t count, const double* values) {
  const std::int32_t old_chain = entry_.first_data;
  cursor_ = nullptr;
  AppendValues(count, values);
  FlushData();
  if (current_ != 0 && pending_link_ < 0) {
    // The series is on disk: it points at its new values before the old ones are freed.
    WriteHeaderChecked();
    WriteEntry();
    FreeRecordChain(old_chain);
    WriteHeaderChecked();
  } else {
    FreeRecordChain(old_chain);
  }
}

void QUOBCore::NextDataRecord() {
  QUOBCursor& c = Cursor();
  if (c.record != 0 && c.index < kValuesPerRecord) return;
  const std::int32_t link = c.record != 0 ? c.next : c.first_record;
  QUOBCursor image;
  if (link == 0 || !ReadRecord(link, image)) runtime::ReportError(kErrorNativeDamaged);
  c.previous = image.previous;
  c.next = image.next;
  std::memcpy(c.values, image.values, sizeof c.values);
  c.record = link;
  c.index = 0;
}

double QUOBCore::ReadNextValue() {
  if (cursor_ == nullptr) {
    Cursor();
    cursor_->first_record = entry_.first_data;
  }
  QUOBCursor& c = *cursor_;
  if (c.record == 0 || c.index >= kValuesPerRecord) NextDataRecord();
  return c.values[c.index++];
}

// A record at a time along the chain, straight from the record into the values; the default
// cursor is left on the last record read, as reading the values one by one leaves it.
void QUOBCore::ReadSeriesData(std::int32_t count, double* values) {
  cursor_ = nullptr;
  if (count <= 0) return;
  QUOBCursor& c = Cursor();
  c.first_record = entry_.first_data;
  const bool old = version_ != kNativeVersion;
  Bytes rec[kRecordSize];
  for (std::int32_t done = 0; done < count;) {
    const std::int32_t link = c.record != 0 ? c.next : c.first_record;
    if (link < 2 || !ReadRawRecord(link, rec)) runtime::ReportError(kErrorNativeDamaged);
    c.previous = old ? Get16(rec) : Get32(rec);
    c.next = old ? Get16(rec + 2) : Get32(rec + 4);
    c.record = link;
    const std::int32_t n = std::min(count - done, kValuesPerRecord);
    GetDoubles(rec + kDataValues, values + done, n);
    c.index = n;
    done += n;
  }
  GetDoubles(rec + kDataValues, c.values, kValuesPerRecord);
}

// ---- Flushing and copying ---------------------------------------------------------------

void QUOBCore::Flush() {
  ReleaseSeries();
  if (header_changed_ != 0) WriteHeaderChecked();
  CheckWritten(records_.Flush(), 1);
}

void QUOBCore::CopySeriesTo(QUOBCore& d) {
  const QUOBEntry source = entry_;
  d.AddSeries(0);
  const std::int32_t previous = d.entry_.previous;
  d.entry_ = source;
  d.entry_.previous = previous;
  d.entry_.next = 0;
  d.entry_.first_data = 0;
  const std::int32_t records = source.value_count > 0 ? (source.value_count - 1) / kValuesPerRecord + 1 : 0;
  std::int32_t from = source.first_data;
  std::int32_t here = 0, before = 0;
  QUOBCursor image;
  for (std::int32_t i = 0; i < records; ++i) {
    if (here == 0) {
      here = d.AllocateRecord();
      d.entry_.first_data = here;
    }
    if (!ReadRecord(from, image)) runtime::ReportError(kErrorNativeDamaged);
    from = image.next;
    const std::int32_t after = i + 1 < records ? d.AllocateRecord() : 0;
    image.previous = before;
    image.next = after;
    d.CheckWritten(d.WriteDataImage(here, image), here);
    before = here;
    here = after;
  }
  d.entry_changed_ = 1;
  d.WriteDirectoryRecord();
}

void QUOBCore::CopyAllSeries(QUOBCore& destination) {
  ReleaseSeries();
  while (NextSeries()) CopySeriesTo(destination);
  destination.Flush();
}

}  // namespace quob::datafiles
