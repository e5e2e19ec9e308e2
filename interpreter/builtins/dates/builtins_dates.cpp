// Date built-ins and date operators: entries of the working calendar and their
// dates, the calendar record, and civil-calendar functions (weekdays, Easter,
// floating holidays, day numbers).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/builtins/expression_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "language/working_calendar.h"
#include "runtime/missing_value.h"
#include "runtime/calendar/calendar.h"
#include "runtime/calendar/calendar_labels.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {

// Answers date questions for the expression evaluator by mapping entry numbers of the working
// calendar to civil dates and back, and by plain arithmetic on day numbers. InstallDateBodies ties
// a list of keys to the single body DateBody, which switches on the key, reads its operands from
// the evaluation stack and leaves the result in a slot there. Keys that start from an entry split
// it with Decompose before asking the calendar for a date, while the civil functions rest on
// runtime::DayNumber and need no calendar. The calendar is shared state read at each call, so a
// result follows whichever calendar is current.
constexpr int kErrOutsideInteger = 4102;  // a REAL value that no INTEGER holds

// Day number 1 gives (1 + 6) % 7 + 1 = 1, a Monday. Adding 6 instead of subtracting 1 keeps the
// remainder from going negative at day 0, which gives 7.
int DayOfWeek(int year, int month, int day) {
  return static_cast<int>((runtime::DayNumber(year, month, day) + 6) % 7) + 1;
}

// The first branch applies when the weekday still occurs in the week that opens the month. If the
// 1st is a Wednesday (3), the second Friday (5) is 7 + 5 - 3 + 1 = 10, while the first Monday (1)
// takes the other branch: 7 + 1 - 3 + 1 = 6.
int NthWeekdayOfMonth(int year, int month, int weekday, int n) {
  const int w1 = DayOfWeek(year, month, 1);
  return weekday >= w1 ? 7 * (n - 1) + weekday - w1 + 1 : 7 * n + weekday - w1 + 1;
}

int MonthLength(int year, int month) {
  // December asks for month 13, so this relies on DayNumber carrying the month into the next year.
  return static_cast<int>(runtime::DayNumber(year, month + 1, 1) - runtime::DayNumber(year, month, 1));
}

int EasterOffset(int year) {
  // Anonymous Gregorian computus (valid for every Gregorian year).
  const int y = runtime::FullYear(year);
  // For 2024, a = 10, h = 4, l = 5 and m = 0, so the sum is 123: month 3, day 31, and the offset
  // returned is 9. The century terms b to g need the full year, hence FullYear first.
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = (h + l - 7 * m + 114) % 31 + 1;
  return static_cast<int>(runtime::DayNumber(y, month, day) - runtime::DayNumber(y, 3, 22));
}

namespace {

// Columns [first, last] of a picture letter (case ignored); false when absent.
bool PictureField(const char* picture, char letter, int* first, int* last) {
  *first = -1;
  for (int i = 0; picture[i] != '\0'; ++i) {
    const char c = picture[i] >= 'a' && picture[i] <= 'z' ? static_cast<char>(picture[i] - 32) : picture[i];
    if (c != letter) continue;
    // The first match fixes the start and each later one moves the end, so a letter split into two
    // runs yields one span covering everything between them.
    if (*first < 0) *first = i;
    *last = i;
  }
  return *first >= 0;
}

// The integer in columns [first, last] of the text (trailing blanks dropped).
int FieldValue(const char* text, int first, int last) {
  const int length = static_cast<int>(std::strlen(text));
  char field[64] = {};
  int n = 0;
  // Stopping at 63 characters leaves the zero-filled last byte as terminator. Columns beyond the
  // text add nothing, and an empty field converts to 0.
  for (int i = first; i <= last && i < length && n < 63; ++i) field[n++] = text[i];
  while (n > 0 && field[n - 1] == ' ') field[--n] = '\0';
  return static_cast<int>(std::strtol(field, nullptr, 10));
}

}  // namespace

