// The C library's heap settings for reuse of freed memory.
#include "platform/heap_reuse.h"

#include <malloc.h>

#include "platform/page_release.h"

namespace quob::platform {

void KeepFreedMemoryForReuse() {
#if defined(M_TRIM_THRESHOLD) && defined(M_MMAP_THRESHOLD)
  // Fixing either turns off the library's own moving of both, so both are set. Blocks from
  // the mapping threshold up are those laid on whole large pages.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace quob::platform
