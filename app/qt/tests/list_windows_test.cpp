// The desktop's list windows offscreen: a service's list window shown through the
// installed shower becomes a titled, active sub-window of the MDI area holding the list's
// view, and closing it as the user does takes it out of the frame's documents.
#include "app/qt/list_windows.h"

#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QTest>
#include <memory>

#include "app/quob_application.h"
#include "framework/qt/frame_window.h"
#include "services/browser_windows.h"

namespace quob::app::qt {
namespace {

// A list window whose lines the test does not read.
class Browser : public framework::documents::EListDocument {
 public:
  bool OpenItem(long line) override { return line >= 0; }
};

TEST(DesktopListWindowsTest, AShownBrowserIsAnActiveSubWindowUntilTheUserClosesIt) {
  framework::EApplication& app = *framework::EApplication::Current();
  framework::qt::QtWindowSystem windows;
  app.SetWindowSystem(&windows);
  {
    framework::qt::FrameWindow frame(app, QUOB_BIN_DIR "/");
    windows.Attach(&frame, frame.Mdi());
    frame.resize(800, 600);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    DesktopListWindows lists(app, windows);
    auto browser = std::make_unique<Browser>();
    browser->SetTitle("FRED - Main Categories");
    services::ShowBrowserWindow(std::move(browser));
    ASSERT_EQ(frame.Mdi()->subWindowList().size(), 1);
    QMdiSubWindow* sub = frame.Mdi()->subWindowList().front();
    EXPECT_EQ(sub->windowTitle().toStdString().find("FRED - Main Categories"), 0u);
    EXPECT_NE(dynamic_cast<datawindows::qt::ListLinesView*>(sub->widget()), nullptr);
    EXPECT_EQ(lists.Count(), 1u);
    ASSERT_FALSE(app.Documents().empty());
    EXPECT_EQ(app.Active(), app.Documents().front());

    sub->close();  // as the user closes it
    QTest::qWait(50);
    EXPECT_EQ(lists.Count(), 0u);
    EXPECT_TRUE(frame.Mdi()->subWindowList().empty());
    EXPECT_TRUE(app.Documents().empty());
  }
  QCoreApplication::processEvents();
  app.SetWindowSystem(nullptr);
}

}  // namespace
}  // namespace quob::app::qt