// A year, month or day argument truncated; error 4102 beyond what the date arithmetic takes.
int WholeArgument(double v) {
  // Written as a negated range test so that NaN, which fails every comparison, is reported too. A
  // value such as 2024.9 passes and is truncated to 2024.
  if (!(v > -2147483648.0 && v < 2147483648.0)) runtime::ReportError(kErrOutsideInteger, v);
  return static_cast<int>(v);
}

std::int64_t JulianFromCoded(double coded, const char* picture) {
  // A missing coded date is day 0, as a missing year, month or day is for %YMDJULIAN; one
  // with more digits than any date has is out of range.
  if (picture == nullptr || !runtime::IsValidValue(coded)) return 0;
  if (!(std::fabs(coded) < 1e15)) runtime::ReportError(kErrOutsideInteger, coded);
  int fields[3][2];
  const char letters[3] = {'Y', 'M', 'D'};
  for (int k = 0; k < 3; ++k)
    if (!PictureField(picture, letters[k], &fields[k][0], &fields[k][1])) return 0;
  char text[400];
  // %f writes the digits without an exponent, so picture columns line up with them from the left.
  // 20240315 read by YYYYMMDD takes columns 0-3, 4-5 and 6-7, giving 2024, 3 and 15.
  std::snprintf(text, sizeof text, "%f.0", coded);
  int parts[3];
  for (int k = 0; k < 3; ++k) parts[k] = FieldValue(text, fields[k][0], fields[k][1]);
  return runtime::DayNumber(parts[0], parts[1], parts[2]);
}

