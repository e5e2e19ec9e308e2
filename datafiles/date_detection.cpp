// Date detection over a table's date column: the dates of cells, their statistics and the
// calendar they show.
#include <cstring>

#include "datafiles/shared_text.h"
#include "datafiles/table_reader.h"
#include "runtime/calendar/day_number.h"
#include "runtime/text/formatter.h"
#include "runtime/text/string_utils.h"

namespace quob::datafiles {
namespace {

// Dates beyond these bounds are no dates: they would not fit the calendar's fields.
inline constexpr std::int64_t kLargestYear = 9999;
// The bound is far wider than the months of a year because a period can be any subdivision number.
// Plausible does not compare it with a frequency.
inline constexpr std::int64_t kLargestPeriod = 999;
inline constexpr std::int64_t kLargestDay = 31;

// The year has only an upper bound here, so a zero or negative year passes. ParseDate's picture
// branch and RecordDate turn those away themselves. The day is not compared with the length of its
// month.
bool Plausible(const TableDate& d) {
  return d.year <= kLargestYear && d.period >= 0 && d.period <= kLargestPeriod && d.day >= 0 &&
         d.day <= kLargestDay;
}

// "%ld%c%ld%c%ld" over a date text: up to three numbers.
int ScanDateNumbers(const char* text, std::int64_t numbers[3]) {
  int count = 0;
  const char* p = text;
  // "1990-01-02" yields 1990, then the "-" is stepped over as the separator, then 1 and 2. With
  // two dashes in a row the second is read as a minus sign, and the negative period or day then
  // fails in Plausible.
  while (count < 3) {
    char* end = nullptr;
    const long long v = std::strtoll(p, &end, 10);
    if (end == p) break;
    numbers[count++] = v;
    // Ends at the last digit or after a single trailing character, so "1990/" gives one number.
    // The first test must come first, as end[1] lies past the terminator when *end is NUL.
    if (*end == '\0' || end[1] == '\0') break;
    p = end + 1;
  }
  return count;
}

// Maps the numbers from text order to date parts. For a picture such as mm/dd/yyyy the text
// "03/15/1990" gives numbers {3, 15, 1990}, and the year's index 2 picks 1990. A part absent from
// the picture gives 0, which later code reads as not present.
std::int64_t Pick(const std::int64_t numbers[3], const DatePartStats& part, const DateFormLetters& letters) {
  if (letters.first < 0 || part.index < 0 || part.index > 2) return 0;
  return numbers[part.index];
}

// A missing period or day counts as 1, so dates without days can still be ordered. The period goes
// in the month's place even when it is a quarter, so the distances mean something only for dates
// that have a day.
std::int64_t DayNumberOf(const TableDate& d) {
  const int year = runtime::FullYear(static_cast<int>(d.year));
  return runtime::DayNumber(year, d.period == 0 ? 1 : static_cast<int>(d.period),
                            d.day == 0 ? 1 : static_cast<int>(d.day));
}

// Frequency of a periods-per-year calendar from its largest period.
std::int32_t FrequencyOfLargestPeriod(std::int64_t p) { return p > 4 ? 12 : p >= 3 ? 4 : p == 2 ? 2 : 1; }

// Class and frequency of a calendar from the mean distance x of its dates in days.
void ClassOfSpacing(std::int64_t x, std::int64_t longest_run, runtime::ECalendar& c) {
  struct Spacing {
    std::int64_t up_to;
    std::int16_t calendar_class;
    std::int32_t frequency;
  };
  // The bounds must stay in ascending order because the first that fits wins. A mean of 30 days
  // stops at 40 and gives 12 per year, 91 stops at 120 and gives 4, and 365 passes them all and
  // keeps the annual default.
  static constexpr Spacing kSpacings[] = {
      {10, runtime::kDaysPer, 7}, {20, runtime::kDaysPer, 14}, {40, runtime::kPerYear, 12},
      {120, runtime::kPerYear, 4}, {200, runtime::kPerYear, 2},
  };
  // A mean below 7 means daily data, and the longest run of adjacent days tells the two kinds
  // apart. Data without weekends cannot run beyond five days, so six or more in a row means every
  // day is used.
  if (x < 7) {
    c.calendar_class = longest_run > 5 ? runtime::kDaysPer : runtime::kPerWeek;
    c.frequency = longest_run > 5 ? 1 : 5;
    return;
  }
  c.calendar_class = runtime::kPerYear;
  c.frequency = 1;
  for (const Spacing& s : kSpacings) {
    if (x <= s.up_to) {
      c.calendar_class = s.calendar_class;
      c.frequency = s.frequency;
      return;
    }
  }
}

runtime::EDate ToEDate(const TableDate& d) {
  runtime::EDate e;
  e.year = static_cast<std::int16_t>(runtime::FullYear(static_cast<int>(d.year)));
  e.period = static_cast<std::int16_t>(d.period == 0 ? 1 : d.period);
  e.day = static_cast<std::uint16_t>(d.day);
  return e;
}

}  // namespace

// Works in two ways: date cells with no picture or a separated one are split into numbers, while
// other cells are read by the picture's column positions. The text comes from SharedText(), so the
// cell must be the one read last. A false result can still leave numbers in date.
bool ETableRead::ParseDate(int kind, double value, TableDate& date) {
  EDateForm& form = options.date_form;
  if (form.kind == kDateFormNotParsed) ParseDateForm(form);
  const int m = form.kind;
  date = TableDate{};
  if (IsDateKind(kind) && (m == kDateFormNone || m == kDateFormSeparated)) {
    char text[kSharedTextSize];
    runtime::CopyString255(text, SharedText().text);
    runtime::TrimQuotesAndBlanks(text);
    const char* p = text;
    // One leading character that is not a digit is dropped, a sign included.
    if (*p != '\0' && (*p < '0' || *p > '9')) ++p;
    std::int64_t n[3] = {0, 0, 0};
    ScanDateNumbers(p, n);
    if (m == kDateFormNone) {
      date = TableDate{n[0], n[1], n[2]};
    } else {
      date.year = Pick(n, form.year, form.year_letters);
      date.period = Pick(n, form.period, form.period_letters);
      date.day = Pick(n, form.day, form.day_letters);
    }
    if (CellKind(kind) == kCellYear) date.period = 1;
    // Without a picture only a full-date cell keeps its third number. In any other date cell
    // "1990/3/15" becomes year 1990, period 3, day 0.
    if (CellKind(kind) != kCellFullDate && m == kDateFormNone) date.day = 0;
    return Plausible(date);
  }
  if (m < kDateFormSeparated || m > kDateFormDecimal) return false;
  char text[kSharedTextSize];
  const int k = CellKind(kind);
  if (k == kCellText || (kind & kCellTextForm) != 0) {
    runtime::CopyString255(text, SharedText().text);
    runtime::TrimQuotesAndBlanks(text);
  } else if ((k == kCellInteger || k == kCellReal) && m != kDateFormSeparated) {
    // The number is printed to the picture's layout so that the column positions below fit it. A
    // separated picture has no number format, so numbers are refused for it.
    runtime::FormatString(text, sizeof text, form.number_format, value);
  } else {
    return false;
  }
  const int y = runtime::ReadDatePictureField(PictureField(form.year_letters), text);
  const int p = runtime::ReadDatePictureField(PictureField(form.period_letters), text);
  const int d = runtime::ReadDatePictureField(PictureField(form.day_letters), text);
  date = TableDate{y, p, d};
  return y > 0 && p != -1 && d != -1 && Plausible(date);
}

void ETableRead::ResetStatistics() { stats_ = DateStatistics{}; }

// Nothing is counted before the first date, so headings above the dates leave no trace. Later
// cells count as entries and break both runs, but last_day stays, so the next date is still
// compared with the one before the gap.
void ETableRead::RecordNoDate() {
  if (stats_.no_date) return;
  ++stats_.entries;
  ++stats_.cells_without_date;
  stats_.run = 0;
  stats_.rising = 0;
}

void ETableRead::RecordDate(const TableDate& d) {
  if (d.year <= 0) {
    RecordNoDate();
    return;
  }
  DateStatistics& s = stats_;
  const std::int64_t dn = DayNumberOf(d);
  ++s.entries;
  if (s.no_date) {
    s.no_date = false;
    s.earliest = s.largest_date = d;
    s.smallest_day = s.largest_day = s.last_day = dn;
    s.run = s.rising = 1;
  } else {
    if (dn < s.smallest_day) {
      s.earliest = d;
      s.smallest_day = dn;
    }
    // A repeated date is not a decrease and lengthens the rising run.
    if (dn < s.last_day) {
      ++s.decreases;
      s.rising = 1;
    } else {
      ++s.rising;
    }
    // A step of one day either way continues the run, so a file with its newest date first builds
    // runs too.
    const bool next_day = d.day != 0 && (dn == s.last_day + 1 || dn == s.last_day - 1);
    s.run = next_day ? s.run + 1 : 1;
    s.last_day = dn;
    if (dn > s.largest_day) {
      s.largest_day = dn;
      s.largest_date = d;
    }
  }
  s.longest_run = std::max(s.longest_run, s.run);
  s.longest_rising = std::max(s.longest_rising, s.rising);
  s.largest_period = std::max(s.largest_period, d.period);
  s.largest_day_of_month = std::max(s.largest_day_of_month, d.day);
  // Undated cells after the last date raise entries but not this count, so they do not enter the
  // calendar.
  s.entries_at_last_date = s.entries;
}

bool ETableRead::InferCalendar(runtime::ECalendar& c) {
  c = runtime::ECalendar{};
  c.start_year = 1;
  DateStatistics& s = stats_;
  if (s.no_date) return false;
  // Reversed means every step after the first went down: four falling dates make 3 decreases,
  // which equals 4 - 1. An undated cell in between raises the count and defeats the test.
  const bool reversed = s.decreases > 0 && s.decreases == s.entries_at_last_date - 1;
  // With some decreases but not all, the dates restart as in a panel, and the longest rising run
  // stands for one individual's length.
  const std::int64_t n = reversed || s.decreases == 0 ? s.entries_at_last_date : s.longest_rising;
  const runtime::EDate start = ToEDate(s.earliest);
  std::int64_t last_entry;
  if (s.largest_day_of_month > 0) {
    // Five month starts from January 1 to May 1, 1990 span 120 days, and 120 / (5 - 1) = 30 gives
    // a monthly calendar. A single date takes a distance of 1, which also avoids dividing by zero.
    const std::int64_t x = n > 1 ? (s.largest_day - s.smallest_day) / (n - 1) : 1;
    ClassOfSpacing(x, s.longest_run, c);
    c.SetStartDate(start);
    if (c.calendar_class == runtime::kPerYear) c.start_number = 0;
    last_entry = c.EntryOfDayNumber(s.largest_day);
  } else {
    c.calendar_class = runtime::kPerYear;
    c.start_year = start.year;
    c.start_day = 1;
    c.start_number = 0;
    const std::int64_t p = s.largest_period;
    if (p > 0) {
      c.start_period = start.period;
      const runtime::ECalendar& t = options.target_calendar;
      // When n entries from the start period would go past the largest period seen, the periods
      // have wrapped and that largest one is the frequency. Six entries from period 2 with largest
      // 4 give 4 < 7, so 4. Three entries from period 1 with largest 3 prove nothing, so the
      // target calendar or a guess decides.
      if (p < n + start.period - 1) c.frequency = static_cast<std::int32_t>(p);
      else if (t.calendar_class == runtime::kPerYear && t.frequency >= p) c.frequency = t.frequency;
      else c.frequency = FrequencyOfLargestPeriod(p);
    } else {
      c.frequency = 1;
      c.start_period = 1;
    }
    last_entry = c.DateToEntry(ToEDate(s.largest_date));
  }
  // Position 12 for the latest date with 10 entries counted gives 2 gaps.
  s.gaps = last_entry - n;
  if (s.decreases > 0 && !reversed && last_entry > 0) {
    c.panel_kind = runtime::kPanel;
    c.panel_record_length = static_cast<std::int32_t>(last_entry);
    std::int16_t digits = 1;
    // Counts decimal digits: 120 goes to 12 and then 1, giving 3.
    for (std::int64_t v = last_entry; v >= 10; v /= 10) ++digits;
    c.digits = digits;
  }
  // Only ever switches the option on; a setting already made survives dates in normal order.
  options.reverse = reversed ? 1 : options.reverse;
  return true;
}

void ETableRead::DetectDates() {
  options.dates_in_data = 0;
  ResetStatistics();
  const bool across = options.orientation == kAcrossPage;
  const std::int64_t first = across ? options.first_column : options.first_row;
  const std::int64_t last = across ? LastColumn() : LastRow();
  // Unless the date form reads numbers, a number is no date: it needs neither its text nor
  // the parse (the cell is read the long way once more at the end, as the loop leaves it).
  EDateForm& form = options.date_form;
  if (first <= last && form.kind == kDateFormNotParsed) ParseDateForm(form);
  const bool numbers_read = form.kind >= kDateFormSeparated && form.kind <= kDateFormDecimal;
  std::int64_t count = 0;
  bool skipped_last = false;
  for (std::int64_t i = first; i <= last; ++i, ++count) {
    const std::int64_t row = across ? options.first_row : i, column = across ? i : options.first_column;
    skipped_last = !numbers_read && grid_ && grid_->IsPlainNumber(row, column);
    if (skipped_last) {
      RecordNoDate();
      continue;
    }
    const int kind = CellAt(row, column);
    TableDate date;
    if (CellDate(kind, current_value, date)) RecordDate(date);
    else RecordNoDate();
  }
  if (skipped_last) CellAt(across ? options.first_row : last, across ? last : options.first_column);
  options.value_count = count;
  const bool dated = InferCalendar(source_calendar);
  options.gaps = stats_.gaps;
  options.dates_in_data = dated ? 1 : 0;
  if (dated) PrintVerbose("Spreadsheet file contains dates.\n");
}

}  // namespace quob::datafiles
