/*
 * Pauses, stops and resets the interpreter, and moves the input and output roles between text
 * windows. A pause begins on the interpreter thread, which asks the user-interface thread to show
 * it; the release comes from the user interface, by lowering pause_count. A reset takes the
 * opposite path: a flag is set, the reader is woken, and the installed hook does the work on the
 * interpreter thread. The roles are pointers in the shared RunWindows record, and both may name
 * one window, so code that moves a role must also refresh the title markers of the windows
 * concerned.
 */
#include "app/runs/run_control.h"

#include "app/runs/quob_text_document.h"
#include "app/runs/run_output_channel.h"
#include "app/runs/run_windows.h"
#include "framework/application.h"
#include "framework/ui_request.h"
#include "framework/windows/window_grid.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/session/statement.h"
#include "runtime/settings/settings_table.h"
#include "runtime/thread_manager.h"
#include "runtime/units/window_device.h"

namespace quob::app::runs {

namespace {

constexpr int kRunStateNotice = 514;
constexpr int kGlobalNamesChanged = 517;

bool Interactive() { return runtime::GetRunState().interactive.load(); }

// Runs on the interpreter thread, inside its reader, between statements.
void ResetOnInterpreterThread() {
  try {
    interp::ResetInterpreter(true);
  } catch (int) {
    // A reset refused (code of a block still compiled) leaves the variables as they are.
  }
  runtime::GetInterpreterWindowGlobals().reset_notice = false;
  // Posted, so the interpreter thread goes on without waiting for the windows to handle the
  // notice.
  if (framework::EApplication::Current() != nullptr)
    framework::SendUiRequest({[] { framework::EApplication::Current()->NotifyAll(kGlobalNamesChanged, 0); },
                              framework::UiRequestMode::kPosted});
}

// May return null when make_window does, so callers check the result.
QUOBTextDocument* NewWindow() {
  RunWindows& w = GetRunWindows();
  QUOBTextDocument* window = w.make_window ? w.make_window() : new QUOBTextDocument(TextWindowKind::kProgram);
  if (window != nullptr) window->AssignNewName();
  return window;
}

void Activate(QUOBTextDocument* window) {
  if (framework::EApplication* app = framework::EApplication::Current(); app != nullptr && window != nullptr)
    app->ActivateDocument(window);
}

// Needs two different windows. If one window holds both roles, or no output window exists, a new
// window takes the output role; without any window for input nothing is laid out.
void LayOut(bool side_by_side) {
  RunWindows& w = GetRunWindows();
  if (w.input_window == nullptr && w.active_text_window != nullptr) w.active_text_window->TakeInput();
  if (w.input_window == nullptr) return;
  if (w.output_window == w.input_window || w.output_window == nullptr) {
    QUOBTextDocument* old = w.output_window;
    QUOBTextDocument* fresh = NewWindow();
    if (fresh == nullptr) return;
    w.output_window = fresh;
    fresh->RefreshRoleMarker();
    if (old != nullptr) old->RefreshRoleMarker();
  }
  // Set before the windows are placed, because PlaceIOWindow reads it.
  w.side_by_side = side_by_side;
  PlaceIOWindow(w.input_window, 0);
  PlaceIOWindow(w.output_window, 1);
  // The output window is activated first so that the input window ends up active.
  Activate(w.output_window);
  Activate(w.input_window);
}

}  // namespace

void PauseForUser() {
  std::atomic<int>& pause = interp::GetInterpreterState().pause_count;
  // fetch_add returns the old count, so only the step from 0 to 1 shows the pause; nested pauses
  // just raise the count.
  if (pause.fetch_add(1) != 0) return;
  // Output still held by the channel is sent on first, so the user sees it before the pause.
  GetRunOutputChannel().Flush();
  if (framework::EApplication::Current() == nullptr) ShowPaused();
  else framework::SendUiRequest({&ShowPaused, framework::UiRequestMode::kBlocking});
}

void ShowPaused() {
  if (QUOBTextDocument* input = GetRunWindows().input_window) input->SetMode(kModePaused);
  if (framework::EApplication* app = framework::EApplication::Current()) app->NotifyAll(kRunStateNotice, 0);
}

void PauseReleased() {
  // With nested pauses, a count falling from 2 to 1 still leaves the program paused.
  if (interp::GetInterpreterState().pause_count > 0) return;
  if (QUOBTextDocument* input = GetRunWindows().input_window; input != nullptr && input->Mode() == kModePaused)
    input->SetMode(kModeReady);
  RefreshAllToolStates();
}

void ReleasePause() {
  // Drops all nested pauses together instead of taking one off the count.
  interp::GetInterpreterState().pause_count = 0;
  PauseReleased();
}

// The cancel is requested before the pause is released. In the other order the program could
// resume and run on before the stop reached it.
void RequestStop() {
  if (framework::EApplication* app = framework::EApplication::Current())
    if (runtime::EThread* thread = app->InterpreterThread()) thread->RequestCancel();
  ReleasePause();
}

void UseForInput() {
  RunWindows& w = GetRunWindows();
  QUOBTextDocument* active = w.active_text_window;
  if (!Interactive() || active == nullptr || active == w.input_window) return;
  if (QUOBTextDocument* old = w.input_window) old->GiveUpInput();
  active->TakeInput();
  // TakeInput may also have filled a vacant output role, so every window's marker is set again.
  for (QUOBTextDocument* window : w.alive) window->RefreshRoleMarker();
}

void UseForOutput() {
  RunWindows& w = GetRunWindows();
  QUOBTextDocument* active = w.active_text_window;
  if (!Interactive() || active == nullptr || active == w.output_window) return;
  QUOBTextDocument* old = w.output_window;
  w.output_window = active;
  if (old != nullptr) old->RefreshRoleMarker();
  active->RefreshRoleMarker();
}

void SplitIOWindows() { LayOut(true); }
void ArrangeIOWindows() { LayOut(false); }

// With side_by_side, cell 1 is row 0, column 1 of a grid of one row and two columns; otherwise it
// is row 1, column 0 of two rows and one column.
void PlaceIOWindow(QUOBTextDocument* window, int cell) {
  framework::EApplication* app = framework::EApplication::Current();
  if (app == nullptr || window == nullptr) return;
  if (GetRunWindows().side_by_side)
    framework::windows::PlaceWindowInGrid(app->Windows(), window, 0, cell, 1, 2);
  else
    framework::windows::PlaceWindowInGrid(app->Windows(), window, cell, 0, 2, 1);
}

void OpenStartWindows() {
  if (!Interactive()) return;
  RunWindows& w = GetRunWindows();
  const runtime::StartupSettings& settings = runtime::Settings();
  if (settings.new_output != 0) {
    if (QUOBTextDocument* output = NewWindow()) {
      // With no input window yet, the new window can have taken both roles when it was
      // initialised.
      if (w.input_window == output) output->GiveUpInput();  // only the output role
      PlaceIOWindow(output, 1);
      Activate(output);
      w.output_window = output;
      output->RefreshRoleMarker();
    }
  }
  if (settings.new_wind != 0) {
    if (QUOBTextDocument* input = NewWindow()) {
      if (settings.new_output != 0) PlaceIOWindow(input, 0);
      Activate(input);
      // UseForInput acts on active_text_window, so it is set here directly. If the window already
      // took the input role, that call returns at once.
      w.active_text_window = input;
      UseForInput();
    }
  }
}

void ClearMemory() {
  if (!Interactive()) return;
  // A running or paused program is stopped first; the reset waits for its reader.
  if (RunPending() || interp::GetInterpreterState().pause_count > 0) RequestStop();
  RequestInterpreterReset();
  runtime::GetInterpreterWindowGlobals().reset_notice = false;
}

void RequestInterpreterReset() {
  // The flag must be set before the wake, or the reader could look and find nothing to do.
  runtime::GetRunState().reset_requested = true;
  runtime::WakeWindowReader();
}

void InstallInterpreterResetHook() { runtime::GetWindowDeviceHooks().reset_interpreter = &ResetOnInterpreterThread; }

}  // namespace quob::app::runs
