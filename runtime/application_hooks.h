// What the runtime needs of the application object and of the interpreter,
// reached through function pointers that higher layers fill at start-up.
#pragma once
#include <atomic>

#include "runtime/thread_manager.h"

namespace quob::runtime {

inline constexpr int kYieldInterval = 500;  //!< a counting yield acts on every 500th call


struct ApplicationHooks {
  void (*pump_messages)(int immediate) = nullptr;  //!< the yield operation
  void (*raise_error)(int number) = nullptr;        //!< throws, or only flags the interpreter
  void (*alert_box)(const char* text) = nullptr;    //!< modal message (headless: stderr)
};

struct InterpreterHooks {
  void (*print_error_context)() = nullptr;
  void (*print_error_trace)() = nullptr;
  void (*reset_execution)() = nullptr;
};

namespace hook_detail {
inline constinit ApplicationHooks application_hooks{};
}  // namespace hook_detail

inline ApplicationHooks& GetApplicationHooks() { return hook_detail::application_hooks; }
InterpreterHooks& GetInterpreterHooks();

namespace yield_detail {
//! The process-wide count of counting yields since the yield last acted.
inline constinit std::atomic<int> counter{0};
//! A yield hook that counts with this counter (the application object's); while it is the
//! installed hook, PumpMessages counts the calls below the 500th itself.
using YieldHook = void (*)(int immediate);
inline constinit YieldHook counting_hook = nullptr;
}  // namespace yield_detail

//! The application's yield whatever the count (the hook, or nothing without one).
void CallPumpHook(int immediate);
//! The application's yield: 0 acts on every 500th call, 1 at once; a stop request raises
//! error 1. While the application's counting hook is installed, a counting call below the
//! 500th with no stop request is a count and a flag test here, without a call; every other
//! call goes to the hook, which counts it.
inline void PumpMessages(int immediate) {
  const auto hook = GetApplicationHooks().pump_messages;
  if (immediate == 0 && hook != nullptr && hook == yield_detail::counting_hook) {
    const int count = yield_detail::counter.load(std::memory_order_relaxed) + 1;
    const EThread* caller = thread_detail::calling_context;
    if (count < kYieldInterval && caller && !caller->CancelSet()) {
      // A plain load and store, not a locked increment: a count lost between two threads
      // only delays a dispatch.
      yield_detail::counter.store(count, std::memory_order_relaxed);
      return;
    }
  }
  CallPumpHook(immediate);
}
//! The application's error raising: clears the thread's cancel flag and throws the number.
void RaiseError(int number);
void AlertBox(const char* text);
void PrintErrorContext();
void PrintErrorTrace();
void ResetExecution();

}  // namespace quob::runtime
