// The window device: output appended to a text window, input read from the lines a run submits.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "runtime/units/unit_device.h"

namespace quob::runtime {

inline constexpr int kWindowLineLength = 511;  //!< line room kept ready; a longer line is run whole

//! The run state of the application that the window device reads and writes.
struct QUOBApplRunState {
  std::atomic<bool> stop_read{false};     //!< the next read returns -3
  std::atomic<bool> run_pending{false};   //!< lines between next and end position wait to run
  std::int64_t next_position = 0;         //!< window position of the next line to run
  std::int64_t end_position = 0;          //!< window position where the submitted text ends
  std::string line;                       //!< the line being delivered (whole, whatever its length)
  int line_cursor = 0;
  std::int64_t line_start = 0;            //!< window position of that line
  std::atomic<bool> line_in_progress{false};  // read by the user-interface thread (a run pending)
  bool line_finished = false;             //!< a line was delivered since the last end of run
  std::atomic<bool> running{false};
  std::atomic<bool> reset_requested{false};  //!< the reader resets the interpreter when it next waits
  std::atomic<bool> work_requested{false};   //!< the reader runs the handed work when it next waits
  void* activate_after_run = nullptr;     //!< window to activate when the run ends
  bool uses_worker_thread = false;        //!< the interpreter runs on its own thread
  //! Failed opens ask at once, without warning 1803; set by the interpreter thread once its
  //! interactive loop is ready to read, which the windows wait for before they start.
  std::atomic<bool> interactive{false};
};

//! The windows the interpreter reads from and writes to, and the flags the threads share.
struct InterpreterWindowGlobals {
  std::atomic<void*> window_read{nullptr};    //!< the window whose lines are run
  std::atomic<void*> output_window{nullptr};  //!< the run's output window (cleared when it closes)
  std::atomic<bool> input_reset{false};   //!< set by the user-interface thread to drop input
  std::atomic<bool> reset_notice{false};  //!< tells the interpreter that input was reset
};

//! What the window device needs of the windows; filled by the application, null headless.
struct WindowDeviceHooks {
  //! Copies the window line at a position into out (whole, no line end or trailing blanks
  //! and tabs); returns the position of the next line.
  std::int64_t (*get_line_text)(void* window, std::int64_t position, std::string& out) = nullptr;
  //! Line number of a window position; also records it for the error and run displays.
  std::int64_t (*note_line)(void* window, std::int64_t position) = nullptr;
  //! Buffered append of output text to a window.
  void (*append_output)(void* window, const char* text) = nullptr;
  //! The windows' end-of-run handling (notices, progress box, window activation).
  void (*end_of_run)(void* window_read, void* activate) = nullptr;
  //! One turn of the message loop; true when the application ends.
  bool (*run_message_loop_once)() = nullptr;
  //! The interpreter's reset, run by the reader on its thread when one is requested.
  void (*reset_interpreter)() = nullptr;
  //! Work handed to the interpreter thread (a project's run), run by the reader between
  //! lines when requested; the read then answers "no input now", so that a source the
  //! work pushed is read next.
  void (*reader_work)() = nullptr;
  //! Full name of the file a window shows ("" for none).
  const char* (*window_file_name)(void* window) = nullptr;
};

QUOBApplRunState& GetRunState();
InterpreterWindowGlobals& GetInterpreterWindowGlobals();
WindowDeviceHooks& GetWindowDeviceHooks();
//! Back to the start state (tests and the application's reset).
void ResetWindowRunState();
//! Wakes a reader waiting for lines: called after a run is recorded, an input reset, a
//! stop request or a quit, so that the reader looks at the flags at once.
void WakeWindowReader();

//! A device bound to a text window; headless (no window) it writes to standard output.
class WINDOWDEVICE : public UNITDEVICE {
 public:
  explicit WINDOWDEVICE(int device_mode) { mode_ = device_mode; }
  int Kind() const override { return kDeviceWindow; }
  void DetachTarget() override { window_ = nullptr; }
  bool WriteText(int type, const char* text) override;
  bool GetFileSpec(UnitFileSpec* location) override;
  int GetChar(bool at_line_start) override;

  void BindWindow(void* window) {
    window_ = window;
    unbound_ = false;
  }
  //! The window went: later writes go nowhere (never to another window, never to a freed one).
  void Unbind() {
    unbound_ = true;
    window_ = nullptr;
  }
  void* Window() const { return window_.load(); }
  bool Unbound() const { return unbound_.load(); }

 private:
  bool TakeNextLine(QUOBApplRunState& run);
  void EndOfRun(QUOBApplRunState& run);
  void WaitForWork(QUOBApplRunState& run);

  std::atomic<void*> window_{nullptr};  // unbound on the user-interface thread, read on the interpreter's
  std::atomic<bool> unbound_{false};
};

}  // namespace quob::runtime
