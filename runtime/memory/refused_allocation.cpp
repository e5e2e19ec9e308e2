// The size of the last request the heap refused.
#include "runtime/memory/refused_allocation.h"

namespace quob::runtime {

std::size_t& RefusedAllocationBytes() {
  thread_local std::size_t bytes = 0;
  return bytes;
}

}  // namespace quob::runtime
