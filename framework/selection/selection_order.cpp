// One counter for the whole process, starting at 0.
#include "framework/selection/selection_order.h"

#include <atomic>
#include <chrono>

namespace quob::framework::selection {
namespace {
std::atomic<std::int32_t> g_order{0};
}  // namespace

std::int32_t TakeSelectionOrder() { return g_order.fetch_add(1, std::memory_order_relaxed); }

std::int64_t SelectionTime() {
  return std::chrono::steady_clock::now().time_since_epoch().count();
}

}  // namespace quob::framework::selection
