// The process-wide clipboard.
#include "framework/clipboard/clipboard.h"

#include <atomic>

#include "framework/clipboard/memory_clipboard.h"

namespace quob::framework::clipboard {

namespace {
// Holds a borrowed pointer: whoever installs a clipboard keeps it alive until another, or null,
// replaces it.
std::atomic<Clipboard*> installed{nullptr};

Clipboard& ProcessMemoryClipboard() {
  static MemoryClipboard memory;
  return memory;
}
}  // namespace

void SetClipboard(Clipboard* clipboard) { installed.store(clipboard); }

Clipboard& InstalledClipboard() {
  // Loaded once, so the null test and the dereference see the same pointer.
  Clipboard* clipboard = installed.load();
  return clipboard ? *clipboard : ProcessMemoryClipboard();
}

}  // namespace quob::framework::clipboard
