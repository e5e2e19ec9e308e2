// The native data file wizard: calendars merged by the rules of the selection, and the
// whole wizard over a data-file window with two selected series.
#include "wizards/native_data_wizard.h"

#include <gtest/gtest.h>

#include "datafiles/native_file.h"
#include "datawindows/dialogs/start_date_dialog.h"
#include "datawindows/native_data_document.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "language/language_reset.h"
#include "language/working_calendar.h"
#include "runtime/tests/temp_folder.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"
#include "wizards/tests/memory_input_window.h"
#include "wizards/tests/two_series_file.h"

namespace quob::wizards {
namespace {

namespace fd = framework::dialogs;
using fd::testing::Alerts;
using testing::WriteTwoSeries;

runtime::ECalendar Calendar(int klass, int frequency, int year, int period = 1, int day = 1) {
  runtime::ECalendar c;
  c.calendar_class = static_cast<std::int16_t>(klass);
  c.frequency = frequency;
  runtime::EDate date;
  date.year = static_cast<std::int16_t>(year);
  date.period = static_cast<std::int16_t>(period);
  date.day = static_cast<std::uint16_t>(klass == runtime::kPerYear || klass == runtime::kYearsPer ? 0 : day);
  c.SetStartDate(date);
  return c;
}

std::string Label(const runtime::ECalendar& c, std::int64_t n) {
  char buffer[64] = {};
  std::string text = c.EntryLabel(n, buffer, true);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(NativeDataWizard, CalendarsMergeAsATable) {
  struct Case {
    std::vector<SourceSeries> series;
    int klass, frequency;
    const char* first;
    std::int64_t count;
    bool compaction;
  };
  const std::vector<Case> cases = {
      // monthly and quarterly: quarterly, compacted
      {{{Calendar(runtime::kPerYear, 12, 1990), 132}, {Calendar(runtime::kPerYear, 4, 1990), 44}},
       runtime::kPerYear, 4, "1990:01", 44, true},
      // monthly and annual: annual (12 is a multiple of 1)
      {{{Calendar(runtime::kPerYear, 12, 1990), 120}, {Calendar(runtime::kPerYear, 1, 1991), 20}},
       runtime::kPerYear, 1, "1991:01", 9, true},
      // 1990:1 to 2000:12 and 1995:1 to 2010:12 read only 1995:1 to 2000:12
      {{{Calendar(runtime::kPerYear, 12, 1990), 132}, {Calendar(runtime::kPerYear, 12, 1995), 192}},
       runtime::kPerYear, 12, "1995:01", 72, false},
  };
  for (const Case& k : cases) {
    const MergedSource m = MergeSourceCalendars(k.series);
    EXPECT_EQ(m.calendar.calendar_class, k.klass);
    EXPECT_EQ(m.calendar.frequency, k.frequency);
    EXPECT_EQ(Label(m.calendar, 1), k.first);
    EXPECT_EQ(m.count, k.count);
    EXPECT_EQ(m.compaction_needed, k.compaction);
  }
  // Seven and fourteen days per period: fourteen.
  const MergedSource weeks = MergeSourceCalendars(
      {{Calendar(runtime::kDaysPer, 7, 2020, 1, 6), 52}, {Calendar(runtime::kDaysPer, 14, 2020, 1, 6), 26}});
  EXPECT_EQ(weeks.calendar.calendar_class, runtime::kDaysPer);
  EXPECT_EQ(weeks.calendar.frequency, 14);
  EXPECT_EQ(MergeSourceCalendars({}).count, 0);
}

class NativeWizardRun : public ::testing::Test {
 protected:
  NativeWizardRun() {
    language::ResetLanguageState();
    RegisterQUOBFileDescription();
    datawindows::RegisterStartDateDescription();
    RememberedCompactionRow() = 0;
  }
  ~NativeWizardRun() override { language::ResetLanguageState(); }
  fd::testing::DialogFixture dialogs;
  test_files::TempFolder folder{"native_wizard_"};
};

TEST_F(NativeWizardRun, TwoSelectedSeriesAreReadOverTheirCommonRange) {
  testing::MemoryInputWindow input_window;
  testing::InstalledInput input(input_window);
  // Without a data-file window the wizard only says how to start it.
  if (datawindows::QUOBDataDocument::Current() == nullptr) {
    EXPECT_FALSE(RunQUOBDataWizard(false));
    EXPECT_EQ(Alerts(), std::vector<std::string>{
                            "Open the file with File-Open\nSelect the series you want to read\nThen choose this wizard"});
  }
  const std::string path = folder.File("two.quo");
  WriteTwoSeries(path);
  datawindows::QUOBDataDocument window;
  ASSERT_TRUE(window.LoadFile(path.c_str()));
  window.Activate();
  window.StateRefresh();
  Alerts().clear();
  EXPECT_FALSE(RunQUOBDataWizard(false));
  EXPECT_EQ(Alerts(), std::vector<std::string>{
                          "In the QUOB Data File Window, select the series you want to read\nThen choose this wizard"});
  window.SelectAll();
  std::string target, first, last;
  bool compaction = false;
  dialogs.runner.scripts.push_back([&](fd::EDialog& dialog, fd::MemoryDialogHost& host) {
    target = host.ItemText(4);
    first = host.ItemText(7);
    last = host.ItemText(9);
    compaction = dialog.IsItemEnabled(12);
    fd::PressItem(dialog, 1);
  });
  std::string chosen;
  ASSERT_TRUE(RunQUOBDataWizard(false, &chosen));
  EXPECT_EQ(dialogs.runner.titles.back(), "QUOB Data File Wizard");
  EXPECT_EQ(target, "Quarterly Data From 1995:01");
  EXPECT_EQ(first, "1995:01");
  EXPECT_EQ(last, "2000:04");
  EXPECT_TRUE(compaction);
  EXPECT_EQ(chosen, path);
  EXPECT_EQ(input_window.Text(), "OPEN DATA \"" + path +
                                     "\"\nCALENDAR(Q) 1995:1\nDATA(FORMAT=QUOB,COMPACT=AVERAGE) 1995:01 2000:04 A B\n");
  // From the new-program wizard: the file name alone, then a data check; a narrower range
  // typed into the dialog and "Sum" chosen.
  dialogs.runner.scripts.push_back([&](fd::EDialog& dialog, fd::MemoryDialogHost& host) {
    host.SetItemText(7, "1996:1");
    dialog.SetComboSelection(12, 2);
    fd::PressItem(dialog, 1);
  });
  testing::MemoryInputWindow project_window;
  testing::InstalledInput project_input(project_window);
  ASSERT_TRUE(RunQUOBDataWizard(true));
  EXPECT_EQ(project_window.Text(),
            "OPEN DATA \"two.quo\"\nCALENDAR(Q) 1995:1\nDATA(FORMAT=QUOB,COMPACT=SUM) 1996:01 2000:04 A B\n"
            "* \n* Check data\n* \nTABLE\n");
  EXPECT_EQ(RememberedCompactionRow(), 2);
  // Cancel writes nothing.
  dialogs.runner.scripts.push_back(fd::ScriptedDialogRunner::Press(2));
  EXPECT_FALSE(RunQUOBDataWizard(false));
  EXPECT_EQ(project_window.labels.size(), 1u);
}

// A dated workspace keeps its calendar: no CALENDAR line and "Set..." greyed.
TEST_F(NativeWizardRun, ADatedWorkspaceWritesNoCalendar) {
  language::WorkingCalendar() = Calendar(runtime::kPerYear, 1, 1980);
  const std::string path = folder.File("dated.quo");
  WriteTwoSeries(path);
  datawindows::QUOBDataDocument window;
  ASSERT_TRUE(window.LoadFile(path.c_str()));
  window.Activate();
  window.StateRefresh();
  window.SelectAll();
  testing::MemoryInputWindow input_window;
  testing::InstalledInput input(input_window);
  bool set_enabled = true;
  dialogs.runner.scripts.push_back([&](fd::EDialog& dialog, fd::MemoryDialogHost&) {
    set_enabled = dialog.IsItemEnabled(5);
    fd::PressItem(dialog, 1);
  });
  ASSERT_TRUE(RunQUOBDataWizard(false));
  EXPECT_FALSE(set_enabled);
  EXPECT_EQ(input_window.Text(), "OPEN DATA \"" + path + "\"\nDATA(FORMAT=QUOB,COMPACT=AVERAGE) 1995:01 2000:01 A B\n");
  language::ResetWorkingCalendar();
}

}  // namespace
}  // namespace quob::wizards
