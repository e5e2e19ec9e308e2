// The window device: the run state, buffered output to windows and the reading of run lines.
#include "runtime/units/window_device.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "runtime/file_utils.h"
#include "runtime/units/unit.h"

namespace quob::runtime {

QUOBApplRunState& GetRunState() {
  static QUOBApplRunState state;
  return state;
}

InterpreterWindowGlobals& GetInterpreterWindowGlobals() {
  static InterpreterWindowGlobals globals;
  return globals;
}

WindowDeviceHooks& GetWindowDeviceHooks() {
  static WindowDeviceHooks hooks;
  return hooks;
}

void ResetWindowRunState() {
  QUOBApplRunState& run = GetRunState();
  run.stop_read = false;
  run.run_pending = false;
  run.next_position = run.end_position = run.line_start = 0;
  run.line[0] = '\0';
  run.line_cursor = 0;
  run.line_in_progress = run.line_finished = false;
  run.running = false;
  run.activate_after_run = nullptr;
  run.uses_worker_thread = run.interactive = false;
  InterpreterWindowGlobals& globals = GetInterpreterWindowGlobals();
  globals.window_read = globals.output_window = nullptr;
  globals.input_reset = globals.reset_notice = false;
}

bool WINDOWDEVICE::WriteText(int type, const char* text) {
  if (type != kTextPiece) return true;
  void* window = window_ != nullptr ? window_ : GetInterpreterWindowGlobals().output_window;
  auto append = GetWindowDeviceHooks().append_output;
  if (window != nullptr && append != nullptr) append(window, text);
  else std::fputs(text, stdout);  // no window: the text goes to standard output
  return true;
}

bool WINDOWDEVICE::GetFileSpec(UnitFileSpec* location) {
  auto file_name = GetWindowDeviceHooks().window_file_name;
  if (window_ == nullptr || file_name == nullptr) return false;
  char path[kUnitPathSize];
  std::snprintf(path, sizeof path, "%s", file_name(window_));
  SplitPath(path, location->folder);
  location->kind = kDeviceWindow;
  return true;
}

// Copies the next submitted line into the line buffer; false when the run is used up.
bool WINDOWDEVICE::TakeNextLine(QUOBApplRunState& run) {
  auto get_line = GetWindowDeviceHooks().get_line_text;
  void* window = GetInterpreterWindowGlobals().window_read;
  if (run.next_position >= run.end_position || get_line == nullptr || window == nullptr) {
    run.run_pending = false;
    return false;
  }
  run.line_start = run.next_position;
  run.line[0] = '\0';
  run.next_position = get_line(window, run.next_position, run.line, kWindowLineLength);
  run.line[kWindowLineLength] = '\0';
  run.line_cursor = 0;
  run.line_in_progress = true;
  return true;
}

void WINDOWDEVICE::EndOfRun(QUOBApplRunState& run) {
  run.line_finished = false;
  if (auto end = GetWindowDeviceHooks().end_of_run)
    end(GetInterpreterWindowGlobals().window_read, run.activate_after_run);
  run.running = false;
  run.activate_after_run = nullptr;
}

int WINDOWDEVICE::GetChar(bool) {
  QUOBApplRunState& run = GetRunState();
  InterpreterWindowGlobals& globals = GetInterpreterWindowGlobals();
  const WindowDeviceHooks& hooks = GetWindowDeviceHooks();
  for (;;) {
    if (run.stop_read.exchange(false)) return -3;
    if (globals.input_reset) {
      globals.reset_notice = true;
      globals.input_reset = false;
      run.run_pending = false;
      if (run.line_in_progress) run.line[run.line_cursor] = '\0';
    }
    if (run.line_in_progress) {
      int c = static_cast<unsigned char>(run.line[run.line_cursor]);
      if (c == 0) c = 10;
      else ++run.line_cursor;
      if (hooks.note_line != nullptr) {
        std::int64_t number = hooks.note_line(globals.window_read, run.line_start);
        if (owner_ != nullptr) owner_->line = number;
      }
      if (c == 10) {
        run.line_finished = true;
        run.line_in_progress = false;
      }
      return c;
    }
    if (run.run_pending && TakeNextLine(run)) continue;
    if (run.uses_worker_thread) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (run.line_finished) EndOfRun(run);
    if (!run.uses_worker_thread) {
      if (hooks.run_message_loop_once == nullptr || hooks.run_message_loop_once()) return -1;
    }
  }
}

}  // namespace quob::runtime
