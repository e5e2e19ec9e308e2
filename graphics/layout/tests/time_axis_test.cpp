// The time axis: tick periods, year steps, and day and month rows placed on the dates that
// Python's datetime gives (fixtures/time_axis_dates.py).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/layout/tests/layout_trace.h"
#include "graphics/layout/time_axis.h"
#include "graphics/month_labels.h"
#include "runtime/calendar/day_number.h"

namespace quob::graphics {
namespace {

using runtime::ECalendar;

// Checks the time axis in two ways: tick periods and year steps against tables of expected
// numbers, and whole axes drawn into a LayoutTrace whose text is searched for labels at given
// places. Expected places come from CurrentEntryAxis(), the shared axis that DrawTimeAxis fills,
// so the tests read it after drawing. Calendar() builds dated calendars from a class, a frequency
// and a start date, while Labels() and AllNumbers() take the drawn strings back out of a trace.
ECalendar Calendar(int klass, int frequency, int year, int month, int day) {
  ECalendar c;
  c.calendar_class = static_cast<std::int16_t>(klass);
  c.frequency = frequency;
  c.SetStartDate({static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                  static_cast<std::uint16_t>(day), 0});
  return c;
}

TEST(TimeAxis, TickPeriodsAndYearSteps) {
  // The wanted values are in the order month, year, week. For kDaysPer with 7 the integer
  // divisions give 27 / 7 + 1 = 4 entries a month and 364 / 7 + 1 = 53 a year.
  const struct {
    int klass, frequency;
    TickPeriods want;
  } cases[] = {{runtime::kPerYear, 12, {1, 12, 3}}, {runtime::kPerYear, 4, {0, 4, 2}},
               {runtime::kPerYear, 1, {0, 1, 0}},   {runtime::kPerYear, 24, {2, 24, 2}},
               {runtime::kPerWeek, 5, {20, 260, 5}}, {runtime::kDaysPer, 1, {28, 365, 7}},
               {runtime::kDaysPer, 7, {4, 53, 0}},   {runtime::kYearsPer, 5, {0, 1, 0}},
               {runtime::kUndated, 1, {0, 0, 0}}};
  for (const auto& c : cases) {
    ECalendar cal;
    cal.calendar_class = static_cast<std::int16_t>(c.klass), cal.frequency = c.frequency;
    const TickPeriods t = TickPeriodsOf(cal);
    EXPECT_EQ(t.month, c.want.month) << c.klass << " " << c.frequency;
    EXPECT_EQ(t.year, c.want.year) << c.klass << " " << c.frequency;
    EXPECT_EQ(t.week, c.want.week) << c.klass << " " << c.frequency;
  }
  // Pairs of v and the wanted step, chosen around the jumps: 3 goes to 5, 5 goes to 10 and 10 goes
  // to 20.
  const std::int64_t steps[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {4, 5}, {5, 10}, {9, 10}, {10, 20}, {20, 30}};
  for (const auto& [v, step] : steps) EXPECT_EQ(YearLabelStep(v), step) << v;  // never 4
}

TEST(TimeAxis, DayAndMonthRowsFallOnTheDates) {
  std::ifstream in(QUOB_SOURCE_DIR "/graphics/layout/tests/fixtures/time_axis_dates.txt");
  ASSERT_TRUE(in) << "fixture missing";
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::string kind, start;
    int n = 0, monday = 0, monday_day = 0;
    // A row holds the kind, the start as yyyy-mm-dd, the number of entries, the entry of the first
    // Monday counted from 0, that Monday's day of the month, and then the entries where months
    // start.
    row >> kind >> start >> n >> monday >> monday_day;
    std::vector<int> month_starts;
    for (int s; row >> s;) month_starts.push_back(s);
    const int y = std::stoi(start.substr(0, 4)), m = std::stoi(start.substr(5, 2)), d = std::stoi(start.substr(8, 2));
    TimeAxisItem item;
    item.ticks = 1, item.start = 1, item.end = n;
    // Any kind other than "daily" is read as a five-day week.
    item.calendar = kind == "daily" ? Calendar(runtime::kDaysPer, 1, y, m, d) : Calendar(runtime::kPerWeek, 5, y, m, d);
    testing::LayoutTrace p;
    p.SetFontSize(10);  // characters 0.01 wide: "_11" is wider than an entry, narrower than a week
    p.text.clear();
    p.DrawTimeAxis(item);
    const EntryAxis& ax = CurrentEntryAxis();
    const std::string first_day = "DrawText \"" + std::to_string(monday_day) + "\" 1 3 " + TraceNumber(ax.EntryCentre(monday));
    // The day row is drawn before the month row, so the first DrawText in the trace has to be the
    // Monday's label. Comparing the two positions checks both its text and its place.
    EXPECT_EQ(p.text.find(first_day), p.text.find("DrawText")) << line << "\n" << p.text;
    // Months are checked as pairs of neighbouring starts, so the last number of a row serves only
    // as the end of the month before it.
    for (std::size_t j = 0; j + 1 < month_starts.size(); ++j) {
      // The space at the end keeps a coordinate from matching the front part of a longer number.
      const std::string x = " 1 3 " + TraceNumber(ax.EntryMidpoint(month_starts[j], month_starts[j + 1])) + " ";
      EXPECT_NE(p.text.find(x), std::string::npos) << line << ": month from entry " << month_starts[j] << "\n" << p.text;
    }
    ++cases;
  }
  // Guards against a fixture that has lost rows, since the loop would pass on an empty file.
  EXPECT_EQ(cases, 11);
}

TEST(TimeAxis, MonthlyYearsEveryFifthYearAndTicksOff) {
  TimeAxisItem item;
  item.ticks = 0, item.start = 1, item.end = 240;
  item.calendar = Calendar(runtime::kPerYear, 12, 1991, 1, 1);
  testing::LayoutTrace off;
  off.SetFontSize(10);
  off.text.clear();
  off.DrawTimeAxis(item);
  EXPECT_EQ(off.text, "");  // nothing drawn, the plot keeps its bottom
  EXPECT_EQ(off.PlotBottom(), 0);
  // The axis is filled even with the ticks off, because highlights need it. Entry 0 of 240 has its
  // centre half an entry in, at 0.9 / (2 · 240) past the start.
  EXPECT_EQ(CurrentEntryAxis().EntryCentre(0), 0.05 + 0.9 / 480);

  item.ticks = 1;
  testing::LayoutTrace p;
  p.char_width = 0.0035;  // "_1980" 0.175 wide: v' = trunc(0.175 / 0.045) = 3, a step of 5 years
  p.SetFontSize(10);
  p.text.clear();
  p.DrawTimeAxis(item);
  // The first multiple of 5 from 1991 on is (1991 + 4) / 5 · 5 = 1995. The row ends at 2005: 2010
  // would be centred at 0.9275, and half its width of 0.175 would carry it past the right edge at
  // 1.
  for (const char* year : {"\"1995\"", "\"2000\"", "\"2005\""}) EXPECT_NE(p.text.find(year), std::string::npos) << p.text;
  EXPECT_EQ(p.text.find("\"1991\""), std::string::npos);
  EXPECT_EQ(p.text.find("\"1996\""), std::string::npos);
  // A month is 0.9 / 240 = 0.00375 wide, less than even one character of 0.035, so no form of the
  // names fits.
  EXPECT_EQ(p.text.find("January"), std::string::npos);  // no month row
}

// The labels a trace drew, in order.
std::vector<std::string> Labels(const std::string& trace) {
  std::vector<std::string> out;
  for (std::size_t at = trace.find("DrawText \""); at != std::string::npos; at = trace.find("DrawText \"", at + 1)) {
    // 10 is the length of the search text, so from is the first character of the label, which runs
    // up to the next quote.
    const std::size_t from = at + 10;
    out.push_back(trace.substr(from, trace.find('"', from) - from));
  }
  return out;
}

// An empty list gives false, so an axis without labels doesn't pass as a numbered one. A minus
// sign counts as a non-digit too.
bool AllNumbers(const std::vector<std::string>& labels) {
  for (const std::string& l : labels)
    if (l.empty() || l.find_first_not_of("0123456789") != std::string::npos) return false;
  return !labels.empty();
}

TEST(TimeAxis, UndatedAndMappedAxes) {
  // the first 60 weekdays from Monday 1 January 2024; Python's datetime puts the first of
  // February at entry 23 and the first of March at entry 44 (counted from 0), and the mean
  // gap of 81 / 59 days gives o = trunc(28 / d + 0.5) = 20 entries a month
  std::vector<double> weekdays;
  for (std::int64_t day = runtime::DayNumber(2024, 1, 1); weekdays.size() < 60; ++day) {
    const std::int64_t monday = runtime::DayNumber(2024, 1, 1);
    // Offsets 0 to 4 from a Monday are Monday to Friday; 5 and 6 are the weekend and are left out.
    if ((day - monday) % 7 < 5) weekdays.push_back(static_cast<double>(day));
  }
  enum Want { kNumbers, kMonths, kNothing };
  struct Case {
    const char* name;
    int klass;
    std::size_t dates;  // the Mapped table's length (0: none)
    Want want;
  } cases[] = {{"undated", runtime::kUndated, 0, kNumbers},
               {"mapped without its table", runtime::kMapped, 0, kNumbers},
               {"mapped with 60 dates", runtime::kMapped, 60, kMonths},
               // under 31 dates no periods: neither months nor years, and not numbered
               {"mapped with 20 dates", runtime::kMapped, 20, kNothing}};
  for (const Case& c : cases) {
    TimeAxisItem item;
    item.ticks = 1, item.start = 1, item.end = static_cast<std::int32_t>(c.dates ? c.dates : 60);
    item.calendar.calendar_class = static_cast<std::int16_t>(c.klass);
    // With no dates the mapping stays empty, and DrawTimeAxis then sets no table on its copy of
    // the calendar.
    item.mapping.assign(weekdays.begin(), weekdays.begin() + static_cast<std::ptrdiff_t>(c.dates));
    testing::LayoutTrace p;
    p.SetFontSize(10);
    p.text.clear();
    p.DrawTimeAxis(item);
    const std::vector<std::string> labels = Labels(p.text);
    EXPECT_EQ(AllNumbers(labels), c.want == kNumbers) << c.name << "\n" << p.text;
    if (c.want != kMonths) {
      // Numbered axes must show at least three labels, and the case without periods must stay
      // below that.
      EXPECT_EQ(labels.size() >= 3, c.want == kNumbers) << c.name << "\n" << p.text;
      continue;
    }
    const EntryAxis& ax = CurrentEntryAxis();
    // The last bound is the table's length: no date falls on or after 1 April, so the search for
    // April's start ends at 60 and March is centred between 44 and 60.
    const std::int64_t starts[] = {0, 23, 44, 60};
    const char* months[] = {"January", "February", "March"};
    for (int m = 0; m < 3; ++m) {
      const std::string drawn = "DrawText \"" + std::string(months[m]) + "\" 1 3 " +
                                TraceNumber(ax.EntryMidpoint(starts[m], starts[m + 1])) + " ";
      EXPECT_NE(p.text.find(drawn), std::string::npos) << c.name << ": " << months[m] << "\n" << p.text;
    }
    // a day row every 5 entries (o = 20 < 26), from the first entry: 1, 8, 15 ... of January
    EXPECT_NE(p.text.find("DrawText \"1\" 1 3 " + TraceNumber(ax.EntryCentre(0))), std::string::npos) << p.text;
    // Entry 5 is the Monday one week on, 8 January.
    EXPECT_NE(p.text.find("DrawText \"8\" 1 3 " + TraceNumber(ax.EntryCentre(5))), std::string::npos) << p.text;
  }
}

TEST(TimeAxis, ReplacedMonthNamesAreMeasuredAndDrawn) {
  TimeAxisItem item;
  item.ticks = 1, item.start = 1, item.end = 24;
  item.calendar = Calendar(runtime::kPerYear, 12, 2000, 1, 1);
  MonthLabelList& full = MonthLabels(MonthForm::kLong);
  // MonthLabels returns a reference to the list that the layout reads as well, so the names are
  // saved here and put back at the end for the tests that follow.
  const MonthLabelList kept = full;
  full[0] = "J\xC3\xA4nner", full[1] = "Feber";  // the rest keep their names
  testing::LayoutTrace p;
  p.char_width = 0.0003;  // "September" and its gap 0.03375 wide: full names fit a month of 0.0375
  p.SetFontSize(10);
  p.text.clear();
  p.DrawTimeAxis(item);
  EXPECT_NE(p.text.find("\"J\xC3\xA4nner\""), std::string::npos) << p.text;
  EXPECT_NE(p.text.find("\"Feber\""), std::string::npos) << p.text;
  EXPECT_NE(p.text.find("\"March\""), std::string::npos) << p.text;
  EXPECT_EQ(p.text.find("\"January\""), std::string::npos) << p.text;
  // a replaced name wider than any other decides the form: too wide for full names here
  full[0] = "A month whose name is far too long";
  p.text.clear();
  p.DrawTimeAxis(item);
  EXPECT_EQ(p.text.find("\"March\""), std::string::npos) << p.text;
  // A three-letter name measures 0.009 and its gap 0.003, which fits a month of 0.0375, while the
  // long name of 34 characters alone takes 0.102.
  EXPECT_NE(p.text.find("\"Mar\""), std::string::npos) << p.text;
  full = kept;
}

}  // namespace
}  // namespace quob::graphics
