// Three document windows tiled horizontally on a real X server (testing/run_screenshot_test.sh starts
// one): a screenshot for a person and for the pixel probes of probe_tiled.py.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/application.h"
#include "framework/qt/document_subwindow.h"
#include "framework/qt/frame_window.h"
#include "framework/qt/qt_window_system.h"

namespace quob::framework::qt {
namespace {

struct Tiled : EDocument {};

TEST(Screenshot, ThreeWindowsTiledHorizontally) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  if (!folder) GTEST_SKIP() << "run by testing/run_screenshot_test.sh under xvfb-run";
  const std::string dir = folder;
  EApplication& app = *EApplication::Current();
  QtWindowSystem windows;
  app.SetWindowSystem(&windows);
  Tiled one, two, three;
  {
    FrameWindow frame(app, QUOB_BIN_DIR "/");
    windows.Attach(&frame, frame.Mdi());
    frame.resize(900, 700);
    // A background found nowhere else, so the probes see the gaps between the windows.
    frame.Mdi()->setBackground(QColor(0, 128, 128));
    for (auto [document, title] : {std::pair<EDocument*, const char*>{&one, "first.qpf"}, {&two, "Output"}, {&three, "third.qpf"}})
      frame.Mdi()->addSubWindow(new DocumentSubWindow(app, windows, document, title))->show();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    windows.Arrange(Arrangement::kTileHorizontal);
    QTest::qWait(300);
    frame.grab().save(QString::fromStdString(dir + "/frame_tiled.png"));
    const QWidget* area = frame.Mdi()->viewport();
    const QPoint at = area->mapTo(&frame, QPoint(0, 0));
    std::ofstream meta(dir + "/tiled.json");
    meta << "{\"area\": [" << at.x() << ", " << at.y() << ", " << area->width() << ", " << area->height() << "]}\n";
    for (EDocument* d : std::vector<EDocument*>(app.Documents())) app.RemoveDocument(d);
    QCoreApplication::processEvents();
  }
  app.SetWindowSystem(nullptr);
}

}  // namespace
}  // namespace quob::framework::qt
