// The time axis: tick periods, year steps, and day and month rows placed on the dates that
// Python's datetime gives (fixtures/time_axis_dates.py).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/layout/tests/layout_trace.h"
#include "graphics/layout/time_axis.h"

namespace quob::graphics {
namespace {

using runtime::ECalendar;

ECalendar Calendar(int klass, int frequency, int year, int month, int day) {
  ECalendar c;
  c.calendar_class = static_cast<std::int16_t>(klass);
  c.frequency = frequency;
  c.SetStartDate({static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                  static_cast<std::uint16_t>(day), 0});
  return c;
}

TEST(TimeAxis, TickPeriodsAndYearSteps) {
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
    row >> kind >> start >> n >> monday >> monday_day;
    std::vector<int> month_starts;
    for (int s; row >> s;) month_starts.push_back(s);
    const int y = std::stoi(start.substr(0, 4)), m = std::stoi(start.substr(5, 2)), d = std::stoi(start.substr(8, 2));
    TimeAxisItem item;
    item.ticks = 1, item.start = 1, item.end = n;
    item.calendar = kind == "daily" ? Calendar(runtime::kDaysPer, 1, y, m, d) : Calendar(runtime::kPerWeek, 5, y, m, d);
    testing::LayoutTrace p;
    p.SetFontSize(10);  // characters 0.01 wide: "_11" is wider than an entry, narrower than a week
    p.text.clear();
    p.DrawTimeAxis(item);
    const EntryAxis& ax = CurrentEntryAxis();
    const std::string first_day = "DrawText \"" + std::to_string(monday_day) + "\" 1 3 " + TraceNumber(ax.EntryCentre(monday));
    EXPECT_EQ(p.text.find(first_day), p.text.find("DrawText")) << line << "\n" << p.text;
    for (std::size_t j = 0; j + 1 < month_starts.size(); ++j) {
      const std::string x = " 1 3 " + TraceNumber(ax.EntryMidpoint(month_starts[j], month_starts[j + 1])) + " ";
      EXPECT_NE(p.text.find(x), std::string::npos) << line << ": month from entry " << month_starts[j] << "\n" << p.text;
    }
    ++cases;
  }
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
  EXPECT_EQ(CurrentEntryAxis().EntryCentre(0), 0.05 + 0.9 / 480);

  item.ticks = 1;
  testing::LayoutTrace p;
  p.char_width = 0.0035;  // "_1980" 0.175 wide: v' = trunc(0.175 / 0.045) = 3, a step of 5 years
  p.SetFontSize(10);
  p.text.clear();
  p.DrawTimeAxis(item);
  for (const char* year : {"\"1995\"", "\"2000\"", "\"2005\""}) EXPECT_NE(p.text.find(year), std::string::npos) << p.text;
  EXPECT_EQ(p.text.find("\"1991\""), std::string::npos);
  EXPECT_EQ(p.text.find("\"1996\""), std::string::npos);
  EXPECT_EQ(p.text.find("January"), std::string::npos);  // no month row
}

}  // namespace
}  // namespace quob::graphics
