// The clean-up handler stack of the calling thread.
#include "runtime/errors/cleanup_handlers.h"

#include <vector>

namespace quob::runtime {

namespace {

constexpr std::size_t kInitialRoom = 20;

struct Entry {
  CleanupFunction function;
  void* argument;
};

std::vector<Entry>& Handlers() {
  thread_local std::vector<Entry> handlers = [] {
    std::vector<Entry> v;
    v.reserve(kInitialRoom);
    return v;
  }();
  return handlers;
}

}  // namespace

void PushCleanupHandler(CleanupFunction function, void* argument) {
  Handlers().push_back({function, argument});
}

void PopCleanupHandler() {
  if (!Handlers().empty()) Handlers().pop_back();
}

// Each entry leaves the list before it is called, so a handler that raises an error of
// its own is never called twice.
void RunCleanupHandlers() {
  std::vector<Entry>& handlers = Handlers();
  while (!handlers.empty()) {
    const Entry top = handlers.back();
    handlers.pop_back();
    if (top.function != nullptr) top.function(top.argument);
  }
}

void ClearCleanupHandlers() { Handlers().clear(); }

int CleanupHandlerCount() { return static_cast<int>(Handlers().size()); }

void TruncateCleanupHandlers(int count) {
  std::vector<Entry>& handlers = Handlers();
  if (count >= 0 && static_cast<std::size_t>(count) < handlers.size()) handlers.resize(count);
}

}  // namespace quob::runtime
