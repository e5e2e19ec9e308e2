// The size of the last request the heap refused, for the report of an allocation failure
// that reaches the run loop as an exception.
#pragma once
#include <cstddef>

namespace quob::runtime {

//! Bytes of the last refused operator new request of this thread (0: none recorded).
std::size_t& RefusedAllocationBytes();

}  // namespace quob::runtime
