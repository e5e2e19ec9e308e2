// Shared internals of the memory manager: the heap request with its fault
// injection, the debug flag, the trace file and the fill pattern.
#pragma once
#include <cstddef>

namespace quob::runtime::memory_internal {

//! malloc, unless the fault-injection countdown makes this request fail.
void* HeapAllocate(std::size_t bytes);
void HeapRelease(void* allocation);

bool DebugOn();  //!< the debug flag (one relaxed load)
//! Switches debug mode; the trace file is opened safely on the first switch on.
void SetDebug(bool on);
//! Writes one trace entry when debug mode is on.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void FlushTrace();

//! Fills bytes [from, to) of an allocation: 0x0F at even, 0xF0 at odd offsets.
void Fill(void* allocation, std::size_t from, std::size_t to);
//! Whether bytes [from, to) of an allocation still hold the fill pattern.
bool HoldsFill(const void* allocation, std::size_t from, std::size_t to);

//! a * b, or false when it overflows.
bool MultiplySize(std::size_t a, std::size_t b, std::size_t* product);
//! n rounded up to the memory alignment, or false when it overflows.
bool RoundToAlignment(std::size_t n, std::size_t* rounded);

}  // namespace quob::runtime::memory_internal
