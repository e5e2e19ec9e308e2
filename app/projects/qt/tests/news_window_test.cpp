// The news window: offscreen its text, styles and clicks; under a real X server (run by
// testing/run_screenshot_test.sh) a mouse click on a headline's last character and a picture of
// the headlines in the hotspot style for probe_news_screenshot.py.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/projects/qt/news_document.h"
#include "framework/colours.h"
#include "framework/qt/qt_start.h"
#include "runtime/tests/unit_test_support.h"
#include "testing/qt/offscreen_application.h"

namespace quob::projects {
namespace {

using Base = QsciScintillaBase;
namespace news = services::news;

// The initialiser runs before main, so the application is registered before a test starts; the
// pointer is not used afterwards.
const auto* const g_environment = test_support::RegisterOffscreenApplication();

// Two items built through the real model builder, so that the link offsets are its own: the first
// has an ordinary https address, the second a javascript one for the refused click.
news::NewsModel Model() {
  TiXmlDocument document;
  document.Parse(
      "<news><item><lead>QUOB 11.1 is out</lead><url>https://example.org/release</url><date>May 1</date>"
      "<details>Faster estimation and a new project window for gathering programs, output and data in one "
      "file that travels whole.</details></item>"
      "<item><lead>Courses</lead><url>javascript:alert(1)</url><date>June</date><details>Two days</details></item></news>");
  news::NewsModel model;
  EXPECT_TRUE(news::BuildNewsModel(document, model));
  return model;
}

// A stand-in xdg-open in a folder put first on PATH records the address it is given.
class Opener {
 public:
  Opener() {
    const char* path = std::getenv("PATH");
    saved_ = path != nullptr ? path : "";
    // The script writes its first argument without a newline, so the recorded text can be compared
    // with the address exactly.
    folder_.Write("xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + folder_.File("opened") + "\"\n");
    // The execute bit is needed, or the search along PATH would pass the script over.
    std::filesystem::permissions(folder_.File("xdg-open"), std::filesystem::perms::owner_all);
    setenv("PATH", (folder_.Path() + ":/bin:/usr/bin").c_str(), 1);
  }
  ~Opener() { setenv("PATH", saved_.c_str(), 1); }
  // Polls every 10 ms, so the default 200 waits give about two seconds, and runs Qt's events
  // meanwhile. Returns an empty string when no address was recorded.
  std::string Opened(int waits = 200) {
    for (int i = 0; i < waits && !std::filesystem::exists(folder_.File("opened")); ++i) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The shell creates the file before printf fills it, so a file just seen may still be empty;
    // the short pause lets the write finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::filesystem::exists(folder_.File("opened")) ? folder_.Read("opened") : "";
  }
  // Needed between two clicks, or Opened would return the earlier address at once.
  void Forget() { std::filesystem::remove(folder_.File("opened")); }

