// FAME objects from series: a precision series per series, its frequency from the calendar,
// the comment lines as description and documentation.
#include "services/fame_writer.h"

#include <bit>
#include <cstring>

#include "runtime/calendar/day_number.h"
#include "runtime/missing_value.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"
#include "services/fame_library.h"

namespace quob::services {

namespace {

// Stores each series as a FAME object through the client library. BeginFile opens the database,
// BeginSeries clears the buffer and works out the FAME frequency and start, WriteValue only
// collects values in memory, and EndSeries creates the object and writes them in one call before
// EndFile closes the database. The steps share content_, whose open flag makes EndSeries and
// EndFile do nothing when the library could not be loaded.
constexpr int kIrregularFrequency = 232;
constexpr int kModeCreate = 3;
constexpr int kModeUpdate = 4;
constexpr int kStatusNoFile = 23;

// Weekday of a day number, Sunday 0 to Saturday 6 (FAME's weekly codes count from Sunday).
int SundayWeekday(std::int64_t day_number) { return (runtime::WeekdayOfDay(day_number) + 1) % 7; }

// The year is -1 and the period carries the case number: a series written from entry 5 starts at
// case 5.
FAMEStart Undated(std::int64_t first) {
  FAMEStart start;
  start.frequency = kIrregularFrequency;
  start.first_year = -1;
  start.first_period = static_cast<int>(first);
  return start;
}

// The FAME date of a calendar date turned into FAME's year and period; a biweekly code that
// the library refuses is tried with the other week of the pair.
FAMEStart DayBasedStart(int frequency, const runtime::EDate& date, bool biweekly) {
  // The date goes through the library twice: cfmddat makes a FAME date of year, month and day, and
  // cfmdatp gives that date's year and period under the same frequency.
  const FAMEFunctions& f = FAME();
  int status = 0;
  int fame_date = 0;
  f.cfmddat(&status, frequency, &fame_date, runtime::FullYear(date.year), date.period, date.day);
  if (status != 0 && biweekly) {
    // Moves to the code seven higher, which is the same weekday in the other week: 67 becomes 74.
    // The start returned carries the code that was accepted, so the object is later created with
    // it.
    frequency += 7;
    f.cfmddat(&status, frequency, &fame_date, runtime::FullYear(date.year), date.period, date.day);
  }
  CheckFAMEStatus("cfmddat", status);
  FAMEStart start;
  start.frequency = frequency;
  f.cfmdatp(&status, frequency, fame_date, &start.first_year, &start.first_period);
  CheckFAMEStatus("cfmdatp", status);
  return start;
}

// Each code lies in the range that the reader maps back to the same number of periods: 4 gives
// 162, and the reader's 160 to 162 give 4. Zero tells the caller that a composite frequency is
// needed.
int PerYearFrequency(std::int32_t periods) {
  switch (periods) {
    case 36: return 32;
    case 24: return 128;
    case 12: return 129;
    case 6: return 145;
    case 4: return 162;
    case 2: return 209;
    case 1: return 203;
    default: return 0;
  }
}

// Builds a frequency from a base code and a number of units, for spacings without a code of their
// own.
int CompositeFrequency(int base, int units) {
  int status = 0;
  int frequency = 0;
  FAME().cfmpfrq(&status, &frequency, base, units, 0, 0);
  CheckFAMEStatus("cfmpfrq", status);
  return frequency;
}

}  // namespace

datafiles::EBaseCopy* MakeFAMEWriter() { return new CopyFAME(); }

// Picks the FAME frequency by calendar class and turns the entry first into that frequency's year
// and period. What has no FAME counterpart falls back to a case series numbered from first.
FAMEStart FAMEFrequencyFromCalendar(const runtime::ECalendar& calendar, std::int64_t first) {
  if (calendar.panel_kind == runtime::kIntraday) {
    const std::int64_t n = calendar.panel_record_length;
    int base = 0;
    std::int64_t units = 0;
    // The coarsest unit that divides the day evenly wins. With 8 periods a day, 24 % 8 is 0, which
    // gives base 228 with 3 units; 48 a day fails there but gives base 227 with 30 units. 7 a day
    // divides none of the three and becomes undated.
    if (n > 0 && 24 % n == 0) base = 228, units = 24 / n;
    else if (n > 0 && 1440 % n == 0) base = 227, units = 1440 / n;
    else if (n > 0 && 86400 % n == 0) base = 226, units = 86400 / n;
    if (base == 0) return Undated(first);
    FAMEStart start;
    start.frequency = CompositeFrequency(base, static_cast<int>(units));
    start.first_year = calendar.start_year;
    start.first_period = static_cast<int>(first);
    return start;
  }
  std::int64_t k = first - 1;
  // In a panel the dates start again for each individual, so the entry is reduced to its place
  // within one: with records of 12, entry 40 gives 39 % 12 = 3, which is dated as entry 4. The
  // length test also keeps the division from a zero.
  if (calendar.panel_kind == runtime::kPanel && calendar.panel_record_length > 0) k %= calendar.panel_record_length;
  const runtime::EDate date = calendar.EntryToDate(k + 1);
  switch (calendar.calendar_class) {
    case runtime::kPerYear: {
      FAMEStart start;
      start.frequency = PerYearFrequency(calendar.frequency);
      // Numbers of periods without a plain code, such as 8 a year, become a composite on base 225.
      if (start.frequency == 0) start.frequency = CompositeFrequency(225, calendar.frequency);
      start.first_year = runtime::FullYear(date.year);
      start.first_period = date.period;
      return start;
    }
    case runtime::kPerWeek: {
      // Weekly stays weekly: five days are business days, seven every day, one a week
      // FAME's weekly code of that weekday.
      const std::int64_t day = runtime::DayNumber(date.year, date.period, date.day);
      if (calendar.frequency == 5) return DayBasedStart(9, date, false);
      if (calendar.frequency == 7) return DayBasedStart(8, date, false);
      // The weekday of the start date chooses the code: a Sunday gives 16, a Saturday 22.
      if (calendar.frequency == 1) return DayBasedStart(16 + SundayWeekday(day), date, false);
      return Undated(first);
    }
    case runtime::kDaysPer: {
      const std::int64_t day = runtime::DayNumber(date.year, date.period, date.day);
      if (calendar.frequency == 1) return DayBasedStart(8, date, false);
      if (calendar.frequency == 7) return DayBasedStart(16 + SundayWeekday(day), date, false);
      // Starts in the lower seven codes, 64 to 70; the flag allows the second try, which reaches
      // 71 to 77.
      if (calendar.frequency == 14) return DayBasedStart(64 + SundayWeekday(day), date, true);
      return Undated(first);
    }
    default:
      // Undated, irregular, years-per and mapped series are case series: never dated by the
      // series written before them.
      return Undated(first);
  }
}

void CopyFAME::BeginFile(datafiles::ECopySource&) {
  CONTENT& c = content_;
  // Cleared first and set again only after the open has passed its check, so the later steps never
  // use a key from a failed open.
  c.open = false;
  if (!LoadFAMELibrary()) return;
  const FAMEFunctions& f = FAME();
  const char* name = unit != nullptr ? unit->file_name : "";
  int status = 0;
  if (unit != nullptr && (unit->mode & runtime::kModeAppend) != 0) {
    f.cfmopdb(&status, &c.database_key, name, kModeUpdate);
    // Only a database that does not exist yet is created: a file that is not a FAME
    // database is kept as it is and the open fails.
    if (status == kStatusNoFile) f.cfmopdb(&status, &c.database_key, name, kModeCreate);
  } else {
    f.cfmopdb(&status, &c.database_key, name, kModeCreate);
  }
  CheckFAMEStatus("cfmopdb", status);
  c.open = true;
}

void CopyFAME::BeginSeries(const datafiles::CopyInfo& info, const datafiles::SeriesInfo& comments) {
  CONTENT& c = content_;
  // The whole array is zeroed and at most 64 characters are copied, so the name stays terminated
  // even when it is cut.
  std::memset(c.name, 0, sizeof c.name);
  std::strncpy(c.name, info.name, sizeof c.name - 1);
  c.values.clear();
  // An empty range still leads to an object, just without values. Its start is then worked out
  // from entry 1, since first may be a marker and not an entry number.
  c.no_data = info.first == runtime::kIntEmptyRange || info.last == runtime::kIntEmptyRange || info.last < info.first;
  if (!c.no_data) c.values.reserve(static_cast<std::size_t>(info.last - info.first + 1));
  c.description = comments.comment_lines >= 1 ? comments.comment1 : "";
  c.documentation = comments.comment_lines >= 2 ? comments.comment2 : "";
  c.start = FAMEFrequencyFromCalendar(info.calendar, c.no_data ? 1 : info.first);
}

void CopyFAME::WriteValue(const datafiles::CopyInfo& info) {
  const double x = info.value;
  // The system's missing value means nothing to FAME, so the FAME bit pattern is stored in its
  // place.
  content_.values.push_back(runtime::IsValidValue(x) ? x : std::bit_cast<double>(kFAMEMissingBits));
}

void CopyFAME::EndSeries(const datafiles::CopyInfo&) {
  CONTENT& c = content_;
  if (!c.open) return;
  const FAMEFunctions& f = FAME();
  int status = 0;
  int object_class = 0, type = 0, frequency = 0, fy = 0, fp = 0, ly = 0, lp = 0;
  // Serves as a test for existence: status 0 means that an object of this name is there and must
  // be deleted before a new one is created. Another status is not checked, since a new name is the
  // normal case.
  f.cfmosiz(&status, c.database_key, c.name, &object_class, &type, &frequency, &fy, &fp, &ly, &lp);
  if (status == 0) {
    f.cfmdlob(&status, c.database_key, c.name);
    CheckFAMEStatus("cfmdlob", status);
  }
  // Class 1 and type 5 are the series class and the 8-byte type that the reader accepts, matching
  // the doubles in the buffer.
  f.cfmnwob(&status, c.database_key, c.name, 1, c.start.frequency, 5, 1, 4);
  CheckFAMEStatus("cfmnwob", status);
  if (!c.no_data) {
    int first_year = c.start.first_year, first_period = c.start.first_period;
    int last_year = -1, last_period = -1;
    // The length comes from the collected values, so the range written cannot run past the buffer.
    // With the end left at -1 the library works it out: 12 monthly values from 1990 period 1 end
    // at 1990 period 12.
    int count = static_cast<int>(c.values.size());
    f.cfmsrng(&status, c.start.frequency, &first_year, &first_period, &last_year, &last_period, c.range, &count);
    CheckFAMEStatus("cfmsrng", status);
    f.cfmwrng_f(&status, c.database_key, c.name, c.range, c.values.data(), 0, nullptr);
    CheckFAMEStatus("cfmwrng", status);
    c.values.clear();
  }
  if (!c.description.empty()) {
    f.cfmsdes(&status, c.database_key, c.name, c.description.c_str());
    CheckFAMEStatus("cfmsdes", status);
  }
  if (!c.documentation.empty()) {
    f.cfmsdoc(&status, c.database_key, c.name, c.documentation.c_str());
    CheckFAMEStatus("cfmsdoc", status);
  }
}

void CopyFAME::EndFile() {
  CONTENT& c = content_;
  if (!c.open) return;
  // Cleared before the close, so a failing status does not leave a key marked open that was
  // already handed back.
  c.open = false;
  int status = 0;
  FAME().cfmcldb(&status, c.database_key);
  CheckFAMEStatus("cfmcldb", status);
}

}  // namespace quob::services
