// Pages of memory: giving back those no longer read, asking for large ones.
#pragma once
#include <cstddef>

namespace quob::platform {

//! The size of a large page as the system gives it.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;
//! Blocks from this size up are laid on whole large pages and mapped on their own.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{4} << 20;

//! The whole pages inside [begin, begin + bytes) of private memory go back to the system;
//! they stay mapped and read as zero bytes when touched again.
void ReleasePages(void* begin, std::size_t bytes);

//! The whole large pages inside [begin, begin + bytes) may be given as large pages where the
//! system offers them, so that a large block's first touch takes fewer faults.
void PreferLargePages(void* begin, std::size_t bytes);

}  // namespace quob::platform
