// CALENDAR: the scheme each form of the instruction sets.
#include "instructions/data/tests/data_program_fixture.h"
#include "language/symbol_table.h"
#include "runtime/calendar/day_number.h"

namespace quob::datainstr::testing {
namespace {

// Runs one small CALENDAR program at a time and compares the global working calendar it leaves
// with expected fields. A table covers the forms that set a scheme, and two further tests cover a
// refused form and the save and restore pair. Results come from the run's status and output, and
// from state that outlives the run, so the checks must follow Run directly.
struct CalendarCase {
  const char* line;
  int calendar_class;
  int frequency;
  int year;
  int period;
  std::int64_t julian;  // 0: not checked
  int panel_kind;
  int record_length;
  int digits;
};

class CalendarTest : public DataProgramTest {};

TEST_F(CalendarTest, FormsOfTheInstruction) {
  const CalendarCase cases[] = {
      {"CALENDAR(Q) 1990:1", 2, 4, 1990, 1, 0, 0, 0, 0},
      {"CALENDAR 1990:1 12", 2, 12, 1990, 1, 0, 0, 0, 0},
      {"CALENDAR(PPY=12) 1990:1", 2, 12, 1990, 1, 0, 0, 0, 0},
      {"CALENDAR(D) 2020:1:2", 3, 5, 2020, 1, runtime::DayNumber(2020, 1, 2), 0, 0, 0},
      {"CALENDAR 2020 1 2 7", 4, 7, 2020, 1, runtime::DayNumber(2020, 1, 2), 0, 0, 0},
      {"CALENDAR(W) 2021:3:1", 4, 7, 2021, 3, runtime::DayNumber(2021, 3, 1), 0, 0, 0},
      {"CALENDAR(PAN=20,A) 1990", 2, 1, 1990, 1, 0, 1, 20, 2},
      {"CALENDAR(YPP=5) 1950", 5, 5, 1950, 1, 0, 0, 0, 0},
      {"CALENDAR", 0, 1, 1, 1, 0, 0, 0, 0},
      {"CALENDAR(I)", 1, 1, 1, 1, 0, 0, 0, 0},
  };
  for (const CalendarCase& c : cases) {
    SCOPED_TRACE(c.line);
    // The working calendar is global and SetUp resets it once per test, not per row. Without this,
    // plain CALENDAR could be compared with fields left by the YPP=5 row.
    language::ResetWorkingCalendar();
    const interp::testing::RunResult r = Run(std::string(c.line) + "\n");
    EXPECT_EQ(r.status, 0) << r.output;
    const runtime::ECalendar& w = language::WorkingCalendar();
    EXPECT_EQ(w.calendar_class, c.calendar_class);
    EXPECT_EQ(w.frequency, c.frequency);
    EXPECT_EQ(w.start_year, c.year);
    EXPECT_EQ(w.start_period, c.period);
    // DayNumber supplies the expected start for rows that name a day, such as 2020:1:2; the other
    // rows carry 0 and skip the comparison.
    if (c.julian != 0) {
      EXPECT_EQ(w.start_number, c.julian);
    }
    EXPECT_EQ(w.panel_kind, c.panel_kind);
    EXPECT_EQ(w.panel_record_length, c.record_length);
    if (c.panel_kind != 0) {
      EXPECT_EQ(w.digits, c.digits);
    }
    EXPECT_TRUE(CalendarSetFlag());
  }
}

TEST_F(CalendarTest, DayOptionWithoutADayIsAnError) {
  const interp::testing::RunResult r = Run("CALENDAR(D) 2020\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("## "), std::string::npos);
  EXPECT_EQ(runtime::LastErrorNumber, 1201);
}

TEST_F(CalendarTest, SaveLeavesTheCalendarAndRestoreSetsIt) {
  const interp::testing::RunResult r = Run("CALENDAR(SAV=V,M) 2000:1\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(language::WorkingCalendar().calendar_class, runtime::kUndated);
  EXPECT_FALSE(CalendarSetFlag());
  // The program saves and restores in one run: 2000:1 with M must come back as the per-year class
  // with frequency 12.
  const interp::testing::RunResult r2 = Run("CALENDAR(SAV=V,M) 2000:1\nCALENDAR(REC=V)\n");
  EXPECT_EQ(r2.status, 0) << r2.output;
  EXPECT_EQ(language::WorkingCalendar().calendar_class, runtime::kPerYear);
  EXPECT_EQ(language::WorkingCalendar().frequency, 12);
  EXPECT_EQ(language::WorkingCalendar().start_year, 2000);
}

}  // namespace
}  // namespace quob::datainstr::testing
