// The window device: the run state, buffered output to windows and the reading of run lines.
#include "runtime/units/window_device.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "runtime/file_utils.h"
#include "runtime/text/text_source.h"
#include "runtime/units/unit.h"

namespace quob::runtime {

namespace {

// The reader's wait: every flag it waits for is atomic and set before the wake-up, so the
// lock only orders the wake-up against the reader's look at the flags.
std::mutex g_reader_mutex;
std::condition_variable g_reader_wake;
// A flag set by code that does not wake the reader (the interpreter's own quit) is seen
// after at most this long.
constexpr auto kReaderFallback = std::chrono::milliseconds(500);

}  // namespace

void WakeWindowReader() {
  { std::lock_guard lock(g_reader_mutex); }
  g_reader_wake.notify_all();
}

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
  run.line.clear();
  run.line_cursor = 0;
  run.line_in_progress = run.line_finished = false;
  run.running = false;
  run.reset_requested = false;
  run.work_requested = false;
  run.activate_after_run = nullptr;
  run.uses_worker_thread = run.interactive = false;
  InterpreterWindowGlobals& globals = GetInterpreterWindowGlobals();
  globals.window_read = globals.output_window = nullptr;
  globals.input_reset = globals.reset_notice = false;
}

bool WINDOWDEVICE::WriteText(int type, const char* text) {
  if (type != kTextPiece || unbound_) return true;  // a closed window's unit writes nowhere
  void* window = window_.load();
  if (window == nullptr) window = GetInterpreterWindowGlobals().output_window;
  auto append = GetWindowDeviceHooks().append_output;
  if (append == nullptr) std::fputs(text, stdout);  // no windows at all: standard output
  else if (window != nullptr) append(window, text);
  // With windows but no output window the run's output is dropped.
  return true;
}

bool WINDOWDEVICE::GetFileSpec(UnitFileSpec* location) {
  auto file_name = GetWindowDeviceHooks().window_file_name;
  void* window = window_.load();
  if (window == nullptr || file_name == nullptr) return false;
  char path[kUnitPathSize];
  std::snprintf(path, sizeof path, "%s", file_name(window));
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
  run.line.clear();  // keeps its capacity: no allocation per line once the room is there
  run.next_position = get_line(window, run.next_position, run.line);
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

// Waits until a run is recorded, the input is reset or the reader is told to stop.
void WINDOWDEVICE::WaitForWork(QUOBApplRunState& run) {
  InterpreterWindowGlobals& globals = GetInterpreterWindowGlobals();
  std::unique_lock lock(g_reader_mutex);
  g_reader_wake.wait_for(lock, kReaderFallback,
                         [&] {
    return run.stop_read.load() || run.run_pending.load() || globals.input_reset.load() || run.reset_requested.load() ||
           run.work_requested.load();
  });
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
      if (run.line_in_progress) run.line.resize(static_cast<std::size_t>(run.line_cursor));
    }
    // A reset asked for by the windows comes between lines, before any run recorded after it.
    // The request is cleared only once the reset is done, so that the windows can wait for it.
    if (!run.line_in_progress && run.reset_requested.load()) {
      if (hooks.reset_interpreter != nullptr) hooks.reset_interpreter();
      run.reset_requested = false;
      continue;
    }
    if (!run.line_in_progress && run.work_requested.exchange(false)) {
      if (hooks.reader_work == nullptr) continue;
      hooks.reader_work();
      return kNoInputNow;
    }
    if (run.line_in_progress) {
      const auto at = static_cast<std::size_t>(run.line_cursor);
      int c = at < run.line.size() ? static_cast<unsigned char>(run.line[at]) : 0;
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
    // Nothing more pending: the run ends at once, then the reader waits for the next.
    if (run.line_finished) {
      EndOfRun(run);
      continue;
    }
    if (run.uses_worker_thread) WaitForWork(run);
    if (!run.uses_worker_thread) {
      if (hooks.run_message_loop_once == nullptr || hooks.run_message_loop_once()) return -1;
    }
  }
}

}  // namespace quob::runtime
