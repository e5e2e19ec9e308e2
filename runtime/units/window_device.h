// The window device: output appended to a text window, input read from the lines a run submits.
#pragma once
#include <atomic>
#include <cstdint>

#include "runtime/units/unit_device.h"

namespace quob::runtime {

inline constexpr int kWindowLineLength = 511;  //!< characters of one submitted line

//! The run state of the application that the window device reads and writes.
struct QUOBApplRunState {
  std::atomic<bool> stop_read{false};     //!< the next read returns -3
  std::atomic<bool> run_pending{false};   //!< lines between next and end position wait to run
  std::int64_t next_position = 0;         //!< window position of the next line to run
  std::int64_t end_position = 0;          //!< window position where the submitted text ends
  char line[kWindowLineLength + 1] = {};  //!< the line being delivered
  int line_cursor = 0;
  std::int64_t line_start = 0;            //!< window position of that line
  bool line_in_progress = false;
  bool line_finished = false;             //!< a line was delivered since the last end of run
  std::atomic<bool> running{false};
  void* activate_after_run = nullptr;     //!< window to activate when the run ends
  bool uses_worker_thread = false;        //!< the interpreter runs on its own thread
  bool interactive = false;               //!< failed opens ask at once, without warning 1803
};

//! The windows the interpreter reads from and writes to, and the flags the threads share.
struct InterpreterWindowGlobals {
  void* window_read = nullptr;            //!< the window whose lines are run
  void* output_window = nullptr;          //!< the run's output window
  std::atomic<bool> input_reset{false};   //!< set by the user-interface thread to drop input
  std::atomic<bool> reset_notice{false};  //!< tells the interpreter that input was reset
};

//! What the window device needs of the windows; filled by the application, null headless.
struct WindowDeviceHooks {
  //! Copies the window line at a position (at most n characters, no line end or trailing
  //! blanks and tabs); returns the position of the next line.
  std::int64_t (*get_line_text)(void* window, std::int64_t position, char* buffer, int n) = nullptr;
  //! Line number of a window position; also records it for the error and run displays.
  std::int64_t (*note_line)(void* window, std::int64_t position) = nullptr;
  //! Buffered append of output text to a window.
  void (*append_output)(void* window, const char* text) = nullptr;
  //! The windows' end-of-run handling (notices, progress box, window activation).
  void (*end_of_run)(void* window_read, void* activate) = nullptr;
  //! One turn of the message loop; true when the application ends.
  bool (*run_message_loop_once)() = nullptr;
  //! Full name of the file a window shows ("" for none).
  const char* (*window_file_name)(void* window) = nullptr;
};

QUOBApplRunState& GetRunState();
InterpreterWindowGlobals& GetInterpreterWindowGlobals();
WindowDeviceHooks& GetWindowDeviceHooks();
//! Back to the start state (tests and the application's reset).
void ResetWindowRunState();

//! A device bound to a text window; headless (no window) it writes to standard output.
class WINDOWDEVICE : public UNITDEVICE {
 public:
  explicit WINDOWDEVICE(int device_mode) { mode_ = device_mode; }
  int Kind() const override { return kDeviceWindow; }
  void DetachTarget() override { window_ = nullptr; }
  bool WriteText(int type, const char* text) override;
  bool GetFileSpec(UnitFileSpec* location) override;
  int GetChar(bool at_line_start) override;

  void BindWindow(void* window) { window_ = window; }
  void* Window() const { return window_; }

 private:
  bool TakeNextLine(QUOBApplRunState& run);
  void EndOfRun(QUOBApplRunState& run);

  void* window_ = nullptr;
};

}  // namespace quob::runtime