namespace {

using bodies::Operands;
using bodies::SetInteger;

const runtime::ECalendar& Calendar() { return language::WorkingCalendar(); }

bool HasPanelForm(const runtime::ECalendar& cal) {
  return cal.panel_kind == runtime::kPanel || cal.panel_kind == runtime::kIntraday;
}

// Panel decomposition of entry t: the individual (or intraday period) and the date entry.
struct PanelParts {
  std::int64_t individual;
  std::int64_t entry;
};
// With a record length of 10, entry 25 has w = 24: a panel gives individual 3, date entry 5, and
// an intraday calendar gives period 5, date entry 3. Both parts count from 1. Other calendars have
// one individual and use t unchanged, without dividing by the record length.
PanelParts Decompose(std::int64_t t) {
  const runtime::ECalendar& cal = Calendar();
  const std::int64_t w = t - 1, l = cal.RecordLength();
  if (cal.panel_kind == runtime::kPanel) return {w / l + 1, w % l + 1};
  if (cal.panel_kind == runtime::kIntraday) return {w % l + 1, w / l + 1};
  return {1, t};
}

// The date of t's date entry, each part at least 1.
runtime::EDate DateOfEntry(std::int64_t t) {
  runtime::EDate date = Calendar().EntryToDate(Decompose(t).entry);
  // A zero day or period is raised to 1 so that the weekday calculation for key 71 receives a
  // usable month and day.
  if (date.day == 0) date.day = 1;
  if (date.period == 0) date.period = 1;
  return date;
}

int Int(const EvalSlot& s) { return static_cast<int>(s.integer); }

// Panel and intraday calendars share one formula here: the position within the record, which is
// the date entry for a panel and the intraday period otherwise.
std::int64_t PeriodOf(std::int64_t t) {
  const runtime::ECalendar& cal = Calendar();
  if (HasPanelForm(cal)) return (t - 1) % cal.RecordLength() + 1;
  if (cal.IsUndatedKind()) return t;
  return DateOfEntry(t).period;
}

// The label is a fixed-width field padded with blanks and has no terminator; longer text is cut at
// the field size.
void SetLabel(EvalSlot* s, const char* text) {
  s->type = language::kTypeLabel;
  std::memset(s->label, ' ', sizeof s->label);
  const std::size_t n = std::strlen(text);
  std::memcpy(s->label, text, n < sizeof s->label ? n : sizeof s->label);
}

void PushCalendarRecord(EvalSlot* s) {
  language::MATRIX* m = language::MATRIX::Create(0);
  m->SetType(language::kShapeVector, language::kTypeInteger);
  auto* record = static_cast<std::int64_t*>(language::MATRIX::Dimension(m, runtime::kSavedCalendarSize, 1));
  Calendar().ToSavedRecord(record);
  s->type = ArrayTypeId(language::kShapeVector, language::kTypeInteger);
  s->address = m;
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// %CLOSESTDATE: the occurrence of the weekday nearest the date, kept inside the month.
int ClosestDate(int year, int month, int day, int weekday) {
  // f is the number of days back to the weekday's latest occurrence, 0 to 6; the extra + 7
  // corrects a negative remainder. From Friday the 15th to a Monday, f = 4, so the candidate is 18
  // rather than 11.
  const int f = ((DayOfWeek(year, month, day) - weekday) % 7 + 7) % 7;
  int candidate = f <= 3 ? day - f : day - f + 7;
  // Stepping a whole week keeps the weekday: in a 30-day month a candidate of 33 becomes 26, and
  // -2 becomes 5.
  if (candidate > MonthLength(year, month)) candidate -= 7;
  if (candidate < 1) candidate += 7;
  return candidate;
}

// %CLOSESTWEEKDAY: a Saturday moves to Friday, a Sunday to Monday, unless that leaves the month.
int ClosestWeekday(int year, int month, int day) {
  const int w = DayOfWeek(year, month, day);
  // Saturday the 1st goes forward to Monday the 3rd, and a Sunday ending the month goes back two
  // days to Friday.
  if (w == 6) return day == 1 ? day + 2 : day - 1;
  if (w == 7) return day == MonthLength(year, month) ? day - 2 : day + 1;
  return day;
}

bool AllValid(const EvalSlot* s, int n) {
  for (int i = 0; i < n; ++i)
    if (!bodies::Valid(s[i].real)) return false;
  return true;
}

// Results overwrite the first operand's slot; keys without operands push a new slot instead. A key
// added here must also be listed in kDateKeys, or it is never registered.
void DateBody(int key) {
  EvalSlot* s = nullptr;
  switch (key) {
    case 66:
    case 585:
      s = Operands(2);
      SetInteger(s, Calendar().EntryOfYearPeriod(Int(s[0]), Int(s[1])));
      return;
    case 584:
      s = Operands(3);
      SetInteger(s, Calendar().EntryOfYMD(Int(s[0]), Int(s[1]), Int(s[2])));
      return;
    case 586:
      s = Operands(2);
      // Reverses Decompose: with a record length of 10, operands 3 and 5 give 5 + 10 * 2 = 25.
      // Without a panel form the first operand is ignored.
      SetInteger(s, HasPanelForm(Calendar()) ? s[1].integer + Calendar().RecordLength() * (s[0].integer - 1)
                                             : s[1].integer);
      return;
    case 67: case 68: case 69: case 71: {
      s = CurrentSlot();
      const runtime::EDate d = DateOfEntry(s->integer);
      const int value = key == 67 ? d.year : key == 68 ? d.period : key == 69 ? d.day
                                                                    : DayOfWeek(d.year, d.period, d.day);
      SetInteger(s, value);
      return;
    }
    case 70: {
      const std::tm now = LocalNow();
      s = EvalStackPush();
      SetInteger(s, Calendar().EntryOfYMD(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday));
      return;
    }
    case 72:
      s = CurrentSlot();
      SetInteger(s, Decompose(s->integer).individual);
      return;
    case 73:
      s = CurrentSlot();
      SetInteger(s, PeriodOf(s->integer));
      return;
    case 74: {
      s = CurrentSlot();
      char buffer[runtime::kCalendarLabelSize] = {};
      // EntryLabel may use the local buffer, since SetLabel copies the characters into the slot
      // before it goes out of scope.
      SetLabel(s, Calendar().EntryLabel(s->integer, buffer, true));
      return;
    }
    case 76:
      PushCalendarRecord(EvalStackPush());
      return;
    case 77:
    case 78: {
      const runtime::ECalendar& cal = Calendar();
      std::int64_t value = 0;
      if (cal.panel_kind == runtime::kPanel) {
        const std::int64_t l = cal.RecordLength();
        // Rounds up, so a partly filled last individual counts: length 25 with records of 10 gives
        // 24 / 10 + 1 = 3. Calendars other than panels, intraday included, leave 0 for both keys.
        value = key == 77 ? l
                          : (bodies::AskInterpreter(&InterpreterSizeQueries::default_series_length) - 1) / l + 1;
      }
      SetInteger(EvalStackPush(), value);
      return;
    }
    case 79: {
      char date[32], time[32];
      runtime::CurrentDateTime(date, sizeof date, time, sizeof time);
      // The slot keeps only a pointer, so the text is built in a buffer from NewTextBuffer and not
      // in a local array.
      char* text = bodies::NewTextBuffer();
      std::snprintf(text, 256, "%s %s", date, time);
      s = EvalStackPush();
      s->type = language::kTypeString;
      s->address = text;
      return;
    }
    case 80:
      s = Operands(2);
      SetInteger(s, Calendar().CountWeekdays(s[0].integer, Int(s[1])));
      return;
    case 81:
      s = CurrentSlot();
      SetInteger(s, Calendar().DaysInEntry(s->integer));
      return;
    case 82:
      s = CurrentSlot();
      SetInteger(s, EasterOffset(Int(*s)));
      return;
    case 83:
      s = Operands(4);
      SetInteger(s, NthWeekdayOfMonth(Int(s[0]), Int(s[1]), Int(s[2]), Int(s[3])));
      return;
    case 84:
      s = Operands(4);
      SetInteger(s, ClosestDate(Int(s[0]), Int(s[1]), Int(s[2]), Int(s[3])));
      return;
    case 85:
      s = Operands(3);
      SetInteger(s, ClosestWeekday(Int(s[0]), Int(s[1]), Int(s[2])));
      return;
    case 86:
    case 93:
      s = Operands(3);
      SetInteger(s, DayOfWeek(Int(s[0]), Int(s[1]), Int(s[2])));
      return;
    case 87:
    case 88: {
      s = CurrentSlot();
      const runtime::DaySpan span = Calendar().DateSpan(Calendar().EntryToDate(Decompose(s->integer).entry));
      // The span's end is exclusive, so the small subtraction makes truncation land on the last
      // day inside it: an end of 100 gives 99.
      SetInteger(s, static_cast<std::int64_t>(key == 88 ? span.first : span.end - 0.000001));
      return;
    }
    case 89:
    case 91:
      s = Operands(3);
      // These operands are REAL, unlike the INTEGER ones of most other keys. Validity is tested
      // first, so a missing part yields 0 without reaching the range check in WholeArgument.
      SetInteger(s, AllValid(s, 3) ? runtime::DayNumber(WholeArgument(s[0].real), WholeArgument(s[1].real),
                                                        WholeArgument(s[2].real))
                                   : 0);
      return;
    case 90:
      s = Operands(2);
      SetInteger(s, JulianFromCoded(s[0].real, static_cast<const char*>(s[1].address)));
      return;
    case 92:
      s = Operands(2);
      SetInteger(s, MonthLength(Int(s[0]), Int(s[1])));
      return;
    default:
      runtime::ProgramBug(__FILE__, __LINE__);
  }
}

// Every key here needs a case in DateBody, since the default there reports a program bug. Key 75
// is not among them.
constexpr int kDateKeys[] = {66, 67, 68, 69, 70, 71, 72, 73, 74, 76, 77, 78, 79, 80, 81, 82,
                             83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 584, 585, 586};

}  // namespace

void InstallDateBodies() {
  for (int key : kDateKeys) RegisterBuiltinBody(key, DateBody);
}

}  // namespace quob::interp
