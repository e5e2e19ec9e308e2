// The document view offscreen: QTest's mouse reaches the zone through the router (dead
// zone, capture repeat on Qt's timer, no report after release), each wheel event moves one
// line, the bars show the models' range or are disabled, and bar actions and keys reach the
// scroll objects.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <vector>

#include "framework/display/view_scroll.h"
#include "framework/painter/qt/image_surface.h"
#include "framework/qt/document_view.h"

namespace quob::framework::qt {
namespace {

// A zone with a vertical view of rows of 20 pixels that logs its mouse reports.
class RowsZone : public display::EEventZone {
 public:
  bool OnMouse(int phase, int, display::ZonePoint point) override {
    reports.push_back({phase, point.x});
    return true;
  }
  void OnVScroll(int code, std::int64_t position) override { rows.OnScroll(code, position); }
  bool OnKey(int, int key, bool down) override { return rows.OnNavigationKey(key, down); }
  void OnReady() override {
    ++ready;
    EEventZone::OnReady();
  }
  display::VViewScroll rows{this};
  std::vector<std::pair<int, int>> reports;  // phase, x
  int ready = 0;
};

struct ViewFixture {
  ViewFixture() : view(zone, nullptr, &zone.rows) {
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    zone.rows.pixels_per_unit = 20;
    zone.rows.SetViewRect(view.ClientRect());
    zone.rows.SetPageSize(view.ClientRect().Height() / 20);
    zone.rows.SetExtent(99);
  }
  QWidget* port() { return view.viewport(); }
  RowsZone zone;
  DocumentView view;
};

void Wheel(QWidget* target, int delta) {
  QWheelEvent event(QPointF(50, 50), target->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

TEST(DocumentView, MouseThroughTheRouter) {
  ViewFixture f;
  EXPECT_EQ(f.zone.ready, 1);  // shown and sized by Qt's events
  QTest::mousePress(f.port(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseMove(f.port(), QPoint(12, 12));  // 2 pixels: nothing
  QTest::mouseMove(f.port(), QPoint(13, 10));  // 3 pixels: one move
  // The held button repeats every 100 ms: wait for two repeats (a loaded machine is slower).
  for (int waited = 0; f.zone.reports.size() < 4 && waited < 10000; waited += 20) QTest::qWait(20);
  QTest::mouseRelease(f.port(), Qt::LeftButton, Qt::NoModifier, QPoint(14, 10));
  const std::size_t after_release = f.zone.reports.size();
  QTest::qWait(250);
  QTest::mouseRelease(f.port(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));  // no capture
  ASSERT_GE(after_release, 5u);  // down, move, two repeats or more, up
  EXPECT_EQ(f.zone.reports.front(), (std::pair<int, int>{display::kMouseDown, 10}));
  EXPECT_EQ(f.zone.reports[1], (std::pair<int, int>{display::kMouseMove, 13}));
  EXPECT_EQ(f.zone.reports[2], (std::pair<int, int>{display::kMouseMove, 13}));  // a repeat at the last point
  EXPECT_EQ(f.zone.reports[after_release - 1], (std::pair<int, int>{display::kMouseUp, 14}));
  EXPECT_EQ(f.zone.reports.size(), after_release);
}

TEST(DocumentView, WheelBarsAndKeys) {
  ViewFixture f;
  QScrollBar* bar = f.view.verticalScrollBar();
  EXPECT_TRUE(bar->isEnabled());
  const std::int64_t page = f.zone.rows.page;  // the viewport's height in rows
  ASSERT_GT(page, 5);
  EXPECT_EQ(bar->maximum(), 100 - page);  // the value's range: the last page shows row 99
  EXPECT_EQ(bar->pageStep(), page);
  for (int delta : {-120, -360}) Wheel(f.port(), delta);
  EXPECT_EQ(f.zone.rows.current, 2);  // one line each, whatever the delta
  Wheel(f.port(), 120);
  EXPECT_EQ(f.zone.rows.current, 1);
  EXPECT_EQ(bar->value(), 1);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(f.zone.rows.current, 1 + page);
  EXPECT_EQ(bar->value(), 1 + page);
  QTest::keyClick(&f.view, Qt::Key_End);
  EXPECT_EQ(f.zone.rows.focus, 99);
  EXPECT_EQ(f.zone.rows.current, 100 - page);
  // A content that fits: the bar is disabled, 0 to 0.
  f.zone.rows.SetExtent(5);
  EXPECT_FALSE(bar->isEnabled());
  EXPECT_EQ(bar->maximum(), 0);
}

// A zone that paints one highlighted cell with a text through its display.
class CellZone : public display::EEventZone {
 public:
  void Paint() override {
    display.DrawCellText(0, cell, cell, display::kCellHighlight, {0, 0, 0}, "WWWW");
    display.InvertFrame(frame);
    ++paints;
  }
  display::EDisplay display;
  display::ZoneRect cell{10, 10, 40, 150}, frame{60, 10, 90, 110};
  int paints = 0;
};

TEST(DocumentView, PaintsThroughTheDisplay) {
  CellZone zone;
  DocumentView view(zone, nullptr, nullptr, nullptr, &zone.display);
  view.resize(300, 200);
  view.show();
  QApplication::processEvents();
  ASSERT_TRUE(zone.IsReady());
  const QImage shot = view.viewport()->grab().toImage();
  ASSERT_GT(zone.paints, 0);
  const QColor highlight = painter::ColourOf(zone.display.Highlight());
  const QColor text = painter::ColourOf(zone.display.HighlightText());
  const QColor back = shot.pixelColor(200, 150);  // the viewport's own background
  EXPECT_EQ(shot.pixelColor(145, 35), highlight);  // the cell's right end has no text
  EXPECT_EQ(shot.pixelColor(5, 35), back);         // left of the cell
  int text_pixels = 0;  // the text in the highlight's text colour (smoothed edges aside)
  for (int y = 10; y < 40; ++y) {
    for (int x = 10; x < 80; ++x) {
      const QColor c = shot.pixelColor(x, y);
      text_pixels += std::abs(c.red() - text.red()) < 60 && std::abs(c.green() - text.green()) < 60 &&
                     std::abs(c.blue() - text.blue()) < 60;
    }
  }
  EXPECT_GT(text_pixels, 10);
  // The frame's edge inverted, its inside as it was.
  const QColor inverted(255 - back.red(), 255 - back.green(), 255 - back.blue());
  EXPECT_EQ(shot.pixelColor(10, 70), inverted);
  EXPECT_EQ(shot.pixelColor(50, 60), inverted);
  EXPECT_EQ(shot.pixelColor(50, 75), back);
  // Between paints the display has no surface: drawing outside a paint does nothing.
  EXPECT_EQ(zone.display.TextWidth(2, 'x'), 0);
}

// After the window's own paint the view redraws the overlays: the drop-target frame shows
// inverted only while its state is 1.
TEST(DocumentView, TheDropFrameIsRedrawnAfterEachPaint) {
  struct EmptyZone : display::EEventZone {
    display::EDisplay display;
  } zone;
  zone.drop_frame = {20, 30, 60, 130};
  DocumentView view(zone, nullptr, nullptr, nullptr, &zone.display);
  view.resize(300, 200);
  view.show();
  QApplication::processEvents();
  ASSERT_TRUE(zone.IsReady());
  const QImage before = view.viewport()->grab().toImage();
  const QColor back = before.pixelColor(200, 150);
  EXPECT_EQ(before.pixelColor(30, 40), back);  // state 0: no frame
  zone.drop_frame_state = 1;
  const QImage after = view.viewport()->grab().toImage();
  const QColor inverted(255 - back.red(), 255 - back.green(), 255 - back.blue());
  EXPECT_EQ(after.pixelColor(30, 40), inverted);   // the left edge
  EXPECT_EQ(after.pixelColor(80, 20), inverted);   // the top edge
  EXPECT_EQ(after.pixelColor(80, 40), back);       // the inside as it was
}

}  // namespace
}  // namespace quob::framework::qt