 private:
  testing_support::TempFolder folder_;
  std::string saved_;
};

TEST(NewsWindow, FillsStyledReadOnlyTextAndOpensTheClickedHeadline) {
  ENewsDocument window;
  const news::NewsModel model = Model();
  window.Fill(model);
  QsciScintilla& w = window.Widget();
  EXPECT_EQ(window.Editor().GetText(), model.text);
  EXPECT_TRUE(window.IsReadOnly());
  EXPECT_FALSE(window.IsModified());
  EXPECT_EQ(window.WindowTitle(), "News Update");
  EXPECT_EQ(w.SendScintilla(Base::SCI_GETWRAPMODE), 1);
  EXPECT_EQ(w.SendScintilla(Base::SCI_STYLEGETHOTSPOT, 102UL), 1);
  EXPECT_EQ(w.SendScintilla(Base::SCI_STYLEGETSIZE, 101UL), 16);
  EXPECT_EQ(w.SendScintilla(Base::SCI_GETSTYLEAT, 0UL), 102);
  // A link's end is one past its last character: end - 1 still has the headline style, and end + 1
  // already has the text style.
  EXPECT_EQ(w.SendScintilla(Base::SCI_GETSTYLEAT, static_cast<unsigned long>(model.links[0].end - 1)), 102);
  EXPECT_EQ(w.SendScintilla(Base::SCI_GETSTYLEAT, static_cast<unsigned long>(model.links[0].end + 1)), 101);
  Opener opener;
  window.OnLinkClick(static_cast<long>(model.links[0].end));  // the row's end is included
  EXPECT_EQ(opener.Opened(), "https://example.org/release");
  opener.Forget();
  // The javascript address must raise message 1857 instead of reaching the opener.
  EXPECT_EQ(testing_support::MessageNumberOf([&] { window.OnLinkClick(static_cast<long>(model.links[1].start)); }), 1857);
  window.OnLinkClick(static_cast<long>(model.text.size()) + 5);  // outside every row: nothing
  // Nothing is expected, so the wait is cut to about 200 ms. As the record was cleared before the
  // refused click, the empty result covers that click as well as the one outside the rows.
  EXPECT_EQ(opener.Opened(20), "");
}

// Gives left, top, right and bottom as a JSON array. Scintilla's points are relative to the
// viewport, so its origin in the top-level window is added to match the grabbed picture. The
// bottom is taken from the first position's line, so both positions must lie on one display line.
std::string Box(QsciScintilla& widget, long from, long to) {
  const auto x = [&](long p) { return widget.SendScintilla(Base::SCI_POINTXFROMPOSITION, 0UL, p); };
  const auto y = [&](long p) { return widget.SendScintilla(Base::SCI_POINTYFROMPOSITION, 0UL, p); };
  const long height = widget.SendScintilla(Base::SCI_TEXTHEIGHT, 0UL);
  const QPoint origin = widget.viewport()->mapTo(widget.window(), QPoint(0, 0));
  return "[" + std::to_string(origin.x() + x(from)) + ", " + std::to_string(origin.y() + y(from)) + ", " +
         std::to_string(origin.x() + x(to)) + ", " + std::to_string(origin.y() + y(from) + height) + "]";
}

// Red is in the lowest byte: 0xCC6600 gives [0, 102, 204].
std::string Rgb(framework::Colour c) {
  return "[" + std::to_string(c & 0xFF) + ", " + std::to_string((c >> 8) & 0xFF) + ", " + std::to_string((c >> 16) & 0xFF) + "]";
}

TEST(NewsScreenshot, HeadlinesInTheHotspotStyleAndAClickOnTheLastCharacter) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  if (!folder) GTEST_SKIP() << "run by testing/run_screenshot_test.sh under xvfb-run";
  // The frame becomes the widget's parent, and being declared before the document it is destroyed
  // after it.
  QMainWindow frame;
  ENewsDocument window;
  frame.setCentralWidget(&window.Widget());
  frame.resize(640, 360);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  const news::NewsModel model = Model();
  window.Fill(model);
  // Leaves time for the filled text to be painted before the picture is taken.
  QTest::qWait(200);
  QApplication::processEvents();
  QsciScintilla& w = window.Widget();
  const QImage picture = frame.grab().toImage();
  ASSERT_TRUE(picture.save(QString(folder) + "/news_window.png"));
  std::ofstream facts(std::string(folder) + "/news_window.json");
  // The second box spans six characters from just after the headline, a sample of ordinary text to
  // set against the hotspot colour.
  facts << "{\"headline_box\": " << Box(w, static_cast<long>(model.links[0].start), static_cast<long>(model.links[0].end))
        << ", \"details_box\": " << Box(w, static_cast<long>(model.links[0].end + 1), static_cast<long>(model.links[0].end + 7))
        << ", \"hot\": " << Rgb(framework::colours::HotLight()) << "}\n";
  // Closing flushes the facts to disk, so they are complete even if the click below fails.
  facts.close();
  // A real click on the headline's last character.
  Opener opener;
  const long last = static_cast<long>(model.links[0].end - 1);
  // The point Scintilla gives is the character's top left corner; 2 pixels right and 5 down puts
  // the click inside the character instead of on its edge.
  const QPoint at(static_cast<int>(w.SendScintilla(Base::SCI_POINTXFROMPOSITION, 0UL, last)) + 2,
                  static_cast<int>(w.SendScintilla(Base::SCI_POINTYFROMPOSITION, 0UL, last)) + 5);
  QTest::mouseClick(w.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(opener.Opened(), "https://example.org/release");
}

}  // namespace
}  // namespace quob::projects
