// Program windows on the desktop offscreen (the Qt application is the one frame_drops_test.cpp's
// environment starts), with the real interpreter thread: files open by kind in the MDI area,
// a closed window leaves the documents and is deleted, and Enter runs a line.
#include "app/qt/desktop_text_windows.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "app/runs/run_control.h"
#include "app/runs/run_output_channel.h"
#include "app/runs/run_windows.h"
#include "app/qt/tests/desktop_run_fixture.h"
#include "app/tests/app_test_support.h"
#include "framework/qt/frame_window.h"
#include "runtime/units/window_device.h"

namespace quob::app::qt {
namespace {

class DesktopTextWindowsTest : public testing::DesktopRunTest {
 protected:
  std::string Write(const char* name, const char* text) {
    const std::string path = folder.File(name);
    std::ofstream(path) << text;
    return path;
  }
  QList<QMdiSubWindow*> SubWindows() const { return frame->Mdi()->subWindowList(); }
  bool IsDocument(const framework::EDocument* document) const {
    const auto& list = application.Documents();
    return std::find(list.begin(), list.end(), document) != list.end();
  }
};

TEST_F(DesktopTextWindowsTest, ProgramAndTextFilesOpenInProgramWindowsOfTheMdiAreaTitledWithTheirNames) {
  const std::string program = Write("growth.qpf", "display 2*3\n");
  const std::string notes = Write("notes.txt", "plain notes\n");
  ASSERT_TRUE(application.OpenFileShown(program, 0, true));
  ASSERT_TRUE(application.OpenFile(notes, 0));  // not shown: opened without activating
  const std::vector<runs::qt::QtProgramWindow*> opened = texts->Windows();
  ASSERT_EQ(opened.size(), 2u);
  ASSERT_EQ(SubWindows().size(), 2);
  const char* names[] = {"growth.qpf", "notes.txt"};
  const char* contents[] = {"display 2*3\n", "plain notes\n"};
  for (std::size_t k = 0; k < 2; ++k) {
    QMdiSubWindow* sub = windows.WindowOf(opened[k]);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->widget(), &opened[k]->Widget());  // the editor fills the sub-window
    EXPECT_TRUE(opened[k]->Title().ends_with(names[k])) << opened[k]->Title();
    EXPECT_EQ(sub->windowTitle().toStdString(), opened[k]->DisplayTitle());
    EXPECT_EQ(opened[k]->Editor().GetText(), contents[k]);
    EXPECT_FALSE(opened[k]->IsModified());
    EXPECT_TRUE(IsDocument(opened[k]));
  }
  EXPECT_EQ(application.Active(), opened[0]);
  // The first window opened takes the input and output roles.
  EXPECT_EQ(runs::GetRunWindows().input_window, opened[0]);

  // A file that cannot be read opens nothing.
  EXPECT_FALSE(application.OpenFileShown(folder.File("missing.qpf"), 0, true));
  EXPECT_EQ(texts->Windows().size(), 2u);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "Can't Open " + folder.File("missing.qpf"));
}

TEST_F(DesktopTextWindowsTest, AClosedWindowLeavesTheDocumentsAndIsDeletedWithItsSubWindow) {
  ASSERT_TRUE(application.OpenFileShown(Write("a.qpf", "x\n"), 0, true));
  ASSERT_TRUE(application.OpenFileShown(Write("b.txt", "y\n"), 0, true));
  runs::qt::QtProgramWindow* first = texts->Windows()[0];
  runs::qt::QtProgramWindow* second = texts->Windows()[1];
  windows.WindowOf(second)->close();  // the user closes it on its title bar
  EXPECT_FALSE(IsDocument(second));
  EXPECT_TRUE(IsDocument(first));
  ASSERT_EQ(texts->Windows().size(), 1u);
  ASSERT_TRUE(Pump([this] { return SubWindows().size() == 1; }));
  EXPECT_EQ(SubWindows()[0]->widget(), &first->Widget());
  EXPECT_EQ(runs::GetRunWindows().alive, std::vector<runs::QUOBTextDocument*>{first});
  // The frame's Close command on the active window does the same.
  application.ActivateDocument(first);
  application.HandleCommand(10005);
  EXPECT_TRUE(texts->Windows().empty());
  EXPECT_TRUE(application.Documents().empty());
  EXPECT_TRUE(Pump([this] { return SubWindows().empty(); })) << SubWindows().size();
  EXPECT_TRUE(Pump([] { return runs::GetRunWindows().alive.empty(); })) << runs::GetRunWindows().alive.size();
}

TEST_F(DesktopTextWindowsTest, EnterInTheProgramWindowRunsTheLineOnTheInterpreterThread) {
  ASSERT_TRUE(application.OpenFileShown(Write("empty.qpf", ""), 0, true));
  runs::qt::QtProgramWindow* window = texts->Windows()[0];
  ASSERT_EQ(runs::GetRunWindows().output_window, window);
  QTest::keyClicks(&window->Widget(), "display 1+1");
  QTest::keyClick(&window->Widget(), Qt::Key_Return);
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  const std::string text = window->Editor().GetText();
  EXPECT_EQ(text.substr(0, 12), "display 1+1\n");
  EXPECT_NE(text.find("2", 12), std::string::npos) << text;
}

TEST_F(DesktopTextWindowsTest, TheStartOpensTheGivenFilesInsteadOfANewInputWindowAndCommand10004MakesOne) {
  runtime::Settings().new_wind = 1;
  const std::string first = Write("first.qpf", "1\n"), second = Write("second.src", "2\n");
  const char* arguments[] = {first.c_str(), second.c_str()};
  application.ParseCommandLine(arguments);
  texts->OpenAtStart();
  ASSERT_EQ(texts->Windows().size(), 2u);
  EXPECT_EQ(application.Active(), texts->Windows()[0]);
  EXPECT_EQ(runtime::Settings().new_wind, 1);  // the setting itself is kept
  application.HandleCommand(10004);
  ASSERT_EQ(texts->Windows().size(), 3u);
  runs::qt::QtProgramWindow* made = texts->Windows()[2];
  EXPECT_EQ(application.Active(), made);
  EXPECT_TRUE(made->Untitled());
  EXPECT_NE(windows.WindowOf(made), nullptr);
  // Use for Input moves the input role to the active window.
  application.HandleCommand(10702);
  EXPECT_EQ(runs::GetRunWindows().input_window, made);
}

TEST_F(DesktopTextWindowsTest, WithoutFilesTheStartMakesTheNewInputWindow) {
  runtime::Settings().new_wind = 1;
  texts->OpenAtStart();
  ASSERT_EQ(texts->Windows().size(), 1u);
  EXPECT_EQ(runs::GetRunWindows().input_window, texts->Windows()[0]);
  EXPECT_EQ(application.Active(), texts->Windows()[0]);
}

}  // namespace
}  // namespace quob::app::qt
