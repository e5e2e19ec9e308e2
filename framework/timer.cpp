// The timer list: {id, timer} pairs appended on the user-interface thread, never removed;
// a destroyed timer leaves its entry without an object.
#include "framework/timer.h"

#include <chrono>
#include <utility>
#include <vector>

#include "framework/application.h"
#include "framework/ui_request.h"

namespace quob::framework {

namespace {

std::vector<std::pair<std::uint64_t, ETimer*>>& List() {
  static std::vector<std::pair<std::uint64_t, ETimer*>> list;  // user-interface thread only
  return list;
}

std::uint64_t SystemMilliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

ETimer::~ETimer() {
  for (auto& entry : List())
    if (entry.second == this) entry.second = nullptr;
}

void ETimer::Start(int interval_ms) {
  SendUiRequest({[this, interval_ms] {
                   const std::uint64_t id = EApplication::Current()->Windows().StartTimer(
                       interval_ms, [](std::uint64_t fired) { Dispatch(fired, SystemMilliseconds()); });
                   timer_id = id;
                   List().emplace_back(id, this);
                 },
                 UiRequestMode::kPosted});
}

bool ETimer::Dispatch(std::uint64_t id, std::uint64_t time_ms) {
  for (const auto& [entry_id, timer] : List()) {
    if (entry_id != id) continue;
    ETimer* fired = timer;
    if (fired == nullptr) return false;  // its object is gone
    RunTrapped([fired, time_ms] { fired->Fired(time_ms); });
    return true;
  }
  return false;
}

std::size_t ETimer::ListSize() { return List().size(); }

}  // namespace quob::framework
