// The headless window system: a locked queue of requests and a virtual clock.
#include "framework/headless_window_system.h"

#include <cstdio>
#include <future>

namespace quob::framework {

HeadlessWindowSystem::HeadlessWindowSystem() : ui_thread_(std::this_thread::get_id()) {}

void HeadlessWindowSystem::DispatchPending() {
  for (;;) {
    std::function<void()> work;
    {
      // The lock covers only the queue, so the work may itself Post without deadlock; what it
      // posts is run by this same call, which returns once the queue is empty.
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();
  }
}

void HeadlessWindowSystem::Post(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(work));
}

void HeadlessWindowSystem::Send(std::function<void()> work) {
  // On the user-interface thread the work runs inline: a wait there would hold up the thread that
  // empties the queue.
  if (OnUiThread()) {
    work();
    return;
  }
  // Shared because std::function needs a copyable callable and a promise can only be moved.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> ended = done->get_future();
  Post([work = std::move(work), done] {
    struct Release {  // the sender goes on even when the work unwinds
      std::promise<void>& promise;
      ~Release() { promise.set_value(); }
    } release{*done};
    work();
  });
  ended.wait();
}

std::uint64_t HeadlessWindowSystem::StartTimer(int interval_ms, std::function<void(std::uint64_t)> fired) {
  const std::uint64_t id = next_timer_id_++;
  // At least 1: with an interval of 0, due would never pass end and the loop in AdvanceClock would
  // not finish.
  const int interval = interval_ms > 0 ? interval_ms : 1;
  timers_.push_back({id, interval, clock_ms_ + static_cast<std::uint64_t>(interval), std::move(fired)});
  return id;
}

void HeadlessWindowSystem::AdvanceClock(std::uint64_t ms) {
  const std::uint64_t end = clock_ms_ + ms;
  for (std::size_t k = 0; k < timers_.size(); ++k) {
    // A timer of interval 10 started at 0 fires three times in AdvanceClock(30), and sees Clock()
    // at 10, 20 and 30.
    while (timers_[k].due <= end) {
      clock_ms_ = timers_[k].due;
      timers_[k].due += static_cast<std::uint64_t>(timers_[k].interval);
      timers_[k].fired(timers_[k].id);
    }
  }
  clock_ms_ = end;
}

void HeadlessWindowSystem::Alert(const char* text) { std::fprintf(stderr, "%s\n", text); }

// Leaves the clock and the timer's due time alone, so the regular firings still come; an unknown
// id does nothing.
void HeadlessWindowSystem::FireTimer(std::uint64_t id) {
  for (const Timer& t : timers_)
    if (t.id == id) t.fired(id);
}

bool HeadlessWindowSystem::MakeDocumentWindow(EDocument* document, bool first_of_run) {
  if (refuse_windows) return false;
  windows.push_back({document, first_of_run, {}, std::this_thread::get_id()});
  return true;
}

void HeadlessWindowSystem::RemoveDocumentWindow(EDocument* document) {
  std::erase_if(windows, [document](const ChildWindow& w) { return w.document == document; });
}

void HeadlessWindowSystem::SetCaption(EDocument* document, const std::string& caption) {
  for (ChildWindow& w : windows)
    if (w.document == document) w.caption = caption;
}

}  // namespace quob::framework
