// The window system without windows: requests queue until the user-interface thread's
// yield, timers run on a virtual clock, and what the frame was asked is recorded.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/window_system.h"

namespace quob::framework {

//! The headless backend of WindowSystem.
class HeadlessWindowSystem : public WindowSystem {
 public:
  HeadlessWindowSystem();
  void DispatchPending() override;
  void Post(std::function<void()> work) override;
  void Send(std::function<void()> work) override;
  std::uint64_t StartTimer(int interval_ms, std::function<void(std::uint64_t)> fired) override;
  void Arrange(Arrangement arrangement) override { arrangements.push_back(arrangement); }
  void ShowDocument(EDocument* document, DocumentShow show) override { shown.push_back({document, show}); }
  void CloseFrame() override { frame_closed = true; }
  bool OnUiThread() const override { return std::this_thread::get_id() == ui_thread_; }
  void DocumentClosed(EDocument* document) override { closed.push_back(document); }
  void Alert(const char* text) override;  //!< the text on standard error
  bool MakeDocumentWindow(EDocument* document, bool first_of_run) override;
  void RemoveDocumentWindow(EDocument* document) override;
  void SetCaption(EDocument* document, const std::string& caption) override;
  display::ZoneRect MdiClientRect() const override { return client; }
  void PlaceDocumentWindow(EDocument* document, const display::ZoneRect& rect) override {
    placed.push_back({document, rect});
  }

  //! Moves the virtual clock on; every timer due fires, on the calling thread.
  void AdvanceClock(std::uint64_t ms);
  //! Fires a timer id as the system would (ids never started are ignored by the receiver).
  void FireTimer(std::uint64_t id);
  std::uint64_t Clock() const { return clock_ms_; }

  std::vector<Arrangement> arrangements;                         //!< Arrange calls
  std::vector<std::pair<EDocument*, DocumentShow>> shown;        //!< ShowDocument calls
  std::vector<EDocument*> closed;                               //!< DocumentClosed calls
  bool frame_closed = false;

  //! A child window of the MDI area as the headless backend records it.
  struct ChildWindow {
    EDocument* document;
    bool at_origin;               //!< placed at (0, 0) at the area's size
    std::string caption;
    std::thread::id made_on;      //!< the thread that made it
  };
  std::vector<ChildWindow> windows;  //!< the child windows alive, in creation order
  bool refuse_windows = false;       //!< every new window is refused
  display::ZoneRect client{0, 0, 300, 400};                        //!< the MDI area
  std::vector<std::pair<EDocument*, display::ZoneRect>> placed;    //!< PlaceDocumentWindow calls

 private:
  struct Timer {
    std::uint64_t id;
    int interval;
    std::uint64_t due;
    std::function<void(std::uint64_t)> fired;
  };
  std::thread::id ui_thread_;
  std::mutex mutex_;  // guards the queue
  std::deque<std::function<void()>> queue_;
  std::vector<Timer> timers_;
  std::uint64_t clock_ms_ = 0;
  std::uint64_t next_timer_id_ = 1;
};

}  // namespace quob::framework
