// The fixture of the window-run tests: the application object with its interpreter thread
// in interactive mode, the window hooks installed, program windows over in-memory editors,
// and the test thread as the user-interface thread that answers the interpreter's requests.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/editor/memory_editor.h"
#include "app/quob_application.h"
#include "app/runs/quob_text_document.h"
#include "app/runs/run_control.h"
#include "app/runs/run_output_channel.h"
#include "app/runs/run_windows.h"
#include "app/tests/app_test_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "runtime/units/window_device.h"

namespace quob::app::runs::testing {

//! A document that counts the run-state notices (514) by argument.
class NoticeCounter : public framework::EDocument {
 public:
  NoticeCounter() { framework::EApplication::Current()->AddDocument(this); }
  ~NoticeCounter() override { framework::EApplication::Current()->RemoveDocument(this); }
  void Notify(int code, long argument) override {
    if (code == 514) ++(argument != 0 ? ended : paused);
  }
  int ended = 0, paused = 0;
};

class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetWindowRunState();
    application.StartUp(folder.File("quob.conf"));
    InstallWindowRunHooks();
    InstallInterpreterResetHook();
    editor::EditDocument::NameCounter() = 0;
    application.StartWorkerThread();
    ASSERT_TRUE(Pump([] { return runtime::GetRunState().interactive.load(); }));
  }
  void TearDown() override {
    while (!GetRunWindows().alive.empty()) Close(GetRunWindows().alive.back());
    application.KillWorkerThread();
    RemoveWindowRunHooks();
    runtime::ResetWindowRunState();
    runtime::GetWindowDeviceHooks().reset_interpreter = nullptr;
    ResetRunWindows();
    runtime::GetRunState().uses_worker_thread = false;
  }

  //! Answers the interpreter's requests until the condition holds (10 s at most).
  template <typename Condition>
  bool Pump(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      application.Windows().DispatchPending();
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    application.Windows().DispatchPending();
    return true;
  }
  bool WaitForRunEnd() { return Pump([] { return !RunPending(); }); }

  //! A new program window with its text, named (it takes the roles that are free).
  QUOBTextDocument* NewWindow(const std::string& text = "") {
    auto* window = new QUOBTextDocument(TextWindowKind::kProgram, std::make_unique<editor::MemoryEditor>());
    window->Editor().SetText(text);
    window->AssignNewName();
    return window;
  }
  void Close(QUOBTextDocument* window) {
    window->CloseRequest();
    delete window;
  }
  //! Runs the lines from..to of the window (a selection) and waits for the end of the run.
  bool RunSelection(QUOBTextDocument* window, editor::Position from, editor::Position to) {
    window->Select(from, to);
    return window->ExecuteInstructions() && WaitForRunEnd();
  }

  app_testing::TempFolder folder;
  QUOBAppl application{QUOB_BIN_DIR "/quob"};
};

}  // namespace quob::app::runs::testing
