// The desktop's program window, matrix windows and series editors offscreen over the real
// interpreter thread (the Qt application is the one frame_drops_test.cpp's environment
// starts): a program is typed into a program window and run as a selection.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/qt/desktop_matrix_windows.h"
#include "app/qt/desktop_series_editors.h"
#include "app/qt/desktop_text_windows.h"
#include "app/runs/run_control.h"
#include "app/runs/run_output_channel.h"
#include "app/runs/run_windows.h"
#include "app/tests/app_test_support.h"
#include "framework/qt/frame_window.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/matrix.h"
#include "language/symbol_table.h"
#include "runtime/units/window_device.h"

namespace quob::app::qt::testing {

class DesktopRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetWindowRunState();
    application.StartUp(folder.File("quob.conf"));
    application.SetWindowSystem(&windows);
    windows.SetAlertSink([this](const char* text) { alerts.emplace_back(text); });
    runs::InstallWindowRunHooks();
    runs::InstallInterpreterResetHook();
    BeforeWorkerStarts();
    application.StartWorkerThread();
    ASSERT_TRUE(Pump([] { return runtime::GetRunState().interactive.load(); }));
    frame = std::make_unique<framework::qt::FrameWindow>(application, QUOB_SOURCE_DIR "/framework/");
    windows.Attach(frame.get(), frame->Mdi());
    frame->resize(900, 640);
    frame->show();
    texts = std::make_unique<DesktopTextWindows>(application, windows);
    matrices = std::make_unique<DesktopMatrixWindows>(application, windows);
    editors = std::make_unique<DesktopSeriesEditors>(application, windows);
  }
  void TearDown() override {
    editors.reset();
    matrices.reset();
    texts.reset();
    application.KillWorkerThread();
    frame.reset();
    runs::RemoveWindowRunHooks();
    runtime::GetWindowDeviceHooks().reset_interpreter = nullptr;
    runs::ResetRunWindows();
    runtime::ResetWindowRunState();
    application.SetWindowSystem(nullptr);
  }
  //! For hooks the interpreter thread reads from its start.
  virtual void BeforeWorkerStarts() {}
  //! Pumps the events until the condition holds; false after pump_limit.
  template <typename Condition>
  bool Pump(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + pump_limit;
    while (!condition()) {
      application.Windows().DispatchPending();
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  //! The program typed into a program window and run as a selection (the run goes on).
  runs::qt::QtProgramWindow* Start(const std::string& program) {
    // The program window of an earlier run is used again.
    const std::string path = folder.File("med.qpf");
    std::ofstream(path) << "";
    if (texts->Windows().empty() && !application.OpenFileShown(path, 0, true)) return nullptr;
    runs::qt::QtProgramWindow* window = texts->Windows().back();
    window->Editor().SetText(program);
    window->Select(0, static_cast<editor::Position>(program.size()));
    return window->ExecuteInstructions() ? window : nullptr;
  }
  QMdiSubWindow* SubWindowOf(framework::EDocument* window) const { return windows.WindowOf(window); }
  //! Whether a global name exists now.
  static bool Exists(const char* name) {
    language::SymbolEntry entry;
    return language::GlobalSymbols().Find(name, &entry) != nullptr;
  }
  static double Global(const char* name, std::int64_t k) {
    language::SymbolEntry entry;
    if (language::GlobalSymbols().Find(name, &entry) == nullptr || entry.value.object == nullptr) return -1;
    auto* m = static_cast<language::MATRIX*>(entry.value.object);
    return static_cast<const double*>(m->RawData())[k];
  }
  static int Pauses() { return interp::GetInterpreterState().pause_count.load(); }

  app_testing::TempFolder folder;
  QUOBAppl application{QUOB_BIN_DIR "/quob"};
  framework::qt::QtWindowSystem windows;
  std::unique_ptr<framework::qt::FrameWindow> frame;
  std::unique_ptr<DesktopTextWindows> texts;
  std::unique_ptr<DesktopMatrixWindows> matrices;
  std::unique_ptr<DesktopSeriesEditors> editors;
  std::vector<std::string> alerts;
  std::chrono::seconds pump_limit{10};
};

}  // namespace quob::app::qt::testing
