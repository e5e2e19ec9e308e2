/*
 * Carries a run between the interpreter thread and the program windows, through functions
 * installed as hooks of the window device. Line fetches, output, file names and the end of a run
 * are each done as work under OnUi, where LiveWindow checks the window's key before it is used.
 * Output passes through one shared channel that may hold it back, so EndRun flushes it before
 * reporting the run as over.
 */
#include "app/runs/run_output_channel.h"

#include <cstring>
#include <limits>

#include "app/runs/quob_text_document.h"
#include "app/runs/run_windows.h"
#include "framework/application.h"
#include "framework/ui_request.h"
#include "runtime/thread_manager.h"
#include "runtime/units/window_device.h"

namespace quob::app::runs {

namespace {

constexpr int kRunStateNotice = 514;
constexpr int kGlobalNamesChanged = 517;

// Blocking work on the user-interface thread (inline without an application: tests of one thread).
void OnUi(const std::function<void()>& work) {
  if (framework::EApplication::Current() == nullptr) {
    work();
    return;
  }
  // The request must block: callers pass lambdas that write to their own locals by reference.
  framework::SendUiRequest({work, framework::UiRequestMode::kBlocking});
}

QUOBTextDocument* LiveWindow(void* window) {
  return IsAlive(window) ? static_cast<QUOBTextDocument*>(window) : nullptr;
}

// The line number of the last line fetched, for the error and run displays.
std::int64_t g_line_position = -1;
std::int64_t g_line_number = 0;

std::int64_t GetRunLine(void* window, std::int64_t position, std::string& out) {
  std::int64_t next = std::numeric_limits<std::int64_t>::max();  // a window gone ends the run
  std::int64_t number = 0;
  OnUi([&] {
    out.clear();
    if (QUOBTextDocument* doc = LiveWindow(window)) {
      next = doc->GetLineText(position, out, 0, false);
      number = doc->Editor().LineFromPosition(position) + 1;
    }
  });
  g_line_position = position;
  g_line_number = number;
  return next;
}

// Answers from what GetRunLine stored, without a trip to the user-interface thread; a position
// other than the last one fetched gives 0.
std::int64_t NoteRunLine(void*, std::int64_t position) { return position == g_line_position ? g_line_number : 0; }

void AppendRunOutput(void* window, const char* text) { GetRunOutputChannel().Append(window, text); }

void EndRun(void* read_window, void*) {
  GetRunOutputChannel().Flush();
  // A stop pressed as the run ended must not stop the next one.
  runtime::EThreadManager::ClearCancel();
  OnUi([read_window] {
    RunWindows& w = GetRunWindows();
    // Cleared before the notices and the refresh below, since RunPending stays true while busy is
    // set.
    w.busy = false;
    framework::EApplication* app = framework::EApplication::Current();
    if (app != nullptr) {
      app->running = false;
      app->NotifyAll(kRunStateNotice, 1);
      app->NotifyAll(kGlobalNamesChanged, 0);
    }
    if (QUOBTextDocument* doc = LiveWindow(read_window)) doc->RunFinished();
    RefreshAllToolStates();
    if (QUOBTextDocument* again = w.reactivate_after_run) {
      w.reactivate_after_run = nullptr;
      if (app != nullptr) app->ActivateDocument(again);
    }
  });
}

const char* RunWindowFileName(void* window) {
  // Static, so the returned pointer outlives the call; the next call overwrites the text.
  static std::string name;
  OnUi([window] {
    const QUOBTextDocument* doc = LiveWindow(window);
    name = doc != nullptr ? doc->FileName() : std::string();
  });
  return name.c_str();
}

}  // namespace

void RunOutputChannel::HandOver(void* window, const std::string& text) {
  ++hand_overs_;
  OnUi([window, &text] {
    if (QUOBTextDocument* doc = LiveWindow(window)) doc->AppendOutput(text);
  });
}

void RunOutputChannel::Append(void* window, const char* text) {
  if (window != target_) {
    // Flush sends to target_, so text for the old window must leave before the target changes.
    Flush();
    target_ = window;
  }
  const std::size_t n = std::strlen(text);
  // The assign below replaces the buffer's content, so collected text must be flushed before
  // buffering is turned off; EndRun leaves the buffer empty.
  if (!buffered_) {
    buffer_.assign(text, n);  // the buffer keeps its room: no allocation per line
    HandOver(window, buffer_);
    buffer_.clear();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // The age is tested only when text arrives, and last_flush_ moves only here: a flush for size
  // does not restart the 3 seconds.
  if (now - last_flush_ > kOutputFlushAge) {
    Flush();
    last_flush_ = now;
  }
  // With 4990 bytes held, a piece of 20 would make 5010, so the 4990 go first and the 20 start a
  // new buffer.
  if (buffer_.size() + n >= kOutputBufferBytes) Flush();
  buffer_.append(text, n);
  if (buffer_.size() >= kOutputBufferBytes) Flush();  // longer than the whole buffer: straight on
}

void RunOutputChannel::Flush() {
  if (buffer_.empty()) return;
  HandOver(target_, buffer_);
  buffer_.clear();
}

RunOutputChannel& GetRunOutputChannel() {
  static RunOutputChannel channel;
  return channel;
}

void InstallWindowRunHooks() {
  runtime::WindowDeviceHooks& hooks = runtime::GetWindowDeviceHooks();
  hooks.get_line_text = &GetRunLine;
  hooks.note_line = &NoteRunLine;
  hooks.append_output = &AppendRunOutput;
  hooks.end_of_run = &EndRun;
  hooks.window_file_name = &RunWindowFileName;
}

void RemoveWindowRunHooks() {
  runtime::WindowDeviceHooks& hooks = runtime::GetWindowDeviceHooks();
  hooks.get_line_text = nullptr;
  hooks.note_line = nullptr;
  hooks.append_output = nullptr;
  hooks.end_of_run = nullptr;
  hooks.window_file_name = nullptr;
}

}  // namespace quob::app::runs
