// "Edit Series" headless through the scripted runner: the DEDIT file's series that are not
// deleted as the list, a pick copied into the name, a double click that accepts, a typed
// name upper-cased, an invalid name refused with the dialog kept open, and Cancel.
#include "datawindows/dialogs/edit_series_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "datafiles/dedit/dedit.h"
#include "framework/dialogs/tests/dialog_test_support.h"

namespace quob::datawindows {
namespace {

namespace fs = std::filesystem;
using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;
using framework::dialogs::testing::Alerts;

class EditSeriesDialogTest : public ::testing::Test {
 protected:
  EditSeriesDialogTest() {
    fs::create_directories(folder_);
    EXPECT_TRUE(datafiles::OpenDeditFile((folder_ / "d.quo").c_str(), true, false));
    for (const char* name : {"GDP", "OLD", "CPI"}) datafiles::CurrentDedit()->NewSeries(name);
    datafiles::Dedit& d = *datafiles::CurrentDedit();
    d.DeleteEntry(d.FindSeries("OLD"));
  }
  ~EditSeriesDialogTest() override {
    datafiles::ResetDedit();
    fs::remove_all(folder_);
  }
  const fs::path folder_ = fs::temp_directory_path() / ("edit_series_dialog_" + std::to_string(std::random_device{}()));
  framework::dialogs::testing::DialogFixture dialogs;
};

// Picks row k of the list (0-based) as a click, or as a double click that accepts.
void Pick(EDialog& dialog, int row, bool double_click) {
  auto& d = static_cast<EditSeriesDialogClass&>(dialog);
  d.List().Items().SelectRange(row, row, 1);
  d.List().mouse_state = double_click ? 2 : 1;
  PressItem(dialog, 5);
}

TEST_F(EditSeriesDialogTest, NamesComeFromTheListOrAreTyped) {
  const struct {
    const char* what;
    std::function<void(EDialog&, MemoryDialogHost&)> script;
    bool ok;
    const char* name;
  } cases[] = {
      {"the list and the empty name",
       [](EDialog& dialog, MemoryDialogHost& host) {
         auto& d = static_cast<EditSeriesDialogClass&>(dialog);
         EXPECT_EQ(d.List().Items().Count(), 2);  // OLD is deleted
         char line[framework::lists::kLineBufferSize];
         d.List().GetLineText(d.List().Items().KeyAt(1), line);
         EXPECT_STREQ(line, "CPI");
         EXPECT_EQ(host.ItemText(4), "");
         PressItem(dialog, 1);  // an empty name is refused
         EXPECT_EQ(Alerts().size(), 1u);
         PressItem(dialog, 2);
       },
       false, ""},
      {"a click fills the name, OK takes it",
       [](EDialog& dialog, MemoryDialogHost& host) {
         Pick(dialog, 1, false);
         EXPECT_EQ(host.ItemText(4), "CPI");
         PressItem(dialog, 1);
       },
       true, "CPI"},
      {"a double click accepts", [](EDialog& dialog, MemoryDialogHost&) { Pick(dialog, 0, true); }, true, "GDP"},
      {"a typed new name, upper-cased",
       [](EDialog& dialog, MemoryDialogHost& host) {
         host.SetItemText(4, "money");
         PressItem(dialog, 1);
       },
       true, "MONEY"},
      {"an invalid name keeps the dialog open",
       [](EDialog& dialog, MemoryDialogHost& host) {
         host.SetItemText(4, "9x");
         PressItem(dialog, 1);
         EXPECT_FALSE(Alerts().empty());
         host.SetItemText(4, "x9");
         PressItem(dialog, 1);
       },
       true, "X9"},
      {"Cancel", framework::dialogs::ScriptedDialogRunner::Press(2), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Alerts().clear();
    dialogs.runner.scripts.push_back(c.script);
    std::string name = "unchanged";
    EXPECT_EQ(RunEditSeriesDialog(*datafiles::CurrentDedit(), name), c.ok);
    EXPECT_EQ(name, c.ok ? c.name : "unchanged");
  }
  EXPECT_EQ(dialogs.runner.titles.back(), "Edit Series");
}

}  // namespace
}  // namespace quob::datawindows
