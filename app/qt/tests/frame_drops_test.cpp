// The desktop offscreen: a program dropped on the frame in batch-from-menu mode that
// pauses on its menu runs on the interpreter thread, the frame stays live, and the menu's
// answer reaches the program; in interactive mode a drop opens windows by kind.
#include "app/qt/frame_drops.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "app/menus/program_menu_command.h"
#include "app/tests/app_test_support.h"
#include "framework/qt/frame_window.h"
#include "framework/qt/qt_start.h"
#include "interpreter/instructions/user_dialogs.h"
#include "interpreter/reader/interpreter_state.h"
#include "runtime/units/window_device.h"
#include "testing/qt/offscreen_application.h"

namespace quob::app::qt {
namespace {

const auto* const g_environment = test_support::RegisterOffscreenApplication();

// Takes the place of the menu through the menu_run hook: it ignores its argument, shows nothing
// and returns at once. The raised pause_count is how the test learns that the program has reached
// its menu.
void PauseForMenu(const interp::OptionRecord*) { ++interp::GetInterpreterState().pause_count; }

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    application.StartUp(folder.File("quob.conf"));
    frame = std::make_unique<framework::qt::FrameWindow>(application, QUOB_SOURCE_DIR "/framework/");
    drops = std::make_unique<FrameDrops>(application, frame.get());
    frame->resize(800, 600);
    frame->show();
    // Records the path and kind and reports success, so a drop in these tests opens no real
    // window.
    application.open_window = [this](const std::string& path, int kind, bool) {
      opened.emplace_back(path, kind);
      return true;
    };
  }
  void TearDown() override {
    // The worker stops first, while the hook, the frame and the drop handler that its program may
    // still reach exist. The hook and the run state are global and would otherwise carry over into
    // the next test.
    application.KillWorkerThread();
    interp::GetUserDialogHooks().menu_run = nullptr;
    runtime::GetRunState().uses_worker_thread = false;
    // Goes before the frame, whose raw pointer it was given.
    drops.reset();
    frame.reset();
  }
  void Drop(const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p)));
    data.setUrls(urls);
    // Both events point to the local data, which is enough because sendEvent returns only after
    // delivery. A refused enter ends this helper before the drop is sent.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &drop);
  }
  // Runs the event loop until the condition holds (at most ten seconds).
  template <typename Condition>
  bool WaitLive(Condition condition) {
    for (int i = 0; i < 1000 && !condition(); ++i) QTest::qWait(10);
    // Asked once more, so a condition that comes true during the last of the 1000 waits of 10 ms
    // still counts.
    return condition();
  }
  app_testing::TempFolder folder;
  QUOBAppl application{QUOB_BIN_DIR "/quob"};
  std::unique_ptr<framework::qt::FrameWindow> frame;
  std::unique_ptr<FrameDrops> drops;
  std::vector<std::pair<std::string, int>> opened;
};

TEST_F(Desktop, ADroppedProgramPausedOnItsMenuIsAnsweredThroughTheFrame) {
  interp::GetUserDialogHooks().menu_run = &PauseForMenu;
  folder.Write("menu.qpf",
               "usermenu(action=define,title=\"Tools\") 1>>\"First\" 2>>\"Second\"\n"
               "usermenu\n"
               "display \"chosen\" %menuchoice\n");
  // The program's own choices are 1 and 2, so "chosen 55" in its output can only come from this
  // record. The table is shared, hence the Clear at the end.
  GetProgramMenuKeys().Record(1, 3, 55);
  application.interactive_mode = false;
  application.StartWorkerThread();
  Drop({folder.File("menu.qpf")});
  ASSERT_TRUE(WaitLive([] { return interp::GetInterpreterState().pause_count.load() > 0; }));
  // The frame keeps handling events while the program waits.
  bool timer_ran = false;
  // A zero timer fires only when this thread's event loop turns, which a frame blocked by the
  // waiting program would prevent.
  QTimer::singleShot(0, [&] { timer_ran = true; });
  ASSERT_TRUE(WaitLive([&] { return timer_ran; }));
  EXPECT_TRUE(application.HandleCommand(30104));
  // The output is read only once the worker counts the program as finished.
  ASSERT_TRUE(WaitLive([this] { return application.Worker().Finished() == 1; }));
  EXPECT_NE(folder.Read("menu.out").find("chosen 55"), std::string::npos) << folder.Read("menu.out");
  GetProgramMenuKeys().Clear(1);
}

TEST_F(Desktop, InteractiveDropsOpenWindowsByKind) {
  folder.Write("prog.qpf", "display 1\n");
  folder.Write("data.quo", "x");
  Drop({folder.File("prog.qpf"), folder.File("data.quo")});
  // Asserted, since the indexing below needs both entries; they are expected in the order of the
  // dropped paths.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].second, 3);
  EXPECT_EQ(opened[1].second, 101);
}

}  // namespace
}  // namespace quob::app::qt
