// The desktop's views over a frame offscreen (the Qt application is the one that
// frame_drops_test.cpp's environment starts for this program): while they live, dialogs,
// choosers, the question box and the display's measures are the Qt ones and the tool bar
// shows the string table's tips; after them the headless ones are back.
#include "app/qt/desktop_views.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <memory>

#include "app/menus/application_menu.h"
#include "app/tests/app_test_support.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/display/surface/display_font.h"
#include "framework/menus/tool_bar.h"
#include "framework/metrics/qt/qt_font_metrics.h"
#include "framework/metrics/text_metrics.h"
#include "framework/qt/frame_window.h"

namespace quob::app::qt {
namespace {

TEST(DesktopViews, InstallTheQtViewsForTheFrameAndPutTheHeadlessOnesBack) {
  ASSERT_NE(qApp, nullptr);
  app_testing::TempFolder folder;
  QUOBAppl application(QUOB_SOURCE_DIR "/framework/quob");  // its resources are the sources'
  application.StartUp(folder.File("quob.conf"));
  framework::qt::QtFontMetrics metrics;
  framework::InstallTextMetrics(&metrics);
  {
    framework::qt::FrameWindow frame(application, application.ProgramFolder());
    {
      const DesktopViews views(application, frame);
      EXPECT_EQ(&framework::dialogs::CurrentDialogRunner(), &framework::dialogs::qt::QtRunner());
      EXPECT_EQ(framework::dialogs::qt::QtDialogRunner::CurrentDialogWindow(), &frame);
      // The services' dialogs are there for "Data Browsers".
      EXPECT_TRUE(framework::dialogs::LoadDialogTemplate("OECDDialog").has_value());
      EXPECT_TRUE(framework::dialogs::LoadDialogTemplate("FameDocDialog").has_value());

      // Widths are the metrics service's, for the font's pixels turned to points.
      const framework::display::TextWidthHook& width = framework::display::TextWidthMeasurer();
      ASSERT_TRUE(width);
      const painter::FontChoice font{"Calibri", 16, true, false};
      const framework::FontDescription description =
          DescriptionOfFont(font, framework::qt::QtFontMetrics::DotsPerInch());
      EXPECT_EQ(width(font, "Residual sum of squares"),
                framework::TextMetrics().TextWidth(description, "Residual sum of squares"));
      EXPECT_GT(width(font, "Residual sum of squares"), width(font, "Residual"));

      // A document's buttons reach the frame's tool bar with their tips from the string table.
      framework::menus::ToolButton buttons[3];
      buttons[0].image = 104;
      buttons[0].command = 4;
      buttons[1].image = 111;
      buttons[1].command = 1;
      buttons[2].command = -1;
      framework::menus::ToolBarDescription tools{buttons, "Test", false};
      ASSERT_NE(framework::menus::CurrentToolBar(), nullptr);
      framework::menus::CurrentToolBar()->SetDocumentButtons(&tools);
      QStringList tips;
      for (QAction* action : frame.Tools()->actions()) tips << action->toolTip();
      EXPECT_EQ(tips, (QStringList{"Copy", "Open"}));
      framework::menus::CurrentToolBar()->RemoveDocumentButtons();
    }
    EXPECT_NE(&framework::dialogs::CurrentDialogRunner(), &framework::dialogs::qt::QtRunner());
    EXPECT_FALSE(framework::display::TextWidthMeasurer());
  }
  EXPECT_EQ(framework::menus::CurrentToolBar(), nullptr);
  framework::InstallTextMetrics(nullptr);
}

// The frame built from the program's tables: nested popups, "&Batch Mode" and File Open
// with its key, the recent lists as sub-menus, and every key of ApplAccTable a shortcut.
TEST(DesktopViews, TheFrameBuildsItsMenusAndKeysFromTheProgramsTables) {
  ASSERT_NE(qApp, nullptr);
  app_testing::TempFolder folder;
  QUOBAppl application(QUOB_SOURCE_DIR "/framework/quob");
  application.StartUp(folder.File("quob.conf"));
  const framework::qt::FrameTables tables = ApplicationFrameTables();
  framework::qt::FrameWindow frame(application, application.ProgramFolder(), &tables);
  ASSERT_NE(frame.ActionOf(10110), nullptr);
  EXPECT_EQ(frame.ActionOf(10110)->text(), "&Batch Mode");
  ASSERT_NE(frame.ActionOf(10002), nullptr);
  EXPECT_EQ(frame.ActionOf(10002)->text(), "&Open...\tCtrl+O");
  ASSERT_NE(frame.RecentFilesMenu(), nullptr);
  ASSERT_NE(frame.RecentFoldersMenu(), nullptr);
  EXPECT_EQ(frame.ActionOf(10003), nullptr);  // a sub-menu, not a command

  QStringList top;
  for (QAction* action : frame.menuBar()->actions()) top << action->text();
  EXPECT_EQ(top.front(), "&File");
  EXPECT_EQ(top.back(), "&Help");
  EXPECT_EQ(top.size(), 9);
  // "Go to" is a sub-menu of "&Edit", and the command after its end is back in "&Edit".
  QMenu* edit = frame.menuBar()->actions()[1]->menu();
  ASSERT_NE(edit, nullptr);
  bool go_to = false;
  for (QAction* action : edit->actions()) go_to |= action->text() == "Go to" && action->menu() != nullptr;
  EXPECT_TRUE(go_to);

  ASSERT_EQ(frame.Shortcuts().size(), ApplAccTable().size());
  for (std::size_t i = 0; i < ApplAccTable().size(); ++i)
    EXPECT_EQ(frame.Shortcuts()[i]->key(), QKeySequence(QString::fromLatin1(ApplAccTable()[i].key)));
}

TEST(DesktopViews, AFontsPixelsBecomeWholePointsAtTheScreensResolution) {
  const struct {
    int pixels, dpi;
    bool bold;
    int points, weight;
  } cases[] = {
      {16, 96, false, 12, 400}, {13, 96, true, 10, 700}, {20, 120, false, 12, 400},
      {16, 0, false, 12, 400},  // no resolution known: 96
  };
  for (const auto& c : cases) {
    const framework::FontDescription d = DescriptionOfFont({"Arial", c.pixels, c.bold, true}, c.dpi);
    EXPECT_EQ(d.face, "Arial");
    EXPECT_EQ(d.points, c.points) << c.pixels << " at " << c.dpi;
    EXPECT_EQ(d.weight, c.weight);
    EXPECT_TRUE(d.italic);
  }
}

}  // namespace
}  // namespace quob::app::qt
