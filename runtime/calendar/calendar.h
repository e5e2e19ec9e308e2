// Calendar schemes: the scheme record, the date record and the entry/date conversions.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Json {
class Value;
}

namespace quob::runtime {

//! Calendar classes.
enum CalendarClass : std::int16_t {
  kUndated = 0,
  kIrregular = 1,
  kPerYear = 2,
  kPerWeek = 3,
  kDaysPer = 4,
  kYearsPer = 5,
  kMapped = 6,
};

//! Panel kinds: entries grouped by individual or by day.
inline constexpr std::int16_t kNoPanel = 0;
inline constexpr std::int16_t kPanel = 1;
inline constexpr std::int16_t kIntraday = 2;

//! Tag of slot 0 of the saved nine-integer calendar record.
inline constexpr std::int64_t kSavedCalendarTag = 52719;
inline constexpr int kSavedCalendarSize = 9;

//! A date in the sense of a calendar.
struct EDate {
  std::int16_t year = 1;
  std::int16_t period = 1;  //!< period within the year, or month for day-based classes
  std::uint16_t day = 1;    //!< day of the month; 0 marks a (year, period) date
  std::int32_t number = 0;  //!< entry number of undated schemes (plus the start number)
};

//! First day and end day (exclusive) of a date's period.
struct DaySpan {
  double first;
  double end;
};

//! A calendar scheme; a plain value, copied wherever it is needed.
struct ECalendar {
  std::int32_t start_number = 1;  //!< day number of entry 1, or the first entry's number
  std::int16_t panel_kind = kNoPanel;
  std::int32_t panel_record_length = 0;  //!< entries per individual or periods per day
  std::int16_t calendar_class = kUndated;
  std::int32_t frequency = 1;
  std::int16_t digits = 0;  //!< width of the zero-padded panel or intraday number
  std::int16_t start_year = 2000;
  std::int16_t start_period = 1;  //!< period, or month for day-based classes
  std::int16_t start_day = 1;
  const double* mapping_table = nullptr;  //!< Mapped: day numbers of entries 1..count (temporary memory)
  std::int64_t mapping_count = 0;

  //! True for Undated, Irregular and Mapped without a table (entries are only counted).
  bool IsUndatedKind() const;
  //! True for PerWeek, DaysPer and Mapped with a table (entries stand for days).
  bool UsesDayNumbers() const;
  //! Inner entry of a full entry: the panel or intraday part removed.
  std::int64_t InnerEntry(std::int64_t n) const;
  //! Panel record length, at least 1.
  std::int64_t RecordLength() const;

  EDate EntryToDate(std::int64_t n) const;
  std::int64_t DateToEntry(const EDate& date) const;
  std::int64_t EntryOfYMD(int year, int month, int day) const;
  std::int64_t EntryOfYearPeriod(int year, int period) const;
  std::int64_t EntryOfDayNumber(std::int64_t day_number) const;
  //! PerYear: turns a date with a day into (year, period) with day 0.
  void MonthToPeriod(EDate& date) const;
  void SetStartDate(EDate date);
  void StartAtEntry(std::int64_t n);
  void CopyFromEntry(std::int64_t n, ECalendar& target) const;
  //! Span of the date's period; error 1503 for an unknown class.
  DaySpan DateSpan(const EDate& date) const;
  std::int64_t DaysInEntry(std::int64_t n) const;
  //! Days of a weekday (1 Monday ... 7 Sunday, 0 also Sunday) in the entry's period.
  std::int64_t CountWeekdays(std::int64_t n, int weekday) const;
  double PeriodsPerYear() const;
  std::int64_t MappedEntryOfDay(double day_number) const;

  // Text and stored forms.
  //! Label of the date of entry n (the entry number without the dates flag); returns buffer.
  const char* DateLabel(std::int64_t n, char* buffer, bool dates) const;
  //! Full label with the panel or intraday part; returns its first non-blank character.
  const char* EntryLabel(std::int64_t n, char* buffer, bool dates) const;
  //! Frequency name: the one-letter form or the long form.
  const char* Describe(char* buffer, bool short_form) const;
  //! Text of a range of entries in style 0, 1 or 2.
  const char* RangeText(char* buffer, std::size_t size, std::int64_t first, std::int64_t last,
                        int style) const;
  //! Reads the JSON form; errors of the JSON library pass to the caller.
  void ReadJSON(const Json::Value& object);
  //! Adds the calendar's keys to a JSON object.
  void WriteJSON(Json::Value& object) const;
  //! Takes a saved record; false (calendar unchanged) without the tag.
  bool FromSavedRecord(const std::int64_t* record);
  void ToSavedRecord(std::int64_t* record) const;
};

//! Size of a label buffer.
inline constexpr std::size_t kCalendarLabelSize = 30;

//! Entry of the target calendar that corresponds to entry n of the source (mode 0 or 1).
std::int64_t MapEntry(std::int64_t n, const ECalendar& source, const ECalendar& target, int mode);
//! 2 when a lies wholly before b, -2 when wholly after, else the share of b's period covered by a.
double CompareEntryDates(std::int64_t a, const EDate& date1, const ECalendar& cal1, std::int64_t b,
                         const EDate& date2, const ECalendar& cal2);

}  // namespace quob::runtime
