// The workfile reader. The whole file is held in memory: the directory's entries and every
// series' observation range are checked against the bytes it holds.
#include "datafiles/databanks/workfile_reader.h"

#include <algorithm>
#include <cstring>

#include "datafiles/shared_text.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {

inline constexpr int kErrorNotThisFormat = 1819;
inline constexpr char kMark[] = "New MicroTSP Workfile";
// Open checks that this many bytes are there once, so its reads at fixed offsets, and those of
// SetCalendar, need no check of their own.
inline constexpr std::size_t kHeaderEnd = 24 + 144;
inline constexpr std::size_t kEntrySize = 70;
inline constexpr std::size_t kSeriesHeader = 22;
inline constexpr std::uint16_t kSeriesObject = 44;
inline constexpr double kStoredMissing = 1e-37;

std::int32_t I32(const ByteImage& f, std::size_t at) { return static_cast<std::int32_t>(f.U32(at)); }
std::int16_t I16(const ByteImage& f, std::size_t at) { return static_cast<std::int16_t>(f.U16(at)); }

// The calendar the frequency code gives; false for an undated one.
bool SetCalendar(const ByteImage& f, runtime::ECalendar& calendar) {
  calendar = runtime::ECalendar{};
  const int code = I16(f, 122);
  const int period = I16(f, 126);
  const int year = static_cast<std::int16_t>(I32(f, 128) & 0xFFFF);
  struct PerYear {
    int code, frequency;
  };
  for (const PerYear p : {PerYear{0, 1}, PerYear{1, 4}, PerYear{2, 12}, PerYear{7, 2}}) {
    if (p.code != code) continue;
    calendar.calendar_class = runtime::kPerYear;
    calendar.frequency = p.frequency;
    calendar.start_year = static_cast<std::int16_t>(year);
    // A period out of range is pulled to the nearest valid one: with frequency 4, a stored 0
    // becomes 1 and a stored 9 becomes 4.
    calendar.start_period = static_cast<std::int16_t>(p.frequency == 1 ? 1 : std::clamp(period, 1, p.frequency));
    return true;
  }
  struct PerWeek {
    int code, frequency;
  };
  for (const PerWeek p : {PerWeek{3, 1}, PerWeek{4, 5}, PerWeek{5, 7}}) {
    if (p.code != code) continue;
    // The field at 126, a period in the table above, is the day of the month here.
    const int month = std::clamp<int>(I16(f, 132), 1, 12), day = std::clamp(period, 1, 31);
    calendar.calendar_class = runtime::kPerWeek;
    calendar.frequency = p.frequency;
    calendar.start_year = static_cast<std::int16_t>(year);
    calendar.start_period = static_cast<std::int16_t>(month);
    calendar.start_day = static_cast<std::int16_t>(day);
    calendar.start_number = static_cast<std::int32_t>(runtime::DayNumber(year, month, day));
    return true;
  }
  // A code in neither table, such as 6, leaves the calendar as reset above, and Open then gives
  // the grid no date column.
  return false;
}

}  // namespace

bool DataWF1::Open() {
  content_ = CONTENT{};
  CONTENT& c = content_;
  ByteImage& f = c.file;
  f.Load(unit_);
  // sizeof counts the terminating zero, so the file must have a zero byte right after the mark.
  if (!f.Holds(0, kHeaderEnd) || std::memcmp(f.Data(), kMark, sizeof kMark) != 0) {
    if (unit_ != nullptr) unit_->Close();
    runtime::ReportError(kErrorNotThisFormat, "EViews WF1");
    return false;
  }
  c.dated = SetCalendar(f, source_calendar);
  // No more observations than a series of the file could hold, no more entries than lie in it.
  c.observations = std::clamp<std::int64_t>(I32(f, 140), 0, static_cast<std::int64_t>(f.Size() / 8));
  // Going through the unsigned type turns a negative offset into a large one, which leaves no room
  // below and so no entries.
  c.entry = static_cast<std::size_t>(static_cast<std::uint32_t>(I32(f, 80))) + 24;
  // Only whole entries count, which lets NextSeriesObject read an entry's fields and name without
  // checking bounds.
  const std::size_t room = f.Size() > c.entry ? (f.Size() - c.entry) / kEntrySize : 0;
  c.entries_left = std::clamp<std::int64_t>(I32(f, 114), 0, static_cast<std::int64_t>(room));
  options.value_count = c.observations;
  options.grid_rows = c.observations + 1;
  // An upper bound: entries that are not series are counted here but get no column when read.
  options.grid_columns = c.entries_left + (c.dated ? 1 : 0);
  options.labels_mode = 1;
  options.orientation = kDownPage;
  options.capability_mask = 2;
  options.dates_in_data = c.dated ? 1 : 0;
  c.row = 0;
  c.column = 0;
  return true;
}

