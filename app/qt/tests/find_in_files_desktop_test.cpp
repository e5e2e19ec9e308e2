// Find in files on the desktop offscreen: "Find in Files..." (10698) runs its dialog and
// lists the hits in a list window of the frame; Enter on a hit opens its file in a program
// window with the caret at the hit's line and column, first in the recent files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <fstream>

#include "app/find_in_files_hooks.h"
#include "app/qt/desktop_text_windows.h"
#include "app/qt/list_windows.h"
#include "app/qt/tests/desktop_run_fixture.h"
#include "datawindows/qt/list_lines_view.h"
#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/scripted_dialog_runner.h"
#include "framework/qt/frame_window.h"
#include "services/findinfiles/file_examples_dialog.h"
#include "services/findinfiles/find_in_files_settings.h"

namespace quob::app::qt {
namespace {

using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;

constexpr int kFindInFilesCommand = 10698;

class FindInFilesDesktopTest : public testing::DesktopRunTest {
 protected:
  void SetUp() override {
    DesktopRunTest::SetUp();
    // Scripted dialogs; their alerts reach the frame, whose sink fills alerts.
    framework::dialogs::SetDialogRunner(&runner);
    frame->resize(800, 600);
    lists = std::make_unique<DesktopListWindows>(application, windows);
    InstallFindHitOpener(&application);
    services::findinfiles::RegisterFileExamplesDescription();
  }
  void TearDown() override {
    InstallFindHitOpener(nullptr);
    lists.reset();
    services::findinfiles::FindSettings() = services::findinfiles::FindInFilesSettings{};
    framework::dialogs::SetDialogRunner(nullptr);
    DesktopRunTest::TearDown();
  }

  framework::dialogs::ScriptedDialogRunner runner;
  std::unique_ptr<DesktopListWindows> lists;
};

TEST_F(FindInFilesDesktopTest, TheCommandListsTheHitsAndEnterOpensOneAtItsLineAndColumn) {
  const std::string path = folder.File("growth.qpf");
  std::ofstream(path, std::ios::binary) << "calendar 1990:1\r\n\r\nset y = x\r\n\tdo linreg y\r\n";
  runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(4, "LINREG");  // case does not count
    host.SetItemText(8, folder.File(""));
    PressItem(dialog, 1);
  });
  application.HandleCommand(kFindInFilesCommand);
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 1);
  QMdiSubWindow* sub = frame->Mdi()->subWindowList().front();
  EXPECT_EQ(sub->windowTitle().toStdString().find("Search Results: LINREG"), 0u) << sub->windowTitle().toStdString();
  auto* view = dynamic_cast<datawindows::qt::ListLinesView*>(sub->widget());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Lines().Count(), 1);
  EXPECT_EQ(view->Field(0, 0) + "|" + view->Field(0, 1), "growth.qpf(4)| do linreg y");

  view->setFocus();
  QTest::keyClick(view, Qt::Key_Down);
  ASSERT_EQ(view->FocusLine(), 0);
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_EQ(texts->Windows().size(), 1u);
  runs::qt::QtProgramWindow* program = texts->Windows()[0];
  EXPECT_EQ(application.Active(), program);
  EXPECT_TRUE(program->Title().ends_with("growth.qpf")) << program->Title();
  // Line 4 starts at 30 (CR LF line ends); "linreg" stands at column 5 of it.
  const editor::IEditor& editor = program->Editor();
  EXPECT_EQ(editor.PositionFromLine(3), 30);
  EXPECT_EQ(editor.Caret(), 34);
  EXPECT_EQ(editor.SelectionStart(), 34);
  framework::RecentFile first;
  ASSERT_TRUE(application.GetFile(0, first));
  EXPECT_EQ(first.path, path);
  EXPECT_EQ(first.code, 2);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(FindInFilesDesktopTest, NothingFoundIsTheAlertAndNoWindow) {
  std::ofstream(folder.File("a.qpf")) << "display 1\n";
  runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(4, "garch");
    host.SetItemText(8, folder.File(""));
    PressItem(dialog, 1);
  });
  application.HandleCommand(kFindInFilesCommand);
  EXPECT_TRUE(frame->Mdi()->subWindowList().empty());
  EXPECT_EQ(alerts, std::vector<std::string>{"Not found"});
}

}  // namespace
}  // namespace quob::app::qt
