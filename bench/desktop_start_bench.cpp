// The desktop's start and its interpreter thread, under an X server (run by
// desktop_start_bench.py inside xvfb-run): the program starts the whole desktop as quob
// does, prints "idle" on standard output the first time the event loop waits with the
// frame shown and its start windows open, then runs a DO loop of 10^7 passes (a yield
// each) from the input window on the interpreter thread, three times, prints the best,
// and quits through the event loop.
// Usage: desktop_start_bench QUOB_PROGRAM_FOLDER_FILE SETTINGS_FILE [PASSES]
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/qt/desktop_start.h"
#include "app/quob_application.h"
#include "app/runs/quob_text_document.h"
#include "app/runs/run_windows.h"
#include "platform/process_start.h"
#include "runtime/units/window_device.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_start;
long g_passes = 10'000'000;
bool g_idle_seen = false;
bool g_frame_ready = false;

bool FrameShown() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* frame = qobject_cast<QMainWindow*>(w);
    if (frame != nullptr && frame->isVisible() && frame->windowHandle() != nullptr && frame->windowHandle()->isExposed())
      return true;
  }
  return false;
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Runs the loop from the input window: best of three, in seconds; then quits.
void RunYields() {
  namespace runs = quob::app::runs;
  runs::QUOBTextDocument* input = runs::GetRunWindows().input_window;
  if (input == nullptr) {
    std::fprintf(stderr, "no input window at start (NEWWIND=1 in the settings file)\n");
    QCoreApplication::exit(1);
    return;
  }
  const std::string program = "do i=1," + std::to_string(g_passes) + "\ncompute x=i\nend do\n";
  input->Editor().SetText(program);
  static double best = 1e300;
  static int round = 0;
  static Clock::time_point started;
  auto* poll = new QTimer(qApp);  // goes with the application object
  auto start_run = [input] {
    input->Select(0, input->TextLength());
    started = Clock::now();
    input->ExecuteInstructions();
  };
  QObject::connect(poll, &QTimer::timeout, [start_run, poll] {
    if (runs::RunPending()) return;
    best = std::min(best, Seconds(started));
    if (++round < 3) {
      start_run();
      return;
    }
    poll->stop();
    std::printf("window %.6f\n", best);
    std::fflush(stdout);
    QCoreApplication::quit();
  });
  start_run();
  poll->start(1);
}

// Called as the application object is made: watches for the first wait of the event loop
// with the frame shown and the start's windows open.
void WatchForIdle() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] {
    if (g_idle_seen) return;
    if (!g_frame_ready) {
      // The start's windows open once the interpreter thread's loop runs; their paint
      // follows in the same pass, so the next wait after that is the idle frame.
      g_frame_ready = FrameShown() && quob::runtime::GetRunState().interactive &&
                      quob::app::runs::GetRunWindows().input_window != nullptr;
      return;
    }
    g_idle_seen = true;
    std::printf("idle %.6f\n", Seconds(g_start));
    std::fflush(stdout);
    QTimer::singleShot(0, &RunYields);
  });
}
Q_COREAPP_STARTUP_FUNCTION(WatchForIdle)

}  // namespace

int main(int argc, char** argv) {
  g_start = Clock::now();
  if (argc < 3) {
    std::fprintf(stderr, "usage: desktop_start_bench PROGRAM_FILE SETTINGS_FILE [PASSES]\n");
    return 2;
  }
  if (argc > 3) g_passes = std::atol(argv[3]);
  quob::platform::StartProcess();
  quob::app::QUOBAppl application(argv[1]);  // the program folder: resources and messages
  const std::string settings = argv[2];
  application.StartUp(settings);
  char* desktop_argv[] = {argv[0], nullptr};
  return quob::app::qt::RunDesktop(application, 1, desktop_argv, settings);
}
