// The calendar wizard: the CALENDAR line of each kind of calendar, and the wizard run over
// the start date dialog (OK writes the line, Cancel writes nothing).
#include "wizards/calendar_wizard.h"

#include <gtest/gtest.h>

#include "datawindows/dialogs/start_date_dialog.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "wizards/tests/memory_input_window.h"

namespace quob::wizards {
namespace {

namespace fd = framework::dialogs;

runtime::ECalendar Calendar(int klass, int frequency, int year, int period = 1, int day = 1, int panel = 0,
                            int record = 0) {
  runtime::ECalendar c;
  c.calendar_class = static_cast<std::int16_t>(klass);
  c.frequency = frequency;
  c.start_year = static_cast<std::int16_t>(year);
  c.start_period = static_cast<std::int16_t>(period);
  c.start_day = static_cast<std::int16_t>(day);
  c.panel_kind = static_cast<std::int16_t>(panel);
  c.panel_record_length = record;
  return c;
}

std::string Line(const runtime::ECalendar& calendar) {
  testing::MemoryInputWindow window;
  testing::InstalledInput input(window);
  WizardText text;
  EXPECT_TRUE(text.BeginInsertion());
  WriteCalendarInstruction(text, calendar);
  text.EndInsertion();
  return window.Text();
}

TEST(CalendarWizard, EveryKindOfCalendarAsATable) {
  struct Case {
    runtime::ECalendar calendar;
    const char* line;
  };
  const std::vector<Case> cases = {
      {Calendar(runtime::kPerYear, 4, 1960), "CALENDAR(Q) 1960:1\n"},
      {Calendar(runtime::kPerYear, 1, 1990, 1, 1, runtime::kPanel, 20), "CALENDAR(PANELOBS=20,A) 1990:1\n"},
      {Calendar(runtime::kPerWeek, 5, 2001, 1, 2), "CALENDAR(D) 2001:1:2\n"},
      {Calendar(runtime::kUndated, 1, 2000), "CALENDAR\n"},
      {Calendar(runtime::kPerYear, 6, 2000, 2), "CALENDAR(PPY=6) 2000:2\n"},
      {Calendar(runtime::kPerYear, 12, 2000, 3), "CALENDAR(M) 2000:3\n"},
      {Calendar(runtime::kDaysPer, 3, 2020, 5, 4), "CALENDAR(DPP=3) 2020:5:4\n"},
      {Calendar(runtime::kDaysPer, 7, 2020, 5, 4), "CALENDAR(W) 2020:5:4\n"},
      {Calendar(runtime::kDaysPer, 14, 2020, 5, 4), "CALENDAR(B) 2020:5:4\n"},
      {Calendar(runtime::kPerWeek, 4, 2020, 5, 4), "CALENDAR(PPW=4) 2020:5:4\n"},
      {Calendar(runtime::kPerWeek, 7, 2020, 5, 4), "CALENDAR(7) 2020:5:4\n"},
      {Calendar(runtime::kYearsPer, 10, 1900), "CALENDAR(YPP=10) 1900\n"},
      {Calendar(runtime::kPerWeek, 5, 2021, 3, 1, runtime::kIntraday, 24), "CALENDAR(PPD=24,D) 2021:3:1\n"},
      {Calendar(runtime::kIrregular, 1, 2000), "CALENDAR(I)\n"},
      {Calendar(runtime::kMapped, 1, 2000), "CALENDAR\n"},
  };
  for (const Case& k : cases) EXPECT_EQ(Line(k.calendar), k.line);
}

TEST(CalendarWizard, TheStartDateDialogChoosesTheLineAndCancelWritesNothing) {
  fd::testing::DialogFixture dialogs;
  datawindows::RegisterStartDateDescription();
  testing::MemoryInputWindow window("PRINT X\n");
  window.SetSelection(8, 8);
  testing::InstalledInput input(window, true);
  dialogs.runner.scripts.push_back(fd::ScriptedDialogRunner::Press(2));
  EXPECT_FALSE(RunCalendarWizard());
  EXPECT_EQ(window.Text(), "PRINT X\n");
  EXPECT_TRUE(window.labels.empty());
  dialogs.runner.scripts.push_back([](fd::EDialog& dialog, fd::MemoryDialogHost& host) {
    fd::PressItem(dialog, 7);  // Quarterly
    host.SetItemText(13, "1960");
    host.SetItemText(16, "1");
    fd::PressItem(dialog, 1);
  });
  ASSERT_TRUE(RunCalendarWizard());
  EXPECT_EQ(dialogs.runner.titles.back(), "New Series Date");
  EXPECT_EQ(window.Text(), "PRINT X\nCALENDAR(Q) 1960:1\n");
  EXPECT_EQ(window.executed, std::vector<std::string>{"CALENDAR(Q) 1960:1\n"});
}

}  // namespace
}  // namespace quob::wizards
