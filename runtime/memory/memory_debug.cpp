// Heap requests with fault injection, the memory debug flag, trace and fill pattern.
#include "runtime/memory/memory_debug.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/page_release.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/memory/memory_trace.h"

namespace quob::runtime {

namespace {
std::atomic<int> g_failure_countdown{0};
std::atomic<bool> g_debug{false};
std::atomic<std::FILE*> g_trace{nullptr};
std::mutex g_debug_mutex;  // serialises switching and opening the trace file

constexpr unsigned char PatternByte(std::size_t offset) { return (offset & 1) ? 0xF0 : 0x0F; }
}  // namespace

void SetAllocationFailureCountdown(int n) { g_failure_countdown.store(n > 0 ? n : 0); }

namespace memory_internal {

void* HeapAllocate(std::size_t bytes) {
  int left = g_failure_countdown.load(std::memory_order_relaxed);
  while (left > 0) {
    if (g_failure_countdown.compare_exchange_weak(left, left - 1)) {
      if (left == 1) return nullptr;
      break;
    }
  }
  // A large block (a long series, a big matrix) starts on a large page and fills whole
  // ones, so that its first touch is a few faults of large pages where the system gives
  // them, in place of one fault per small page for the parts outside them.
  using platform::kLargePageBytes;
  if (bytes < platform::kLargeBlockBytes || bytes > static_cast<std::size_t>(-1) - kLargePageBytes)
    return std::malloc(bytes);
  const std::size_t whole = (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
  void* block = std::aligned_alloc(kLargePageBytes, whole);
  if (block != nullptr) platform::PreferLargePages(block, whole);
  return block;
}

void HeapRelease(void* allocation) { std::free(allocation); }

bool DebugOn() { return g_debug.load(std::memory_order_relaxed); }

void SetDebug(bool on) {
  std::lock_guard<std::mutex> lock(g_debug_mutex);
  if (on && !g_trace.load()) g_trace.store(OpenMemoryTraceFile());
  g_debug.store(on);
}

void Trace(const char* format, ...) {
  if (!DebugOn()) return;
  std::FILE* file = g_trace.load(std::memory_order_acquire);
  if (!file) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
}

void FlushTrace() {
  if (std::FILE* file = g_trace.load()) std::fflush(file);
}

void Fill(void* allocation, std::size_t from, std::size_t to) {
  auto* bytes = static_cast<unsigned char*>(allocation);
  for (std::size_t i = from; i < to; ++i) bytes[i] = PatternByte(i);
}

bool HoldsFill(const void* allocation, std::size_t from, std::size_t to) {
  const auto* bytes = static_cast<const unsigned char*>(allocation);
  for (std::size_t i = from; i < to; ++i)
    if (bytes[i] != PatternByte(i)) return false;
  return true;
}

bool MultiplySize(std::size_t a, std::size_t b, std::size_t* product) {
  return !__builtin_mul_overflow(a, b, product);
}

bool RoundToAlignment(std::size_t n, std::size_t* rounded) {
  if (n > static_cast<std::size_t>(-1) - (kMemoryAlignment - 1)) return false;
  *rounded = (n + kMemoryAlignment - 1) & ~(kMemoryAlignment - 1);
  return true;
}

}  // namespace memory_internal

void SetMemoryDebug(bool on) { memory_internal::SetDebug(on); }
bool MemoryDebugOn() { return memory_internal::DebugOn(); }

}  // namespace quob::runtime
