// The empty desktop frame as the program opens it (its menus, button bar and status bar
// from the program's tables), on a real X server of 1280 x 800 that
// testing/run_screenshot_test.sh starts: a screenshot for a person and for the pixel probes of
// probe_desktop_screenshot.py, with the bands' rectangles beside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/qt/desktop_views.h"
#include "app/tests/app_test_support.h"
#include "framework/metrics/qt/qt_font_metrics.h"
#include "framework/qt/frame_window.h"
#include "framework/qt/palette_colour_source.h"
#include "framework/qt/qt_window_system.h"

namespace quob::app::qt {
namespace {

// A widget's rectangle in the frame's coordinates, as JSON.
std::string Box(const QWidget& w, const QWidget& frame) {
  const QPoint at = w.mapTo(&frame, QPoint(0, 0));
  return "[" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ", " + std::to_string(w.width()) + ", " +
         std::to_string(w.height()) + "]";
}

TEST(Screenshot, EmptyDesktopFrame) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  if (!folder) GTEST_SKIP() << "run by testing/run_screenshot_test.sh under xvfb-run";
  const std::string dir = folder;
  app_testing::TempFolder settings;
  QUOBAppl application(QUOB_SOURCE_DIR "/framework/quob");
  application.StartUp(settings.File("quob.conf"));
  framework::qt::QtWindowSystem windows;
  framework::qt::PaletteColourSource colours;
  framework::qt::QtFontMetrics metrics;
  framework::InstallTextMetrics(&metrics);
  application.SetWindowSystem(&windows);
  application.SetColourSource(&colours);
  {
    const framework::qt::FrameTables tables = ApplicationFrameTables();
    framework::qt::FrameWindow frame(application, application.ProgramFolder(), &tables);
    windows.Attach(&frame, frame.Mdi());
    const DesktopViews views(application, frame);
    frame.Status()->SetText("Ready");
    frame.setGeometry(0, 0, 1280, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::qWait(300);
    frame.grab().save(QString::fromStdString(dir + "/desktop_empty.png"));
    std::ofstream meta(dir + "/desktop_empty.json");
    meta << "{\"size\": [" << frame.width() << ", " << frame.height() << "], \"menu\": " << Box(*frame.menuBar(), frame)
         << ", \"tools\": " << Box(*frame.Tools(), frame) << ", \"status\": " << Box(*frame.Status(), frame)
         << ", \"area\": " << Box(*frame.Mdi(), frame) << "}\n";
  }
  application.SetColourSource(nullptr);
  application.SetWindowSystem(nullptr);
  framework::InstallTextMetrics(nullptr);
}

}  // namespace
}  // namespace quob::app::qt
