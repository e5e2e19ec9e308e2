// Entry labels, frequency names and range texts of calendar schemes; date and time texts.
#include "runtime/calendar/calendar_labels.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "runtime/text/formatter.h"

namespace quob::runtime {

namespace {

// Turns calendar schemes, their entries and their ranges into display texts, and reads integers
// out of date texts. DateLabel makes a plain number or a date, EntryLabel adds the individual or
// the record within the day, and RangeText joins two such labels, with a description if the style
// asks for one. Descriptions come from a table searched by class and frequency. The built texts go
// into buffers owned by the caller, which need room for kCalendarLabelSize characters where no
// size is passed.
constexpr const char* kClassNames[] = {"Undated", "Irregular", "PerYear", "PerWeek", "DaysPer", "YearsPer", "Mapped"};

// One row of the frequency names: class and frequency (0 matches any frequency).
struct FrequencyName {
  int calendar_class;
  int frequency;
  const char* short_name;
  const char* long_name;  // a format of the frequency where it holds "%ld"
};

// Searched in order; the undated kinds are decided before the table.
constexpr FrequencyName kFrequencyNames[] = {
    {kPerYear, 1, "A", "Annual"},       {kPerYear, 2, "S", "Semi-Annual"},
    {kPerYear, 4, "Q", "Quarterly"},    {kPerYear, 12, "M", "Monthly"},
    {kPerYear, 0, "i", "%ld/Year"},     {kPerWeek, 1, "W", "Weekly"},
    {kPerWeek, 0, "D", "Daily(%ld)"},   {kDaysPer, 1, "7", "Daily(7)"},
    {kDaysPer, 7, "W", "Weekly"},       {kDaysPer, 14, "B", "BiWeekly"},
    {kDaysPer, 0, "i", "%ld-Day"},      {kYearsPer, 0, "i", "%ld-Year"},
};
constexpr FrequencyName kUndatedName = {kUndated, 0, "U", "Undated"};
constexpr FrequencyName kIrregularName = {kMapped, 0, "i", "Irregular"};

// The first match wins, so rows with an exact frequency must stand before the 0 row of their
// class: for PerYear, 12 finds "Monthly", while 52 falls through to "%ld/Year".
const FrequencyName& FindFrequencyName(const ECalendar& cal) {
  // A Mapped scheme without a table is of an undated kind too, so it is named here and does not
  // reach the fallback.
  if (cal.IsUndatedKind()) return kUndatedName;
  for (const FrequencyName& row : kFrequencyNames) {
    if (row.calendar_class == cal.calendar_class && (row.frequency == 0 || row.frequency == cal.frequency)) return row;
  }
  return kIrregularName;
}

// Moves the text so that it starts at its first character that is not a blank.
void SkipLeadingBlanks(char* buffer) {
  std::size_t k = 0;
  while (buffer[k] == ' ') ++k;
  // The + 1 carries the terminating zero along; memmove is needed because the two ranges overlap.
  if (k > 0) std::memmove(buffer, buffer + k, std::strlen(buffer + k) + 1);
}

}  // namespace

const char* CalendarClassName(int calendar_class) {
  // kClassNames is indexed by the code itself, so its order must follow the class codes up to
  // kMapped.
  if (calendar_class < 0 || calendar_class > kMapped) return kClassNames[0];
  return kClassNames[calendar_class];
}

const char* ECalendar::DateLabel(std::int64_t n, char* buffer, bool dates) const {
  if (!dates) {
    FormatString(buffer, kCalendarLabelSize, "%10ld", static_cast<long>(n));
  } else {
    // For an intraday scheme InnerEntry turns the record into its day: with 24 records a day,
    // entry 30 becomes day 2.
    const EDate date = EntryToDate(InnerEntry(n));
    if (IsUndatedKind()) {
      FormatString(buffer, kCalendarLabelSize, "%10ld", static_cast<long>(date.number));
    } else if (UsesDayNumbers()) {
      FormatString(buffer, kCalendarLabelSize, "%4ld:%02ld:%02ld", static_cast<long>(date.year),
                   static_cast<long>(date.period), static_cast<long>(date.day));
    } else {
      FormatString(buffer, kCalendarLabelSize, "%4ld:%02ld", static_cast<long>(date.year),
                   static_cast<long>(date.period));
    }
  }
  SkipLeadingBlanks(buffer);
  return buffer;
}

// The result may point past the start of buffer, so a caller that needs the text without leading
// blanks must use the returned pointer.
const char* ECalendar::EntryLabel(std::int64_t n, char* buffer, bool dates) const {
  if (!dates || (panel_kind != kPanel && panel_kind != kIntraday)) return DateLabel(n, buffer, dates);
  char inner[kCalendarLabelSize];
  const std::int64_t r = RecordLength();
  if (panel_kind == kPanel) {
    // Entries count from 1, hence the shifts around the division: with 8 records each, entry 10 is
    // record (10 - 1) % 8 + 1 = 2 of individual (10 - 1) / 8 + 1 = 2.
    const std::int64_t k = (n - 1) % r + 1;
    if (IsUndatedKind()) {
      // The * takes the zero-padded width from digits, so record 5 becomes "005" when digits is 3.
      // DateLabel would give "5".
      FormatString(inner, sizeof inner, "%0*ld", static_cast<int>(digits), static_cast<long>(EntryToDate(k).number));
    } else {
      DateLabel(k, inner, true);
    }
    FormatString(buffer, kCalendarLabelSize, "%6ld//%s", static_cast<long>((n - 1) / r + 1), inner);
  } else {
    DateLabel(n, inner, true);  // removes the period of the day itself
    FormatString(buffer, kCalendarLabelSize, "%s//%0*ld", inner, static_cast<int>(digits),
                 static_cast<long>((n - 1) % r + 1));
  }
  // Only the pointer moves; the blanks stay in buffer.
  const char* p = buffer;
  while (*p == ' ') ++p;
  return p;
}

const char* ECalendar::Describe(char* buffer, bool short_form) const {
  const FrequencyName& row = FindFrequencyName(*this);
  if (short_form) {
    FormatString(buffer, kCalendarLabelSize, "%s", row.short_name);
    return buffer;
  }
  char name[kCalendarLabelSize];
  // The frequency fills the "%ld" of names that hold one, so "Daily(%ld)" gives "Daily(5)"; names
  // like "Quarterly" come out as they are.
  FormatString(name, sizeof name, row.long_name, static_cast<long>(frequency));
  if (panel_kind == kPanel) {
    FormatString(buffer, kCalendarLabelSize, "Panel(%ld) of %s", static_cast<long>(panel_record_length), name);
  } else if (panel_kind == kIntraday) {
    FormatString(buffer, kCalendarLabelSize, "%ld/Day of %s", static_cast<long>(panel_record_length), name);
  } else {
    FormatString(buffer, kCalendarLabelSize, "%s", name);
  }
  return buffer;
}

const char* ECalendar::RangeText(char* buffer, std::size_t size, std::int64_t first, std::int64_t last,
                                 int style) const {
  char from[kCalendarLabelSize];
  char to[kCalendarLabelSize];
  char description[kCalendarLabelSize];
  // The returned pointers are not used, so from and to keep the padding of panel labels.
  EntryLabel(first, from, true);
  EntryLabel(last, to, true);
  // The first label alone sets the gap: "2000:01" has seven characters and gets two blanks,
  // "2000:01:03" gets one.
  const int gap = std::strlen(from) <= 7 ? 2 : 1;
  if (style == 2) {
    FormatString(buffer, size, "%s Data From %s To %s", Describe(description, false), from, to);
  } else if (style == 1) {
    // "%*s" with an empty string writes exactly gap blanks.
    FormatString(buffer, size, "%s%*s%s%*s%s", Describe(description, true), gap, "", from, gap, "", to);
  } else {
    FormatString(buffer, size, "%s%*s%s", from, gap, "", to);
  }
  return buffer;
}

void CurrentDateTime(char* date, std::size_t date_size, char* time, std::size_t time_size) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900.
  FormatString(date, date_size, "%02d/%02d/%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  FormatString(time, time_size, "%02d:%02d", local.tm_hour, local.tm_min);
}

int ReadDatePictureField(const DatePictureField& field, const char* text) {
  if (field.start < 0) return 0;
  const int width = field.end - field.start + 1;
  // A start equal to the text length passes and points at the terminating zero, where the scan
  // finds no number and gives -1.
  if (width < 1 || text == nullptr || static_cast<std::size_t>(field.start) > std::strlen(text)) return -1;
  char format[16];
  // A width of 4 builds the format "%4d", which keeps the scan from taking digits of the next
  // field into the number.
  FormatString(format, sizeof format, "%%%dd", width);
  int value = 0;
  return std::sscanf(text + field.start, format, &value) == 1 ? value : -1;
}

}  // namespace quob::runtime
