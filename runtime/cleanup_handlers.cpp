// Placeholder clean-up handler list (replaced by the real one).
#include "runtime/cleanup_handlers.h"

namespace quob::runtime {

namespace {
struct Entry { CleanupFunction function; void* argument; };
Entry g_entries[20];
int g_count = 0;
}  // namespace

void PushCleanupHandler(CleanupFunction function, void* argument) {
  if (g_count < 20) g_entries[g_count++] = {function, argument};
}
void PopCleanupHandler() { if (g_count > 0) --g_count; }
// The count drops before the call, so a handler that raises an error and comes back here is not
// called twice. A handler pushed during the loop is run by the same loop.
void RunCleanupHandlers() {
  while (g_count > 0) { --g_count; g_entries[g_count].function(g_entries[g_count].argument); }
}
void ClearCleanupHandlers() { g_count = 0; }
int CleanupHandlerCount() { return g_count; }

}  // namespace quob::runtime
