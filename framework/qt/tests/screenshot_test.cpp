// The frame with two document windows under a dark test palette, on a real X server
// (testing/run_screenshot_test.sh starts one): screenshots for a person and for the pixel probes of
// probe_screenshot.py, and the dark title-bar hint read back with xprop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/application.h"
#include "framework/qt/document_subwindow.h"
#include "framework/qt/frame_window.h"
#include "framework/qt/palette_colour_source.h"
#include "framework/qt/qt_window_system.h"
#include "runtime/settings/settings_table.h"

namespace quob::framework::qt {
namespace {

// Gives back what the command printed on standard output. A pipe that can't be opened yields an
// empty string and the exit status is dropped, so callers judge by the text alone.
std::string Shell(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// The 2>&1 folds xprop's own errors into the result, so they show up in the message of a failed
// expectation.
std::string ThemeVariant(const QWidget& w) {
  return Shell("xprop -id " + std::to_string(w.winId()) + " _GTK_THEME_VARIANT 2>&1");
}

// setColor without a colour group sets the role for active, inactive and disabled widgets alike.
QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(45, 45, 48));
  p.setColor(QPalette::WindowText, QColor(235, 235, 235));
  p.setColor(QPalette::Base, QColor(30, 30, 30));
  p.setColor(QPalette::Text, QColor(230, 230, 230));
  p.setColor(QPalette::Button, QColor(60, 60, 64));
  p.setColor(QPalette::ButtonText, QColor(235, 235, 235));
  p.setColor(QPalette::Light, QColor(110, 110, 116));
  p.setColor(QPalette::Dark, QColor(15, 15, 15));
  p.setColor(QPalette::Highlight, QColor(38, 79, 120));
  p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
  p.setColor(QPalette::Link, QColor(86, 156, 214));
  return p;
}

// The rectangle of a widget in the frame's coordinates, as JSON.
std::string Box(const QWidget& w, const QWidget& frame) {
  // mapTo needs the frame to be an ancestor of the widget.
  const QPoint at = w.mapTo(&frame, QPoint(0, 0));
  return "[" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ", " + std::to_string(w.width()) + ", " +
         std::to_string(w.height()) + "]";
}

struct Plain : EDocument {};

TEST(Screenshot, FrameWithTwoDocumentWindows) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  // GTEST_SKIP returns from the test, so without the variable neither the palette nor the
  // application is touched.
  if (!folder) GTEST_SKIP() << "run by testing/run_screenshot_test.sh under xvfb-run";
  const std::string dir = folder;
  // Set before the frame is built, so its widgets start out with the dark colours.
  QApplication::setPalette(DarkPalette());
  EApplication& app = *EApplication::Current();
  QtWindowSystem windows;
  PaletteColourSource colours;
  app.SetWindowSystem(&windows);
  app.SetColourSource(&colours);
  runtime::Settings().light_mode = 0;
  // The documents are declared outside the block because the windows inside it hold their
  // addresses and must be gone first.
  Plain one, two;
  {
    FrameWindow frame(app, QUOB_BIN_DIR "/");
    windows.Attach(&frame, frame.Mdi());
    frame.Status()->SetText("Ready");
    frame.resize(1024, 700);
    auto* a = new DocumentSubWindow(app, windows, &one, "longley.qpf");
    auto* b = new DocumentSubWindow(app, windows, &two, "Output");
    // The MDI area becomes the parent of each added window and deletes it, hence no delete here.
    frame.Mdi()->addSubWindow(a);
    frame.Mdi()->addSubWindow(b);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // The two windows overlap on purpose-sized rectangles: the first ends at x 480 and y 320, the
    // second starts at 260 and 150, which leaves a shared area of 220 by 170.
    a->setGeometry(20, 20, 460, 300);
    b->setGeometry(260, 150, 460, 300);
    a->show();
    b->show();
    // qWait runs the event loop, so pending layout and painting are done before the property is
    // read and the picture taken.
    QTest::qWait(300);

    // The search includes the quotes xprop prints around a string value. The streamed second call
    // runs only when the check fails.
    EXPECT_NE(ThemeVariant(frame).find("\"dark\""), std::string::npos) << ThemeVariant(frame);
    frame.grab().save(QString::fromStdString(dir + "/frame_dark.png"));
    runtime::Settings().light_mode = 1;
    // update() merely queues a repaint with the changed setting; the wait below lets it happen.
    a->widget()->update();
    b->widget()->update();
    QTest::qWait(100);
    frame.grab().save(QString::fromStdString(dir + "/frame_lightmode.png"));
    runtime::Settings().light_mode = 0;

    // A palette change sets the hint again.
    Shell("xprop -id " + std::to_string(frame.winId()) + " -remove _GTK_THEME_VARIANT");
    // Proves the hint is really gone, so the last check can't pass on the old value.
    EXPECT_EQ(ThemeVariant(frame).find("\"dark\""), std::string::npos);
    QPalette other = DarkPalette();
    // One colour differs from the palette in force, which makes this a real change and not the
    // same palette set again.
    other.setColor(QPalette::Base, QColor(20, 22, 24));
    QApplication::setPalette(other);
    QTest::qWait(100);
    EXPECT_NE(ThemeVariant(frame).find("\"dark\""), std::string::npos) << ThemeVariant(frame);

    std::ofstream meta(dir + "/frame.json");
    meta << "{\"size\": [" << frame.width() << ", " << frame.height() << "], \"menu\": " << Box(*frame.menuBar(), frame)
         << ", \"tools\": " << Box(*frame.Tools(), frame) << ", \"status\": " << Box(*frame.Status(), frame)
         << ", \"document\": " << Box(*a->widget(), frame) << "}\n";
    // Walks a copy, since removing a document can change the list being walked. It runs while the
    // frame still exists, and the event loop then handles what the removals posted.
    for (EDocument* d : std::vector<EDocument*>(app.Documents())) app.RemoveDocument(d);
    QCoreApplication::processEvents();
  }
  // Both sources are locals of this test, so the application must let go of them before they are
  // destroyed.
  app.SetColourSource(nullptr);
  app.SetWindowSystem(nullptr);
}

}  // namespace
}  // namespace quob::framework::qt
