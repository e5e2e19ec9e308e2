// Date built-ins and date operators, checked against the civil calendar of
// std::chrono and against Easter dates computed by dateutil (fixture).
#include <chrono>
#include <cstring>

#include "interpreter/testing/expression_body_fixture.h"
#include "language/working_calendar.h"
#include "runtime/calendar/calendar.h"

namespace quob::interp::testing_support {
namespace {

namespace chr = std::chrono;

// Day number of a date: 1 January of the year 1 is day 1.
std::int64_t ChronoDayNumber(int y, int m, int d) {
  const chr::sys_days day{chr::year{y} / m / d};
  const chr::sys_days origin{chr::year{1} / 1 / 1};
  return (day - origin).count() + 1;
}

class DateBodyTest : public ExpressionBodyTest {
 protected:
  void SetUp() override {
    ExpressionBodyTest::SetUp();
    language::ResetWorkingCalendar();
  }
  void TearDown() override {
    language::ResetWorkingCalendar();
    ExpressionBodyTest::TearDown();
  }
  std::int64_t Call(int key, std::initializer_list<std::int64_t> args) {
    for (std::int64_t a : args) Int(a);
    return IntOf(key);
  }
  void Monthly() {
    runtime::ECalendar& cal = language::WorkingCalendar();
    cal.calendar_class = runtime::kPerYear;
    cal.frequency = 12;
    cal.panel_kind = runtime::kNoPanel;
    cal.SetStartDate(runtime::EDate{2000, 1, 0, 0});
  }
};

TEST_F(DateBodyTest, CivilFunctionsAgreeWithChrono) {
  for (std::int64_t day = ChronoDayNumber(1601, 1, 1); day < ChronoDayNumber(2401, 1, 1); day += 37) {
    const chr::year_month_day ymd{chr::sys_days{chr::year{1} / 1 / 1} + chr::days{day - 1}};
    const int y = int(ymd.year()), m = int(unsigned(ymd.month())), d = int(unsigned(ymd.day()));
    const int iso = static_cast<int>(chr::weekday{chr::sys_days{ymd}}.iso_encoding());
    EXPECT_EQ(Call(86, {y, m, d}), iso) << y << "-" << m << "-" << d;
    EXPECT_EQ(Call(93, {y, m, d}), iso);
    Real(y), Real(m), Real(d);
    EXPECT_EQ(IntOf(89), day);
    const unsigned last = unsigned(chr::year_month_day_last{ymd.year() / ymd.month() / chr::last}.day());
    EXPECT_EQ(Call(92, {y, m}), static_cast<std::int64_t>(last));
  }
}

TEST_F(DateBodyTest, EasterForEveryGregorianYear) {
  const auto rows = ReadFixture("easter_dates.csv");
  ASSERT_GT(rows.size(), 2000u);
  for (const auto& row : rows) EXPECT_EQ(Call(82, {std::stoi(row[0])}), std::stoi(row[1])) << row[0];
  EXPECT_EQ(Call(82, {2024}), 9);
  EXPECT_EQ(Call(82, {2025}), 29);
  EXPECT_EQ(Call(82, {24}), Call(82, {1924}));
}

TEST_F(DateBodyTest, FloatingAndClosestDays) {
  struct Case {
    int key;
    std::vector<std::int64_t> args;
    std::int64_t expected;
  } cases[] = {
      {83, {2024, 11, 4, 4}, 28},  // fourth Thursday of November 2024
      {83, {2024, 9, 1, 1}, 2},    // Labour day 2024
      {83, {2025, 5, 1, 4}, 26},   // fourth (last) Monday of May 2025
      {83, {2025, 5, 1, 5}, 33},   // n is not checked against the month
      {85, {2024, 6, 1}, 3},       // Saturday the 1st moves to Monday
      {85, {2024, 6, 30}, 28},     // Sunday the last moves to Friday
      {85, {2024, 6, 15}, 14},     // Saturday
      {85, {2024, 6, 16}, 17},     // Sunday
      {85, {2024, 6, 17}, 17},     // Monday stays
      {85, {2032, 2, 29}, 27},     // Sunday, last day of a leap February
      {85, {2016, 2, 28}, 29},     // Sunday; February 2016 has 29 days
      {84, {2024, 6, 12, 1}, 10},  // Wednesday: the Monday before
      {84, {2024, 6, 14, 1}, 17},  // Friday: the Monday after
      {84, {2024, 6, 30, 2}, 25},  // Sunday; the Tuesday after is in July, so a week back
      {84, {2024, 6, 1, 4}, 6},    // Saturday; the Thursday before is in May, so a week forward
      {84, {2016, 2, 27, 1}, 29},  // Saturday; Monday 29 February exists in 2016
  };
  for (const Case& c : cases) {
    for (std::int64_t a : c.args) Int(a);
    EXPECT_EQ(IntOf(c.key), c.expected) << c.key << " " << c.args[0] << "-" << c.args[1] << "-" << c.args[2];
  }
}

TEST_F(DateBodyTest, DayNumbersFromValuesAndCodes) {
  Real(2024), Real(NA), Real(3);
  EXPECT_EQ(IntOf(91), 0);
  Real(2024.9), Real(3.2), Real(15.7);
  EXPECT_EQ(IntOf(91), ChronoDayNumber(2024, 3, 15));
  struct Case {
    double coded;
    const char* picture;
    std::int64_t expected;
  } cases[] = {
      {20240315, "YYYYMMDD", ChronoDayNumber(2024, 3, 15)},
      {20240315, "yyyymmdd", ChronoDayNumber(2024, 3, 15)},
      {15032024, "DDMMYYYY", ChronoDayNumber(2024, 3, 15)},
      {3152024, "MDDYYYY", ChronoDayNumber(2024, 3, 15)},
      {20240315, "YYYYMM", 0},
      {20240315, "", 0},
  };
  for (const Case& c : cases) {
    Real(c.coded), Str(c.picture);
    EXPECT_EQ(IntOf(90), c.expected) << c.picture;
  }
}

TEST_F(DateBodyTest, EntriesOfAMonthlyCalendar) {
  Monthly();
  const std::int64_t t = Call(66, {2001, 3});
  EXPECT_EQ(t, 15);
  EXPECT_EQ(Call(585, {2001, 3}), 15);
  EXPECT_EQ(Call(584, {2001, 3, 20}), 15);
  EXPECT_EQ(Call(67, {t}), 2001);
  EXPECT_EQ(Call(68, {t}), 3);
  EXPECT_EQ(Call(73, {t}), 3);
  EXPECT_EQ(Call(72, {t}), 1);
  EXPECT_EQ(Call(88, {t}), ChronoDayNumber(2001, 3, 1));
  EXPECT_EQ(Call(87, {t}), ChronoDayNumber(2001, 3, 31));
  EXPECT_EQ(Call(81, {t}), 31);
  EXPECT_EQ(Call(80, {t, 1}), 4);  // Mondays of March 2001: 5, 12, 19, 26
  EXPECT_EQ(Call(80, {t, 5}), 5);  // Fridays: 2, 9, 16, 23, 30
  EXPECT_EQ(Call(80, {t, 8}), 0);
  Int(t);
  EvalSlot* s = Apply(74);
  EXPECT_EQ(s->type, language::kTypeLabel);
  EXPECT_EQ(std::string(s->label, 16).substr(0, 7), "2001:03");
}

TEST_F(DateBodyTest, PanelDecompositionAndCalendarRecord) {
  runtime::ECalendar& cal = language::WorkingCalendar();
  cal.calendar_class = runtime::kUndated;
  cal.panel_kind = runtime::kPanel;
  cal.panel_record_length = 10;
  EXPECT_EQ(Call(72, {25}), 3);
  EXPECT_EQ(Call(73, {25}), 5);
  EXPECT_EQ(Call(586, {3, 5}), 25);
  EXPECT_EQ(Apply(77)->integer, 10);
  InterpreterSizeQueries queries;
  queries.default_series_length = [] { return std::int64_t{95}; };
  const InterpreterSizeQueries previous = SetInterpreterSizeQueries(queries);
  EXPECT_EQ(Apply(78)->integer, 10);  // (95 - 1) div 10 + 1 individuals
  SetInterpreterSizeQueries(previous);
  cal.panel_kind = runtime::kIntraday;
  EXPECT_EQ(Call(72, {25}), 5);   // the period of the day
  EXPECT_EQ(Call(586, {3, 5}), 25);
  Monthly();
  cal.panel_kind = runtime::kNoPanel;
  EXPECT_EQ(Call(586, {3, 5}), 5);
  EXPECT_EQ(Apply(77)->integer, 0);
  EvalSlot* s = Apply(76);
  ASSERT_EQ(static_cast<language::MATRIX*>(s->address)->Rows(), 9);
  const auto* words = static_cast<const std::int64_t*>(static_cast<language::MATRIX*>(s->address)->RawData());
  EXPECT_EQ(words[0], runtime::kSavedCalendarTag);
  runtime::ECalendar restored;
  ASSERT_TRUE(restored.FromSavedRecord(words));
  EXPECT_EQ(restored.calendar_class, cal.calendar_class);
  EXPECT_EQ(restored.frequency, 12);
  EXPECT_EQ(restored.EntryOfYearPeriod(2001, 3), 15);
}

TEST_F(DateBodyTest, TodayAndDateTimeText) {
  Monthly();
  const auto now = chr::floor<chr::days>(chr::system_clock::now());
  const chr::year_month_day ymd{now};
  const std::int64_t today = Apply(70)->integer;
  // Local and UTC dates differ by at most one day, hence at most one month here.
  const std::int64_t expected = language::WorkingCalendar().EntryOfYearPeriod(int(ymd.year()), int(unsigned(ymd.month())));
  EXPECT_LE(std::llabs(today - expected), 1);
  const std::string text = static_cast<const char*>(Apply(79)->address);
  ASSERT_EQ(text.size(), 16u) << text;
  EXPECT_EQ(text[2], '/');
  EXPECT_EQ(text[10], ' ');
  EXPECT_EQ(text[13], ':');
}

}  // namespace
}  // namespace quob::interp::testing_support
