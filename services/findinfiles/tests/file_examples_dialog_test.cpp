// The find-in-files dialog headless: settings shown and stored, the find history, a bad
// expression's message keeping the dialog open, and the command's "Not found".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "framework/dialogs/tests/dialog_test_support.h"
#include "runtime/search_folders.h"
#include "services/browser_windows.h"
#include "services/findinfiles/examples_browser.h"
#include "services/findinfiles/file_examples_dialog.h"
#include "services/findinfiles/find_in_files_hooks.h"
#include "services/findinfiles/find_in_files_settings.h"

namespace quob::services::findinfiles {
namespace {

using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;
using framework::dialogs::testing::Alerts;
using framework::dialogs::testing::DialogFixture;
namespace fs = std::filesystem;

// Drives the dialog through scripts that play the user, with the real search run on a small
// folder. The history and the shown browser are globals because the hook that hands out the
// history is a plain function pointer and its lambda can capture nothing. The fixture installs
// both hooks and resets the process-wide settings before a test and again after it, so nothing
// carries over to the next one.
std::vector<std::string> g_history;
std::unique_ptr<framework::documents::EListDocument> g_shown;

class FileExamplesDialogTest : public ::testing::Test {
 protected:
  FileExamplesDialogTest() {
    RegisterFileExamplesDescription();
    // The settings outlive a dialog, so values from an earlier test would otherwise show up in
    // OnInit.
    FindSettings() = FindInFilesSettings{};
    g_history = {"old", "linreg"};
    GetFindInFilesHooks().find_history = [] { return &g_history; };
    SetBrowserShower([](std::unique_ptr<framework::documents::EListDocument> w) { g_shown = std::move(w); });
    runtime::ClearSearchFolders();
  }
  ~FileExamplesDialogTest() override {
    GetFindInFilesHooks() = FindInFilesHooks{};
    SetBrowserShower(nullptr);
    g_shown.reset();
    runtime::ClearSearchFolders();
    FindSettings() = FindInFilesSettings{};
  }
  DialogFixture dialogs;
};

TEST_F(FileExamplesDialogTest, BadExpressionKeepsTheDialogOpenThenTheSearchRuns) {
  const fs::path root = fs::temp_directory_path() / "quob_find_dialog";
  fs::create_directories(root);
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the search opens it.
  std::ofstream(root / "a.qpf") << "x\nLINREG y\n";
  runtime::AddSearchFolder(root.c_str());
  dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
    EXPECT_EQ(host.ItemText(8), root.string());  // the first procedure folder
    EXPECT_EQ(host.Check(12), 1);
    EXPECT_EQ(host.Check(6), 0);
    dialog.SetCheck(6, 1);  // a click: the box checks itself
    PressItem(dialog, 6);
    // The open group is never closed, so Validate refuses OK and the same script can go on to
    // correct the text.
    host.SetItemText(4, "\\(lin");
    PressItem(dialog, 1);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Unmatched \\("});
    host.SetItemText(4, "l.nreg");
    PressItem(dialog, 1);
  });
  RunFileExamplesDialog();
  EXPECT_EQ(dialogs.runner.titles, std::vector<std::string>{"Find in Files"});
  EXPECT_TRUE(FindSettings().regular_expression);
  EXPECT_EQ(FindSettings().text, "l.nreg");
  EXPECT_EQ(FindSettings().folder, root.string());
  EXPECT_EQ(g_history, (std::vector<std::string>{"old", "linreg", "l.nreg"}));
  ASSERT_NE(g_shown, nullptr);
  auto* browser = dynamic_cast<ExamplesBrowser*>(g_shown.get());
  ASSERT_NE(browser, nullptr);
  std::string text;
  bool selected = false;
  ASSERT_TRUE(browser->GetLine(0, text, selected));
  EXPECT_EQ(text, "a.qpf(2)\tLINREG y");  // not case sensitive
  EXPECT_EQ(browser->Title(), "Search Results: l.nreg");

  // A text already in the history is not added again; nothing found is "Not found".
  Alerts().clear();
  g_shown.reset();
  dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
    // The second dialog starts from what the first one stored, so the expression box is still
    // checked.
    EXPECT_EQ(host.Check(6), 1);
    dialog.SetCheck(6, 0);
    host.SetItemText(4, "old");
    PressItem(dialog, 1);
  });
  RunFileExamplesDialog();
  EXPECT_EQ(g_history.size(), 3u);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Not found"});
  // The command returns before it reaches ShowBrowserWindow, so nothing has replaced the pointer
  // reset above.
  EXPECT_EQ(g_shown, nullptr);
  fs::remove_all(root);
}

}  // namespace
}  // namespace quob::services::findinfiles
