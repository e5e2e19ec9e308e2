// Scratch windows on the desktop offscreen, with the real interpreter thread: command 10708
// makes one in the MDI area; a line typed and entered runs there, its output right below it,
// and a second line's output lands below that line; closing the window deletes it.
#include "app/qt/desktop_scratch_windows.h"

#include <Qsci/qsciscintilla.h>

#include <QTest>

#include "app/qt/tests/desktop_run_fixture.h"

namespace quob::app::qt {
namespace {

using DesktopScratchWindowsTest = testing::DesktopRunTest;

TEST_F(DesktopScratchWindowsTest, Command10708MakesAWindowWhoseLinesGetTheirOutputRightBelowThem) {
  DesktopScratchWindows scratches(application, windows);
  InstallScratchCommand(application, scratches);
  application.HandleCommand(10708);
  ASSERT_EQ(scratches.Windows().size(), 1u);
  runs::qt::QtScratchWindow* scratch = scratches.Windows()[0];
  QMdiSubWindow* sub = SubWindowOf(scratch);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->widget(), &scratch->Widget());
  EXPECT_EQ(sub->windowTitle().toStdString(), scratch->Title());
  EXPECT_EQ(scratch->Title().substr(0, 8), "scratch.");

  QTest::keyClicks(&scratch->Widget(), "display 6*7");
  QTest::keyClick(&scratch->Widget(), Qt::Key_Return);
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  std::string text = scratch->Editor().GetText();
  ASSERT_EQ(text.substr(0, 12), "display 6*7\n") << text;
  const std::size_t answer = text.find("42", 12);
  ASSERT_NE(answer, std::string::npos) << text;
  EXPECT_EQ(text.find('\n', 12), text.find('\n', answer)) << "the output is the line right below: " << text;

  // A line typed at the top runs there; its output comes right below it, above the first.
  scratch->Editor().SetText("display 5+5\n" + text);
  scratch->Select(0, 0);
  ASSERT_TRUE(scratch->ExecuteInstructions());
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  text = scratch->Editor().GetText();
  const std::size_t ten = text.find("10");
  ASSERT_NE(ten, std::string::npos) << text;
  EXPECT_LT(ten, text.find("display 6*7")) << text;
  EXPECT_TRUE(runs::GetRunWindows().output_window != scratch);

  sub->close();
  ASSERT_TRUE(Pump([&] { return scratches.Windows().empty(); }));
  application.window_command = nullptr;
}

}  // namespace
}  // namespace quob::app::qt
