// The desktop's graph windows offscreen: a loaded graph opens a document window that paints
// it, a graph recorded on another thread opens, sizes and shows its window through the
// user-interface thread, and closing the window by its frame ends the graph window.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/graphwindows/qt/qt_graph_window_views.h"
#include "framework/qt/frame_window.h"
#include "graphics/graph_enums.h"
#include "graphics/graph_recorder.h"
#include "graphics/graph_source.h"
#include "graphics/json_graph.h"
#include "instructions/data/unit_instructions.h"
#include "testing/qt/offscreen_application.h"

namespace quob::graphwindows {
namespace {

const auto* const g_environment = test_support::RegisterOffscreenApplication();

void DrawBars(graphics::GraphRecorder& g) {
  using namespace graphics;
  g.StartItem();
  g.FamilyBegin(1, 1, 12, LINESTYLE(3), GENERALMODE(0), BARTYPE(2), 0.1);
  g.FamilyMapping(1);
  for (int e = 1; e <= 12; ++e) g.FamilyEntry(e, 0.2 + 0.05 * e);
  g.FamilySeriesData();
  g.FamilyEnd();
  g.EndItem();
}

int DrawnPixels(const QImage& image) {
  int drawn = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) drawn += (image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
  return drawn;
}

class QtGraphWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    app.SetWindowSystem(&windows);
    frame = std::make_unique<framework::qt::FrameWindow>(app, QUOB_BIN_DIR "/");
    windows.Attach(frame.get(), frame->Mdi());
    frame->resize(1000, 700);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    graphs = std::make_unique<DesktopGraphWindows>(app, windows);
    kept_show = datainstr::Environment().show_graphs;
    datainstr::Environment().show_graphs = 1;
  }
  void TearDown() override {
    datainstr::Environment().show_graphs = kept_show;
    graphs.reset();
    QCoreApplication::processEvents();
    frame.reset();
    app.SetWindowSystem(nullptr);
  }
  framework::EApplication& app = *framework::EApplication::Current();
  framework::qt::QtWindowSystem windows;
  std::unique_ptr<framework::qt::FrameWindow> frame;
  std::unique_ptr<DesktopGraphWindows> graphs;
  int kept_show = 0;
};

TEST_F(QtGraphWindows, ALoadedGraphIsPaintedAndTheFramesCloseEndsIt) {
  GraphWindowDocuments& documents = graphs->Documents();
  GraphWindowDocument* window = documents.NewWindow();
  window->title = "loaded.qgfz";
  graphics::JSONGraph recorder;
  recorder.BeginGraph(6, 4);
  DrawBars(recorder);
  documents.SetSource(*window, std::unique_ptr<graphics::GraphSource>(recorder.MakeSource()));
  documents.Show(*window);
  QTest::qWait(50);
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 1);
  QMdiSubWindow* sub = frame->Mdi()->subWindowList().front();
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("loaded.qgfz"));
  EXPECT_GT(DrawnPixels(sub->widget()->grab().toImage()), 200);
  GraphFrameDocument* document = graphs->Views().DocumentOf(*window);
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(document->CanCopy());
  EXPECT_EQ(app.Active(), document);

  sub->close();  // as the user closes it
  QTest::qWait(50);
  EXPECT_EQ(documents.WindowCount(), 0u);
  EXPECT_EQ(graphs->Views().DocumentOf(*window), nullptr);
  EXPECT_TRUE(frame->Mdi()->subWindowList().empty());
  EXPECT_TRUE(app.Documents().empty());
}

// The interpreter's thread records; the window opens white, takes the recorded page's size
// and shows the graph when it ends.
TEST_F(QtGraphWindows, AGraphRecordedOnAnotherThreadOpensSizedAndShown) {
  GraphWindowDocuments& documents = graphs->Documents();
  std::atomic<bool> done{false};
  std::thread interpreter([&] {
    graphics::GraphWindow* window = documents.BeginGraph(0, "Sales", 4, 3);
    DrawBars(*window->recorder);
    documents.EndGraph(window);
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  interpreter.join();
  QTest::qWait(50);
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 1);
  QMdiSubWindow* sub = frame->Mdi()->subWindowList().front();
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("Sales"));
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
  EXPECT_EQ(sub->widget()->width(), static_cast<int>(std::lround(4 * dpi)));
  EXPECT_EQ(sub->widget()->height(), static_cast<int>(std::lround(3 * dpi)));
  EXPECT_GT(DrawnPixels(sub->widget()->grab().toImage()), 200);
  EXPECT_EQ(documents.WindowCount(), 1u);
}

}  // namespace
}  // namespace quob::graphwindows
