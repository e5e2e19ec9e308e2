// The C library's heap settings for reuse of freed memory.
#include "platform/heap_reuse.h"

#include <malloc.h>

namespace quob::platform {

void KeepFreedMemoryForReuse() {
#if defined(M_TRIM_THRESHOLD) && defined(M_MMAP_THRESHOLD)
  // Fixing either turns off the library's own moving of both, so both are set. The mapping
  // threshold is the size from which the heap layer asks for large pages.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace quob::platform
