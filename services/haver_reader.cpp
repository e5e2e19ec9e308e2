// Haver series: the information record gives the calendar, the count and the description;
// 1e9 and NaN are missing values.
#include "services/haver_reader.h"

#include <cmath>
#include <cstring>

#include "datafiles/shared_text.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "services/dlx_library.h"

namespace quob::services {

namespace {

// Reads series from a Haver database through the DLX library. Open picks and selects the database,
// NextSeries yields either the requested names or every readable series in turn, and GetSeriesInfo
// decodes the library's binary record into a calendar and a count. BeginSeriesData then fetches
// all the values at once for ReadNextValue to hand out. Calls into the library are made under
// DLXLock, and each step selects its database again, because the lock is released between steps
// and the selection may have changed meanwhile.
inline constexpr int kErrorOpen = 1803;
inline constexpr int kWarningNotFound = 1830;
inline constexpr int kWarningUnknownFrequency = 4842;
inline constexpr int kWarningNoDescription = 4880;
inline constexpr double kHaverMissing = 1e9;

// Copies the bytes instead of casting the pointer, as the record is a plain byte array with no
// promise of alignment for an integer.
std::int32_t IntegerAt(const unsigned char* record, std::size_t offset) {
  std::int32_t value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

double HaverValue(double x) { return x == kHaverMissing || std::isnan(x) ? runtime::MissingValue() : x; }

}  // namespace

datafiles::EBaseRead* MakeHaverReader(int) { return new DataDLX(); }

std::string HaverDatabaseName() {
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), "HAVER", runtime::kFindWithFile);
  const char* name = unit != nullptr && unit->file_name[0] != '\0' ? unit->file_name : runtime::Settings().haver;
  while (*name == ' ') ++name;
  // A name of blanks alone comes out empty, which Open and OpenForBrowser treat as no name given.
  return name;
}

// Start codes hold the year less 1900 in front of the period or date. Quarterly 1002 is 1002 / 10
// + 1900 = 2000, quarter 2; monthly 10003 is 2000, month 3; daily 1000315 is 15 March 2000. Unlike
// FREDCalendarOf, this resets the calendar before looking at the code, so its old content is gone
// even on false.
bool CalendarFromDLX(int frequency, std::int32_t start, runtime::ECalendar& calendar) {
  calendar = runtime::ECalendar{};
  calendar.panel_kind = runtime::kNoPanel;
  auto per_year = [&](std::int32_t periods, int year, int period) {
    calendar.calendar_class = runtime::kPerYear;
    calendar.frequency = periods;
    calendar.SetStartDate(runtime::EDate{static_cast<std::int16_t>(year), static_cast<std::int16_t>(period), 0, 0});
    calendar.start_number = 0;
  };
  auto day_based = [&](std::int16_t calendar_class, std::int32_t days) {
    calendar.calendar_class = calendar_class;
    calendar.frequency = days;
    calendar.SetStartDate(runtime::EDate{static_cast<std::int16_t>(start / 10000 + 1900),
                                         static_cast<std::int16_t>((start / 100) % 100),
                                         static_cast<std::uint16_t>(start % 100), 0});
  };
  if (frequency == 10) {
    // Only the low 16 bits of an annual start code hold the year.
    per_year(1, (start & 0xFFFF) + 1900, 1);
  } else if (frequency == 30) {
    per_year(4, start / 10 + 1900, start % 10);
  } else if (frequency == 40) {
    per_year(12, start / 100 + 1900, start % 100);
  } else if (frequency >= 51 && frequency <= 57) {
    // All seven weekly codes share one calendar; the weekday comes from the start date itself.
    day_based(runtime::kDaysPer, 7);
  } else if (frequency == 60) {
    day_based(runtime::kPerWeek, 5);
  } else {
    return false;
  }
  return true;
}

bool DataDLX::Open() {
  CONTENT& c = content_;
  position_ = 0;
  // An empty name makes the scan in NextSeries begin at the first series.
  c.current[0] = '\0';
  c.database = HaverDatabaseName();
  if (c.database.empty()) runtime::ReportError(kErrorOpen, "Haver Database. Use OPEN HAVER <<root for database>>");
  DLX();
  std::lock_guard<std::mutex> hold(DLXLock());
  if (!SelectDLXDatabase(c.database)) runtime::ReportError(kErrorOpen, c.database.c_str());
  return true;
}

bool DataDLX::OpenForBrowser() {
  CONTENT& c = content_;
  position_ = 0;
  c.current[0] = '\0';
  c.database = HaverDatabaseName();
  if (c.database.empty()) {
    runtime::AlertBox("No Haver Database to Open\nUse OPEN HAVER <<root for database>>");
    return false;
  }
  DLX();
  std::lock_guard<std::mutex> hold(DLXLock());
  if (!SelectDLXDatabase(c.database)) {
    runtime::AlertBox(("Can't open Haver data base " + c.database).c_str());
    return false;
  }
  return true;
}

