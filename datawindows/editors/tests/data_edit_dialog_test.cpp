// The layout dialog: its up-down steps, its checks and what it stores in the editor.
#include "datawindows/editors/data_edit_dialog.h"

#include <gtest/gtest.h>

#include "datawindows/editors/ts_edit_document.h"
#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/scripted_dialog_runner.h"
#include "runtime/application_hooks.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;

TEST(DataEditDialog, UpDownSteps) {
  // With a setting of 4, counts up to 4 go by ones (3 to 4, 4 down to 3) and above it by multiples
  // of 4 (4 to 8, 9 up to 12 or down to 8). Below 1 the field becomes empty. With -1, 7 goes to 8.
  struct Case {
    const char* text;
    int step;
    std::int64_t setting;
    const char* result;
  } per_row[] = {
      {"", 1, 4, "1"},  {"0", 1, 4, "1"}, {"", -1, 4, ""},  {"1", -1, 4, ""},   {"3", 1, 4, "4"},
      {"4", 1, 4, "8"}, {"9", 1, 4, "12"}, {"9", -1, 4, "8"}, {"4", -1, 4, "3"}, {"7", 1, -1, "8"},
  };
  for (const Case& c : per_row)
    EXPECT_EQ(DataEditDialogClass::StepPerRow(c.text, c.step, c.setting), c.result) << c.text << " " << c.step;
  // The last argument is the lowest number: an empty field steps up to it, and a step down from it
  // empties the field.
  EXPECT_EQ(DataEditDialogClass::StepBounded("", 1, 4), "4");
  EXPECT_EQ(DataEditDialogClass::StepBounded("4", -1, 4), "");
  EXPECT_EQ(DataEditDialogClass::StepBounded("9", -1, 4), "8");
  EXPECT_EQ(DataEditDialogClass::StepBounded("0", -1, 0), "");
}

TEST(DataEditDialog, AcceptStoresTheLayout) {
  fd::ScriptedDialogRunner runner;
  // The runner is a local of this test, so it is taken out again at the end.
  fd::SetDialogRunner(&runner);
  auto saved = runtime::GetApplicationHooks().alert_box;
  runtime::GetApplicationHooks().alert_box = [](const char*) {};
  TSEditDocument e;
  e.SetSeriesInfo("X", runtime::ECalendar{}, 0);
  e.InitValues();
  e.LayOut(6);
  // Each pair is a dialog item and its text: 4 the numbers per row, 7 the width, 10 the decimals,
  // as the checks below show.
  runner.scripts.push_back(fd::ScriptedDialogRunner::TypeAndAccept({{4, "5"}, {7, "10"}, {10, "3"}}));
  EXPECT_TRUE(ChangeSeriesEditorLayout(e));
  EXPECT_EQ(e.NumbersPerRow(), 5);
  EXPECT_EQ(e.NumberWidth(), 10);
  EXPECT_EQ(e.Decimals(), 3);
  EXPECT_STREQ(e.Picture(), "%6.3lf");  // sign room is kept with fixed decimals
  // Decimal Width 0 selects the general format; a width below 4 keeps the dialog open.
  runner.scripts.push_back(fd::ScriptedDialogRunner::TypeAndAccept({{4, "0"}, {7, "12"}, {10, "0"}}));
  EXPECT_TRUE(ChangeSeriesEditorLayout(e));
  EXPECT_EQ(e.Decimals(), -1);
  // A 0 for the numbers per row gives the 6 that LayOut(6) had asked for, not the 5 of the first
  // dialog.
  EXPECT_EQ(e.NumbersPerRow(), 6);
  runner.scripts.push_back(fd::ScriptedDialogRunner::TypeAndAccept({{4, "2"}, {7, "3"}, {10, "1"}}));
  EXPECT_FALSE(ChangeSeriesEditorLayout(e));
  // The refused 3 isn't stored; the 12 accepted before stays.
  EXPECT_EQ(e.NumberWidth(), 12);
  runtime::GetApplicationHooks().alert_box = saved;
  fd::SetDialogRunner(nullptr);
}

}  // namespace
}  // namespace quob::datawindows
