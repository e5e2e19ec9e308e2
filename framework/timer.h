// Timers that any thread starts and that fire on the user-interface thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace quob::framework {

//! An object told when its timer fires.
class ETimer {
 public:
  //! Leaves the timer's entry in the list with no object, so a later firing is ignored
  //! (user-interface thread).
  virtual ~ETimer();
  //! Called on the user-interface thread with the system time in milliseconds.
  virtual void Fired(std::uint64_t time_ms) = 0;

  //! Starts the timer through a posted request (from any thread); it repeats every interval.
  void Start(int interval_ms);
  //! The timer of the list with this id gets Fired; an id not in the list is ignored.
  static bool Dispatch(std::uint64_t id, std::uint64_t time_ms);
  static std::size_t ListSize();  //!< entries of the timer list (never removed)

  std::atomic<std::uint64_t> timer_id{0};  //!< filled in when the timer starts (user-interface thread)
};

}  // namespace quob::framework
