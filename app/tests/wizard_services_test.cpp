// The wizards in the program: the calendar wizard's command writes into the program window
// used for input (one undo step; run at once while "Paste AND Execute" is on), the wizard
// commands follow the input window, and the new-program wizard's calendar choice writes into
// the new program window.
#include "app/wizard_services.h"

#include <gtest/gtest.h>

#include "app/menus/menu_model.h"
#include "app/projects/project_dialogs.h"
#include "app/projects/project_window_ui.h"
#include "app/projects/quob_project_document.h"
#include "app/runs/tests/run_test_support.h"
#include "datawindows/native_data_document.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "language/working_calendar.h"
#include "wizards/wizard_commands.h"

namespace quob::app::runs::testing {
namespace {

namespace fd = framework::dialogs;

// The start date dialog answered with quarterly data from the year.
fd::ScriptedDialogRunner::Script Quarterly(const char* year) {
  return [year](fd::EDialog& dialog, fd::MemoryDialogHost& host) {
    fd::PressItem(dialog, 7);
    host.SetItemText(13, year);
    host.SetItemText(16, "1");
    fd::PressItem(dialog, 1);
  };
}

class WizardWindowTest : public WindowRunTest {
 protected:
  fd::testing::DialogFixture dialogs;
};

TEST_F(WizardWindowTest, TheCalendarWizardWritesIntoTheInputWindowAndRunsThere) {
  application.UpdateMenus();
  EXPECT_FALSE(application.Menus().Enabled(10401));  // no input window yet
  QUOBTextDocument* window = NewWindow("PRINT 1\n");
  ASSERT_EQ(GetRunWindows().input_window, window);
  application.UpdateMenus();
  EXPECT_TRUE(application.Menus().Enabled(10401));
  EXPECT_TRUE(application.Menus().Checked(10704));  // "Paste AND Execute" is on at start
  window->SetCaret(window->TextLength());
  dialogs.runner.scripts.push_back(Quarterly("1960"));
  ASSERT_TRUE(application.DoCommand(10401));
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_EQ(window->Editor().GetText().substr(0, 27), "PRINT 1\nCALENDAR(Q) 1960:1\n");
  EXPECT_EQ(language::WorkingCalendar().calendar_class, runtime::kPerYear);
  EXPECT_EQ(language::WorkingCalendar().frequency, 4);
  EXPECT_EQ(language::WorkingCalendar().start_year, 1960);

  // Without "Paste AND Execute" the line is only inserted, left selected, and one undo
  // step takes it away.
  ASSERT_TRUE(application.DoCommand(10704));
  const std::string before = window->Editor().GetText();
  window->SetCaret(window->TextLength());
  dialogs.runner.scripts.push_back(Quarterly("1970"));
  ASSERT_TRUE(application.DoCommand(10401));
  EXPECT_FALSE(RunPending());
  EXPECT_EQ(window->GetSelectedText(), "CALENDAR(Q) 1970:1\n");
  EXPECT_EQ(window->Editor().GetText(), before + "CALENDAR(Q) 1970:1\n");
  std::string step;
  ASSERT_TRUE(window->UndoText(step));
  EXPECT_EQ(step, "Wizard Insertion");
  window->Undo();
  EXPECT_EQ(window->Editor().GetText(), before);
  EXPECT_EQ(language::WorkingCalendar().start_year, 1960);
  ASSERT_TRUE(application.DoCommand(10704));
}

// Every wizard and picker command is taken by the wizard dispatcher; it lands (leaves the
// grey) exactly when its wizard has a launcher.
TEST_F(WizardWindowTest, WizardCommandsLandWithTheirLaunchers) {
  NewWindow("PRINT 1\n");
  application.UpdateMenus();
  for (int command : {10302, 10401, 10402, 10403, 10503, 10504, 10601, 10696}) {
    EXPECT_TRUE(IsWizardCommand(command)) << command;
    EXPECT_EQ(CommandLanded(command), wizards::WizardBuilt(command)) << command;
    EXPECT_EQ(application.Menus().Enabled(command), wizards::WizardBuilt(command)) << command;
  }
  for (int command : {10401, 10402, 10403, 10503}) EXPECT_TRUE(wizards::WizardBuilt(command)) << command;
  EXPECT_FALSE(wizards::WizardBuilt(10504));
  // A command whose wizard is not built is taken and does nothing.
  EXPECT_TRUE(DoWizardCommand(10504));
  EXPECT_FALSE(DoWizardCommand(10301));
}

TEST_F(WizardWindowTest, TheNewProgramsCalendarChoiceWritesIntoTheNewProgramWindow) {
  QUOBTextDocument* first = NewWindow("PRINT 1\n");
  ASSERT_EQ(GetRunWindows().input_window, first);
  ASSERT_TRUE(application.DoCommand(10704));  // only inserted: the text stays to be read
  projects::RegisterProjectDialogDescriptions();
  QUOBTextDocument* program = nullptr;
  projects::GetProjectWindowUi().view_item = [&](projects::QUOBProjectDocument&, int item) {
    if (item != 0) return true;
    program = NewWindow();
    program->OnActivate();
    return true;
  };
  auto choose = [](int source) {
    return [source](fd::EDialog& d, fd::MemoryDialogHost& host) {
      host.SetItemText(4, source == 2 ? "model" : "other");
      host.SetComboSelection(8, source);
      d.Command(d.ItemToId(8), 0);
      fd::PressItem(d, 1);
    };
  };
  projects::QUOBProjectDocument project;
  dialogs.runner.scripts.push_back(choose(2));
  dialogs.runner.scripts.push_back(Quarterly("1980"));
  ASSERT_TRUE(project.NewProgramFile());
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(GetRunWindows().input_window, program);
  EXPECT_EQ(program->Editor().GetText(), "CALENDAR(Q) 1980:1\n");
  EXPECT_EQ(first->Editor().GetText(), "PRINT 1\n");
  // The native data choice without a data-file window: the wizard's message, no file item.
  if (datawindows::QUOBDataDocument::Current() == nullptr) {
    fd::testing::Alerts().clear();
    dialogs.runner.scripts.push_back(choose(1));
    ASSERT_TRUE(project.NewProgramFile());
    EXPECT_EQ(fd::testing::Alerts(),
              std::vector<std::string>{
                  "Open the file with File-Open\nSelect the series you want to read\nThen choose this wizard"});
    EXPECT_EQ(project.Project().LiveCount(), 4);  // two programs and their outputs
  }
  projects::GetProjectWindowUi().view_item = nullptr;
  ASSERT_TRUE(application.DoCommand(10704));
}

}  // namespace
}  // namespace quob::app::runs::testing