// Leaves the scan's own place alone, so a listing can go on after a single series was fetched.
// GetSeriesInfo must follow before the values are read.
void DataDLX::SelectSeries(const char* name) {
  runtime::CopyStringN(content_.requested, name, sizeof content_.requested - 1);
}

bool DataDLX::NextSeries() {
  CONTENT& c = content_;
  if (target == nullptr) return false;
  // A count of -1 asks for every series and goes to the scan below; otherwise the requested names
  // are taken one by one.
  if (target->SeriesWanted() != -1) {
    if (!target->RequestedName(position_)) return false;
    ++position_;
    runtime::CopyStringN(c.requested, datafiles::SharedText().text, sizeof c.requested - 1);
    return true;
  }
  const DLXFunctions& f = DLX();
  std::lock_guard<std::mutex> hold(DLXLock());
  for (;;) {
    if (!SelectDLXDatabase(c.database)) return false;
    char next[256] = {};
    if (f.get_next_var(0, c.current, next) != 0) return false;
    next[255] = '\0';
    // The scan's place moves on before the description is tried; otherwise the continue below
    // would meet the same unreadable series for ever.
    runtime::CopyStringN(c.current, next, sizeof c.current - 1);
    char description[256] = {};
    // The description only serves to test that the series can be read; its text is not kept.
    if (f.get_desc(0, c.current, description, 80) != 0) {
      // An unreadable series is passed over; the scan goes on after it.
      runtime::ReportWarning(kWarningNoDescription, c.current);
      continue;
    }
    runtime::CopyStringN(c.requested, c.current, sizeof c.requested - 1);
    // Leaves the name in the shared text, where the requested-name path above also finds it.
    datafiles::SetSharedText(c.current);
    return true;
  }
}

bool DataDLX::GetSeriesInfo(datafiles::SeriesInfo& info) {
  CONTENT& c = content_;
  const DLXFunctions& f = DLX();
  unsigned char record[512] = {};
  {
    std::lock_guard<std::mutex> hold(DLXLock());
    // A database that cannot be selected and a series without a record give the same warning.
    if (!SelectDLXDatabase(c.database) || f.get_info(0, c.requested, record) != 0) {
      runtime::ReportWarning(kWarningNotFound, c.requested);
      return false;
    }
  }
  runtime::CopyStringN(info.name, c.requested, 32);
  char description[81];
  // The description takes bytes 82 to 161 of the record and need not end in a zero, hence the
  // extra byte in the buffer.
  std::memcpy(description, record + 82, 80);
  description[80] = '\0';
  runtime::CopyStringN(info.comment1, description, 80);
  info.comment_lines = 1;
  const int frequency = IntegerAt(record, 24);
  const std::int32_t count = IntegerAt(record, 20);
  runtime::ECalendar calendar;
  if (!CalendarFromDLX(frequency, IntegerAt(record, 12), calendar)) {
    // No calendar of its own: never dated by the series before it.
    char code[16];
    std::snprintf(code, sizeof code, "%d", frequency);
    runtime::ReportWarning(kWarningUnknownFrequency, c.requested, code);
    return false;
  }
  source_calendar = calendar;
  options.value_count = count > 0 ? count : 0;
  return true;
}

bool DataDLX::BeginSeriesData() {
  CONTENT& c = content_;
  // The library writes straight into this array, so its size must come from a GetSeriesInfo call
  // for the same series.
  c.values.assign(static_cast<std::size_t>(options.value_count), runtime::MissingValue());
  c.cursor = 0;
  if (c.values.empty()) return true;
  const DLXFunctions& f = DLX();
  std::lock_guard<std::mutex> hold(DLXLock());
  // Still a success: the values stay missing, and the series keeps its length.
  if (!SelectDLXDatabase(c.database)) return true;
  int first = 0, second = 0;
  f.get_all_data(0, c.requested, &first, &second, c.values.data());
  return true;
}

bool DataDLX::ReadNextValue() {
  CONTENT& c = content_;
  // The 1e9 code is translated only here, as each value is handed out; entries still missing from
  // the first fill pass through unchanged.
  current_value = c.cursor < c.values.size() ? HaverValue(c.values[c.cursor++]) : runtime::MissingValue();
  return true;
}

void DataDLX::Close() {
  std::lock_guard<std::mutex> hold(DLXLock());
  CloseDLXDatabase(content_.database);
}

}  // namespace quob::services