// The next entry of type series, the last entry of the directory included.
bool DataWF1::NextSeriesObject() {
  CONTENT& c = content_;
  const ByteImage& f = c.file;
  while (c.entries_left > 0) {
    const std::size_t at = c.entry;
    // The cursor moves on before the entry is examined, so each continue below goes to the next
    // entry.
    c.entry += kEntrySize;
    --c.entries_left;
    if (f.U16(at + 64) != kSeriesObject) continue;
    char name[33];
    // The stored name may fill all 32 bytes, hence the extra byte for the terminator.
    std::memcpy(name, f.Data() + at + 24, 32);
    name[32] = '\0';
    const std::size_t data = static_cast<std::uint32_t>(I32(f, at + 16));
    // This also keeps the subtraction that gives held from wrapping below zero.
    if (!f.Holds(data, kSeriesHeader)) continue;
    // Observations before the first entry are passed over; only the values the file holds.
    const std::int64_t stored_first = I32(f, data + 4);
    c.first = std::max<std::int64_t>(1, stored_first);
    const std::int64_t skipped = c.first - stored_first;
    const std::int64_t held = static_cast<std::int64_t>((f.Size() - data - kSeriesHeader) / 8);
    c.last = std::min<std::int64_t>(I32(f, data + 16), c.observations);
    // With a stored first of -1 and 10 values held, first is 1, skipped is 2, last is at most 8
    // and data starts 16 bytes further on. If nothing remains, last falls below first and the
    // series has a name but no values.
    c.last = std::min(c.last, c.first - 1 + std::max<std::int64_t>(0, held - skipped));
    c.data = data + kSeriesHeader + static_cast<std::size_t>(std::min(skipped, held)) * 8;
    SetSharedText(name);
    return true;
  }
  return false;
}

// No bounds check here: the caller must stay within first to last, which NextSeriesObject cut to
// the values held.
bool DataWF1::ReadToken() {
  CONTENT& c = content_;
  c.value = c.file.F64(c.data);
  c.data += 8;
  // The match is exact, so a stored number merely close to the marker stays a value.
  if (c.value == kStoredMissing) c.value = runtime::MissingValue();
  return true;
}

// Row and column in content_ hold the position between calls: the date column comes first if there
// is one, then each series as its name in row 0 followed by its values. Row 0 therefore means that
// the next series has still to be found.
int DataWF1::NextCell(std::int64_t& row, std::int64_t& column) {
  CONTENT& c = content_;
  token_value_.reset();
  for (;;) {
    if (c.dated && c.column == 0) {
      // The date column has no heading, so its cells begin in row 1.
      if (c.row == 0) c.row = 1;
      if (c.row > c.observations) {
        c.column = 1;
        c.row = 0;
        continue;
      }
      char label[64];
      SetSharedText(source_calendar.EntryLabel(c.row, label, true));
      row = c.row++;
      column = 0;
      return kCellYearPeriod;
    }
    if (c.row == 0) {
      if (!NextSeriesObject()) return kCellEndOfData;
      row = 0;
      column = c.column;
      c.row = c.first;
      // A series without values moves to the next column at once, otherwise the next call would
      // read a value past its range.
      if (c.row > c.last) {
        ++c.column;
        c.row = 0;
      }
      return kCellText;
    }
    ReadToken();
    row = c.row;
    column = c.column;
    if (++c.row > c.last) {
      ++c.column;
      c.row = 0;
    }
    return !runtime::IsValidValue(c.value) ? kCellMissing : kCellReal;
  }
}

}  // namespace quob::datafiles
