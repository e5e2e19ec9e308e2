#pragma once
// Waits, polling every 5 ms, until a condition another thread makes holds; false after
// 10 s, so a test that would hang fails instead.
#include <chrono>
#include <thread>

namespace quob::test_support {

template <typename Condition>
bool WaitFor(Condition condition) {
  using namespace std::chrono_literals;
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

}  // namespace quob::test_support
