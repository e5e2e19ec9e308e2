// The window base over Qt offscreen: child windows are sub-windows of the MDI area made on
// the user-interface thread, the first of a run fills the area from (0, 0), the caption
// carries the tag, and another thread's 200 windows opened and closed while the loop
// dispatches events. The ThreadSanitizer run: cmake -S . -B build-tsan -DQUOB_TSAN=ON, build
// quob_framework_qt_tests there and run it with --gtest_filter='QtWindowBase.*'.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

#include "framework/application.h"
#include "framework/document.h"
#include "framework/qt/document_subwindow.h"
#include "framework/qt/qt_window_system.h"
#include "framework/windows/window_base.h"
#include "framework/windows/window_grid.h"

namespace quob::framework::qt {
namespace {

class QtWindowBase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(windows::EWindow::OpenCount(), 0);
    area_.resize(640, 480);
    area_.show();
    windows_.Attach(&area_, &area_);
    app_.SetWindowSystem(&windows_);
  }
  void TearDown() override {
    app_.SetWindowSystem(nullptr);
    QCoreApplication::processEvents();
  }
  EApplication& app_ = *EApplication::Current();
  QMdiArea area_;
  QtWindowSystem windows_;
  EDocument a_, b_, c_;
};

TEST_F(QtWindowBase, FirstWindowFillsTheAreaAndTheCaptionHasTheTag) {
  auto first = std::make_unique<windows::EWindow>(windows_, &a_);
  auto second = std::make_unique<windows::EWindow>(windows_, &b_);
  ASSERT_EQ(area_.subWindowList().size(), 2);
  QMdiSubWindow* one = windows_.WindowOf(&a_);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->geometry(), QRect(QPoint(0, 0), area_.viewport()->size()));
  EXPECT_NE(windows_.WindowOf(&b_)->pos(), QPoint(0, 0));
  first->SetTitle("Program1");
  first->SetTitleTag("Output");
  EXPECT_EQ(one->windowTitle(), "Program1{Output}");
  first.reset();
  second.reset();
  EXPECT_TRUE(area_.subWindowList().isEmpty());
  EXPECT_EQ(windows_.WindowOf(&a_), nullptr);
  windows::EWindow again(windows_, &c_);  // every window closed: the next is the first again
  EXPECT_EQ(windows_.WindowOf(&c_)->pos(), QPoint(0, 0));
}

// A view in the canvas's place: the window holds the view, and the canvas is gone rather
// than left over as a hidden window of its own.
TEST_F(QtWindowBase, AViewReplacesTheCanvasAndTheCanvasIsDeleted) {
  windows::EWindow window(windows_, &a_);
  QMdiSubWindow* sub = windows_.WindowOf(&a_);
  ASSERT_NE(sub, nullptr);
  const QPointer<QWidget> canvas = sub->widget();
  ASSERT_FALSE(canvas.isNull());
  auto* view = new QWidget;
  ReplaceCanvas(*sub, view);
  EXPECT_EQ(sub->widget(), view);
  EXPECT_EQ(view->parentWidget(), sub);
  EXPECT_TRUE(canvas.isNull());
}

TEST_F(QtWindowBase, PlacedInAGridCellWithoutActivation) {
  windows::EWindow one(windows_, &a_);
  windows::EWindow two(windows_, &b_);
  area_.setActiveSubWindow(windows_.WindowOf(&a_));
  windows::PlaceWindowInGrid(windows_, &b_, 1, 1, 2, 2);
  const QSize size = area_.viewport()->size();
  const QRect cell = windows_.WindowOf(&b_)->geometry();
  EXPECT_EQ(cell.left(), size.width() / 2 + 1);
  EXPECT_EQ(cell.top(), size.height() / 2 + 1);
  EXPECT_EQ(cell.right() + 1, size.width() - 1);  // Qt's right lies on the last pixel
  EXPECT_EQ(area_.activeSubWindow(), windows_.WindowOf(&a_));
}

TEST_F(QtWindowBase, WithoutAnAreaTheWindowIsRefused) {
  QtWindowSystem bare;
  try {
    windows::EWindow window(bare, &a_);
    ADD_FAILURE() << "no error";
  } catch (int number) {
    EXPECT_EQ(number, 4920);
  }
  EXPECT_EQ(windows::EWindow::OpenCount(), 0);
}

// A document that makes its own child window, as the window classes do.
struct WindowedDocument : EDocument {
  explicit WindowedDocument(WindowSystem& windows) { MakeChildWindow(windows, this); }
};

TEST_F(QtWindowBase, AnotherThreadsWindowsAreMadeOnTheUserInterfaceThread) {
  std::atomic<bool> finished{false};
  std::atomic<int> wrong_thread{0};
  std::atomic<int> made{0};
  std::thread interpreter([&] {
    for (int i = 0; i < 200; ++i) {
      WindowedDocument document(windows_);
      document.SetTitle("Graph");
      document.SetTitleTag(std::to_string(i));
      // The sub-window is read on the user-interface thread, where it lives.
      windows_.Send([&] {
        QMdiSubWindow* w = windows_.WindowOf(&document);
        if (!w || w->thread() != QThread::currentThread()) wrong_thread.fetch_add(1);
        if (w && w->windowTitle() == QString("Graph{%1}").arg(i)) made.fetch_add(1);
      });
    }
    finished = true;
  });
  // The loop dispatches events, walking the sub-windows, while the other thread works.
  while (!finished.load()) {
    QCoreApplication::processEvents();
    for (QMdiSubWindow* w : area_.subWindowList()) (void)w->windowTitle();
  }
  interpreter.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(wrong_thread.load(), 0);
  EXPECT_EQ(made.load(), 200);
  EXPECT_TRUE(area_.subWindowList().isEmpty());
  EXPECT_EQ(windows::EWindow::OpenCount(), 0);
}

}  // namespace
}  // namespace quob::framework::qt
