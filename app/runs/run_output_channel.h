// The interpreter thread's side of the windows: the lines of the window being read and the
// output of a run, each handed over to the user-interface thread, where the window is
// looked up among the windows alive. The interpreter thread never touches a window, so a
// window closed during a run is never reached.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace quob::app::runs {

inline constexpr std::size_t kOutputBufferBytes = 5000;  //!< output collected before a hand-over
inline constexpr auto kOutputFlushAge = std::chrono::seconds(3);  //!< older output goes at once

//! Output of a run on its way to a window: collected (BUFFEROUT on) into 5000 bytes and
//! handed over before it would overflow, when more than 3 seconds have passed, when the
//! target window changes, at a pause and at the end of the run.
class RunOutputChannel {
 public:
  RunOutputChannel() { buffer_.reserve(kOutputBufferBytes); }
  void StartRun(bool buffered) { buffered_ = buffered; }  //!< user-interface thread, before the run
  void Append(void* window, const char* text);            //!< interpreter thread
  void Flush();                                           //!< interpreter thread
  std::uint64_t HandOvers() const { return hand_overs_; }

 private:
  void HandOver(void* window, const std::string& text);
  bool buffered_ = true;
  void* target_ = nullptr;
  std::string buffer_;
  std::chrono::steady_clock::time_point last_flush_{};
  std::uint64_t hand_overs_ = 0;
};

RunOutputChannel& GetRunOutputChannel();
//! Fills the window device's hooks (line text, line numbers, output, end of run).
void InstallWindowRunHooks();
void RemoveWindowRunHooks();

}  // namespace quob::app::runs
