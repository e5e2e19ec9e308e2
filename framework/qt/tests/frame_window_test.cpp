// The frame window offscreen: real menu actions and keys reach the routing, close and
// end-of-session requests, recent submenus, the yield over Qt's loop, palette colours and
// the numeric locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QTest>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>

#include "framework/application.h"
#include "framework/qt/document_subwindow.h"
#include "framework/qt/frame_cursors.h"
#include "framework/qt/frame_window.h"
#include "framework/qt/palette_colour_source.h"
#include "framework/qt/qt_start.h"
#include "framework/qt/qt_window_system.h"
#include "framework/timer.h"
#include "framework/ui_request.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/settings/settings_table.h"
#include "testing/qt/offscreen_application.h"

namespace quob::framework::qt {
namespace {

// The pointer is kept for its initialiser: the registration runs during static initialisation,
// ahead of the test bodies.
const auto* const g_environment = test_support::RegisterOffscreenApplication();

// Each entry starts with the document's name and goes into one shared vector, so a single
// comparison checks both which document was reached and in what order.
struct LogDocument : EDocument {
  LogDocument(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  bool DoAction(int code) override {
    log->push_back(name + ".DoAction " + std::to_string(code));
    return true;
  }
  void Undo() override { log->push_back(name + ".Undo"); }
  void Redo() override { log->push_back(name + ".Redo"); }
  // Writes no log entry: the outcome is observed through the alert sink, whose text must contain
  // "copy".
  void Copy() override { runtime::ReportError(1857, "copy"); }  // an error with its text
  bool Close() override {
    log->push_back(name + ".Close");
    return true;
  }
  std::string name;
  std::vector<std::string>* log;
};

// The application object comes from EApplication::Current() and outlives each test, while the
// window system, frame and documents belong to one test. TearDown therefore has to undo whatever a
// test changed on the application.
class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Alerts are collected as strings, because a modal message box would wait for a button that no
    // test presses.
    windows_.SetAlertSink([this](const char* text) { alerts_.push_back(text); });
    app_.SetWindowSystem(&windows_);
    frame_ = std::make_unique<FrameWindow>(app_, QUOB_SOURCE_DIR "/framework/");
    // The MDI area belongs to the frame, so the frame has to exist before it can be attached.
    windows_.Attach(frame_.get(), frame_->Mdi());
    frame_->resize(800, 600);
    frame_->show();
    QApplication::setActiveWindow(frame_.get());
    // Qt matches a window's shortcuts only while that window is active, so the key clicks in the
    // tests depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
  }
  void TearDown() override {
    // CloseAndEndSessionDuringARun leaves both flags set; without the reset the next test would
    // start as if a program were running.
    app_.running = false;
    app_.modal_while_running = false;
    // The loop walks a copy of the list, since removing documents from the list being iterated
    // could invalidate its iterators.
    for (EDocument* d : std::vector<EDocument*>(app_.Documents())) app_.RemoveDocument(d);
    // Queued events are dispatched while the frame still exists, before the reset below destroys
    // it.
    QCoreApplication::processEvents();
    frame_.reset();
    app_.ResumeAfterQuit(0);
    // windows_ dies with the fixture, so the longer-lived application must not keep a pointer to
    // it.
    app_.SetWindowSystem(nullptr);
  }
  // A document the fixture keeps until the frame and its manager let go of it.
  LogDocument& Doc(const char* name) { return documents_.emplace_back(name, &log_); }
  // Returns with the new window active and pending events dispatched, so a test can check
  // app_.Active() at once. The last document opened is the active one.
  DocumentSubWindow* Open(LogDocument* d) {
    auto* w = new DocumentSubWindow(app_, windows_, d, QString::fromStdString(d->name));
    // The MDI area becomes the window's Qt parent and so owns it; the returned pointer is valid
    // only until the window is closed or the frame is destroyed.
    frame_->Mdi()->addSubWindow(w);
    w->show();
    frame_->Mdi()->setActiveSubWindow(w);
    QCoreApplication::processEvents();
    return w;
  }
  EApplication& app_ = *EApplication::Current();
  QtWindowSystem windows_;
  std::unique_ptr<FrameWindow> frame_;
  std::vector<std::string> log_;
  std::vector<std::string> alerts_;
  // A deque keeps references to its elements valid when more are added at the end, so a test may
  // hold the reference from Doc("a") while it calls Doc("b"). A vector could move the elements.
  std::deque<LogDocument> documents_;  // declared after log_, which they write to
};

// Checks one route after another with b active: menu action, shortcut, direct command, failing
// command, and finally Close, after which a must take over.
TEST_F(Frame, ActionsAndKeysReachTheActiveDocument) {
  LogDocument& a = Doc("a");
  LogDocument& b = Doc("b");
  Open(&a);
  Open(&b);
  ASSERT_EQ(app_.Active(), &b);
  EXPECT_EQ(frame_->Shortcuts().size(), 17u);

  ASSERT_NE(frame_->ActionOf(10021), nullptr);
  // Action 10021 and Ctrl+Z must both arrive as Undo, and Ctrl+Shift+Z as Redo, giving the
  // sequence Undo, Redo, Undo on b alone.
  frame_->ActionOf(10021)->trigger();
  QTest::keyClick(frame_.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(frame_.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(log_, (std::vector<std::string>{"b.Undo", "b.Redo", "b.Undo"}));

  log_.clear();
  EXPECT_TRUE(app_.HandleCommand(7));
  app_.HandleAction(99);
  EXPECT_EQ(log_, (std::vector<std::string>{"b.DoAction 7", "b.DoAction 99"}));
  // LogDocument::DoAction returns true for every code, so a false result means this code was not
  // answered by the document.
  EXPECT_FALSE(app_.HandleCommand(12345));

  // An error in a command shows its alert; the loop goes on.
  QTest::keyClick(frame_.get(), Qt::Key_C, Qt::ControlModifier);
  // Asserted rather than expected, because the next line indexes the first alert.
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_NE(alerts_[0].find("copy"), std::string::npos);
  frame_->ActionOf(10021)->trigger();
  EXPECT_EQ(log_.back(), "b.Undo");

  log_.clear();
  frame_->ActionOf(10005)->trigger();  // Close: the active document's window goes
  // Qt holds deleteLater deletions back until control returns to the event loop, so they are
  // dispatched here by type; the window count below must no longer include the closed window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(log_, (std::vector<std::string>{"b.Close"}));
  EXPECT_EQ(frame_->Mdi()->subWindowList().size(), 1);
  EXPECT_EQ(app_.Active(), &a);
  app_.HandleCommand(10076);  // one document: re-activated
  EXPECT_EQ(app_.Active(), &a);
  EXPECT_EQ(frame_->Mdi()->activeSubWindow(), windows_.WindowOf(&a));
}

TEST_F(Frame, CloseAndEndSessionDuringARun) {
  LogDocument& a = Doc("a");
  Open(&a);
  app_.running = true;
  // With running set and no modal dialog, both requests are refused before the document is asked
  // to close, which the empty log confirms.
  EXPECT_FALSE(frame_->close());
  EXPECT_FALSE(frame_->AnswerEndSession());
  EXPECT_TRUE(frame_->isVisible());
  EXPECT_TRUE(log_.empty());
  // running stays true here: the open modal dialog alone turns the refusal into a close that also
  // requests quitting.
  app_.modal_while_running = true;  // a modal dialog of the run is open
  EXPECT_TRUE(frame_->close());
  QCoreApplication::processEvents();
  EXPECT_EQ(log_, (std::vector<std::string>{"a.Close"}));
  EXPECT_TRUE(app_.QuitRequested());
  EXPECT_FALSE(frame_->isVisible());
}

TEST_F(Frame, EndSessionWithoutARunClosesAllAndQuits) {
  LogDocument& a = Doc("a");
  Open(&a);
  EXPECT_TRUE(frame_->AnswerEndSession());
  QCoreApplication::processEvents();
  EXPECT_TRUE(app_.Documents().empty());
  EXPECT_FALSE(frame_->isVisible());
}

struct Opener : EMRUManager {
  std::vector<std::string> opened;
  bool OpenRecent(const std::string& path, int code) override {
    opened.push_back(std::to_string(code) + ":" + path);
    return true;
  }
};

TEST_F(Frame, RecentSubmenus) {
  ASSERT_NE(frame_->RecentFilesMenu(), nullptr);
  ASSERT_NE(frame_->RecentFoldersMenu(), nullptr);
  EXPECT_EQ(frame_->RecentFilesMenu()->title(), "Recent Files");
  app_.AddFile("/w/one.qpf", 5);
  // The byte E9 is é in Latin-1, and the expected menu text holds U+00E9, so the path is converted
  // from a single-byte encoding rather than read as UTF-8. Added second, this file is listed
  // first: newest entries come on top and take number 1.
  app_.AddFile("/w/caf\xE9.qpf", 6);
  // The trailing slash is dropped: "/data/" appears as "/data", and the same form reaches the
  // settings when the entry is triggered.
  app_.AddFolder("/data/");
  const QList<QAction*> files = frame_->RecentFilesMenu()->actions();
  ASSERT_EQ(files.size(), 2);
  EXPECT_EQ(files[0]->text(), QString::fromUtf8("&1 /w/caf\u00e9.qpf"));
  EXPECT_EQ(files[1]->text(), "&2 /w/one.qpf");
  ASSERT_EQ(frame_->RecentFoldersMenu()->actions().size(), 1);
  EXPECT_EQ(frame_->RecentFoldersMenu()->actions()[0]->text(), "&1 /data");
  frame_->RecentFoldersMenu()->actions()[0]->trigger();
  EXPECT_STREQ(runtime::Settings().path, "/data");
  // The settings are global, so the folder chosen here would otherwise carry over into later
  // tests.
  runtime::ResetSettings();
}

// The yield dispatches Qt's events on the user-interface thread; a worker's blocking
// request waits until that thread has run it.
TEST_F(Frame, TheYieldPumpsQtsLoop) {
  std::atomic<int> posted{0};
  // A posted request only queues its work: the value is still 0 after this call and becomes 1 in
  // the pump below. The lambda refers to a local variable, so it has to run before the test ends.
  SendUiRequest({[&] { posted = 1; }, UiRequestMode::kPosted});
  EXPECT_EQ(posted.load(), 0);
  runtime::PumpMessages(1);
  EXPECT_EQ(posted.load(), 1);

  // Static, because the thread's body is a lambda without captures and can reach only variables of
  // static storage.
  static std::atomic<bool> done{false};
  static std::atomic<bool> on_ui{false};
  static QThread* ui = QThread::currentThread();
  runtime::EThread* worker = runtime::EThreadManager::StartThread([] {
    SendUiRequest({[] { on_ui = QThread::currentThread() == ui; }});
    done = true;
  });
  ASSERT_NE(worker, nullptr);
  worker->Resume();
  while (!done.load()) runtime::PumpMessages(1);
  // The loop above pumps until done is set, because the worker's request can finish only once this
  // thread has run it.
  worker->Join();
  EXPECT_TRUE(on_ui.load());
}

// A click in a document window makes its document the active one.
TEST_F(Frame, AClickActivatesTheDocumentUnderTheMouse) {
  LogDocument& a = Doc("a");
  LogDocument& b = Doc("b");
  DocumentSubWindow* wa = Open(&a);
  DocumentSubWindow* wb = Open(&b);
  // The windows are set side by side, x from 0 to 199 and from 300 to 499, so b's window does not
  // cover the point clicked in a's.
  wa->setGeometry(0, 0, 200, 150);
  wb->setGeometry(300, 0, 200, 150);
  ASSERT_EQ(app_.Active(), &b);
  QTest::mouseClick(wa->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  QCoreApplication::processEvents();
  EXPECT_EQ(app_.Active(), &a);
  EXPECT_EQ(frame_->Mdi()->activeSubWindow(), wa);
}

// A timer a worker starts fires on the user-interface thread through Qt's timers.
TEST_F(Frame, AWorkersTimerFiresThroughQt) {
  struct Once : ETimer {
    void Fired(std::uint64_t) override {
      // Stored before the count is raised, so a reader that sees a firing also sees the thread
      // result belonging to it.
      on_ui = QThread::currentThread() == qApp->thread();
      fired.fetch_add(1);
    }
    std::atomic<bool> on_ui{false};
    std::atomic<int> fired{0};
  };
  static Once* timer;
  Once t;
  timer = &t;
  runtime::EThread* worker = runtime::EThreadManager::StartThread([] { timer->Start(5); });
  ASSERT_NE(worker, nullptr);
  worker->Resume();
  // Waiting starts only after the worker has ended, so the timer must keep firing without the
  // thread that started it. Requiring two firings also shows that it repeats.
  worker->Join();
  // The five-second limit makes a timer that never fires a failed expectation instead of an
  // endless loop.
  QElapsedTimer clock;
  clock.start();
  while (t.fired.load() < 2 && clock.elapsed() < 5000) QTest::qWait(5);
  EXPECT_GE(t.fired.load(), 2);
  EXPECT_TRUE(t.on_ui.load());
}

TEST(PaletteColours, RolesOfTheApplicationPalette) {
  const QPalette saved = QApplication::palette();
  QPalette dark = saved;
  // Every role gets its own colour, so reading the wrong role cannot pass by chance; Accent and
  // HotLight are both expected from Link.
  dark.setColor(QPalette::Base, QColor(30, 31, 32));
  dark.setColor(QPalette::Text, QColor(220, 221, 222));
  dark.setColor(QPalette::Link, QColor(1, 2, 3));
  QApplication::setPalette(dark);
  EColorManager m;
  PaletteColourSource source;
  m.SetColourSource(&source);
  EXPECT_EQ(m.WindowBackground(), MakeColour(30, 31, 32));
  EXPECT_EQ(m.WindowText(), MakeColour(220, 221, 222));
  EXPECT_EQ(m.Accent(), MakeColour(1, 2, 3));
  EXPECT_EQ(m.HotLight(), MakeColour(1, 2, 3));
  // The palette source stays attached, yet light mode takes precedence and the classic constants
  // are returned.
  runtime::Settings().light_mode = 1;
  EXPECT_EQ(m.WindowBackground(), classic::kWindow);
  EXPECT_EQ(m.Accent(), classic::kActiveBorder);
  runtime::Settings().light_mode = 0;
  QApplication::setPalette(saved);
}

TEST_F(Frame, AMinimisedStartStaysMinimisedAnyOtherIsMaximised) {
  const struct {
    int show_command;
    bool minimised;
  } cases[] = {{2, true}, {6, true}, {7, true}, {0, false}, {1, false}, {3, false}, {5, false}};
  // Each case builds its own frame beside the fixture's. Checking both states shows that a start
  // is either minimised or maximised, so even commands 0 and 1 give a maximised window.
  for (const auto& c : cases) {
    app_.SetShowCommand(c.show_command);
    FrameWindow frame(app_, QUOB_SOURCE_DIR "/framework/");
    frame.ShowAtStart();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.isMinimized(), c.minimised) << c.show_command;
    EXPECT_EQ(frame.isMaximized(), !c.minimised) << c.show_command;
  }
  app_.SetShowCommand(1);
}

TEST(FrameCursors, DragCursorsFromTheResourcesAsTheOverrideCursor) {
  const std::string folder = QUOB_SOURCE_DIR "/framework/";
  const QCursor no_drops = LoadFrameCursor(folder, "NoDrops");
  EXPECT_EQ(no_drops.shape(), Qt::BitmapCursor);
  EXPECT_EQ(no_drops.hotSpot(), QPoint(16, 16));
  const QImage picture = no_drops.pixmap().toImage();
  // The size is asserted first because the pixel reads below need a picture that was really
  // loaded.
  ASSERT_EQ(picture.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);     // outside the ring: transparent
  EXPECT_GT(qAlpha(picture.pixel(16, 16)), 200);  // the bar across the middle
  EXPECT_EQ(LoadFrameCursor(folder, "DropFiles").hotSpot(), QPoint(2, 2));
  // Without the resource files, loading falls back to a built-in Qt shape that differs by cursor
  // name.
  EXPECT_EQ(LoadFrameCursor("/no/such/folder/", "NoDrops").shape(), Qt::ForbiddenCursor);
  EXPECT_EQ(LoadFrameCursor("/no/such/folder/", "DropFiles").shape(), Qt::DragCopyCursor);

  InstallFrameCursorHook(folder);
  EApplication& app = *EApplication::Current();
  app.SetCursorShape(CursorShape::kNoDrops);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->hotSpot(), QPoint(16, 16));
  // Changing shape must replace the current override, not stack another. Three stacked overrides
  // would leave two behind after the single kArrow below, and overrideCursor() would not be null.
  app.SetCursorShape(CursorShape::kWait);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  app.SetCursorShape(CursorShape::kDropFiles);
  EXPECT_EQ(QApplication::overrideCursor()->hotSpot(), QPoint(2, 2));
  app.SetCursorShape(CursorShape::kArrow);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // one override pushed, one removed
  app.SetCursorShape(CursorShape::kArrow);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  SetCursorHook(nullptr);
}

// An object whose events throw an error number, as a handler that lets one escape would.
struct ThrowingObject : QObject {
  // Only QEvent::User throws; other events go to QObject as usual.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw 4820;
    return QObject::event(e);
  }
};

TEST(DesktopApplication, AfterEachEventAndNoErrorIntoTheLoop) {
  auto* qt = static_cast<DesktopApplication*>(QCoreApplication::instance());
  int asked = 0;
  // The callback refers to the local counter, so it is removed again before the counter goes out
  // of scope.
  qt->SetAfterEvent([&asked] { ++asked; });
  ThrowingObject object;
  for (int i = 0; i < 3; ++i) QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
  // The three events are delivered in one call, so an exception escaping from the first would end
  // the test before the others were handled.
  QCoreApplication::sendPostedEvents(&object, QEvent::User);
  qt->SetAfterEvent(nullptr);
  EXPECT_EQ(asked, 3);  // each event, though each threw
}

// Run by CTest under a comma-decimal locale (QUOB_COMMA_LOCALE names it).
TEST(NumericLocale, PointDecimalsAfterStartUp) {
  // strtod follows LC_NUMERIC: under a comma-decimal locale it would stop at the point and return
  // 1.
  EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  if (const char* comma = std::getenv("QUOB_COMMA_LOCALE")) {
    // A null argument only queries the locale. The returned string may be overwritten by a later
    // setlocale call, so it is compared before LC_NUMERIC is changed.
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(ctype, nullptr);
    EXPECT_STREQ(ctype, comma);  // Qt took the user's locale for everything else
    ASSERT_NE(std::setlocale(LC_NUMERIC, comma), nullptr);
    EXPECT_EQ(std::strtod("1,5", nullptr), 1.5);  // the locale is a comma-decimal one
    // The locale belongs to the whole process, so the point decimal is restored for whatever runs
    // next.
    std::setlocale(LC_NUMERIC, "C");
  }
}

}  // namespace
}  // namespace quob::framework::qt
