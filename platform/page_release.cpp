// Page advice by madvise: pages given back, large pages asked for.
#include "platform/page_release.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace quob::platform {

void ReleasePages(void* begin, std::size_t bytes) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  // The start is rounded up and the end down, so a page shared with a neighbouring block keeps its
  // contents. With 4096-byte pages, 10000 bytes from address 5000 give first 8192 and end 12288:
  // one page is released.
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + bytes) / page * page;
  if (page == 0 || end <= first) return;
  madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

void PreferLargePages(void* begin, std::size_t bytes) {
  constexpr std::uintptr_t kLarge = kLargePageBytes;
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t first = (start + kLarge - 1) / kLarge * kLarge;
  const std::uintptr_t end = (start + bytes) / kLarge * kLarge;
  // Without a whole large page inside, the unsigned difference below could wrap to a huge length.
  if (end <= first) return;
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}

}  // namespace quob::platform
