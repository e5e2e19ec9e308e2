// Placeholder allocator (replaced by the real memory manager).
#include "runtime/memory_manager.h"

#include <cstdlib>
#include <cstring>

namespace quob::runtime {

namespace {
// Depth shared by the push, pop and free functions below. It is only a counter: blocks are not
// tied to a level, so lowering it leaves them as they are.
int g_level = 0;
// aligned_alloc wants a size that is a multiple of the alignment, hence the rounding up; the extra
// 16 bytes give a request for 0 bytes a real block. For n = 20 this asks for 32 + 16 = 48 bytes.
void* Raw(std::size_t n) { return std::aligned_alloc(16, ((n + 15) / 16) * 16 + 16); }
}  // namespace

// Returns the level before the push: the first call gives 0 and leaves the level at 1.
int PushTemp(std::size_t) { return g_level++; }
int MemPopTemp() { return g_level > 0 ? --g_level : 0; }
int CurrentTempLevel() { return g_level; }
// Can lower the level but not raise it: at level 3, a call with 1 gives 1 and a call with 5 leaves
// 3.
int FreeTempTo(int level) { if (level < g_level) g_level = level; return g_level; }
int PopTempTo(int level) { return FreeTempTo(level); }
void MemFreeTempAll() { g_level = 0; }
void* MemAllocTemp8(std::size_t n) { return Raw(n * 8); }
void* MemAllocTemp16(std::size_t n) { return Raw(n * 16); }
void* MemAllocTempBytes(std::size_t n) { return Raw(n); }
void* MemAllocTempSize(std::size_t n) { return Raw(n); }
void* MemAllocTempCurrent(std::size_t count, std::size_t size) { return Raw(count * size); }
void* MemAllocTempAt(std::size_t n, int) { return Raw(n); }
void* MemAllocTemp(EMemoryManager*, std::size_t count, std::size_t size, int) { return Raw(count * size); }
void MemFreeTemp(EMemoryManager*, int) {}
bool MemInitialize() { return true; }
void* MemAllocPerm(std::size_t count, std::size_t size) { return Raw(count * size); }
void* MemLockPerm(std::size_t count, std::size_t size) { return Raw(count * size); }
void LockPermBlock(void*) {}
void MemFreePerm(void* address) { std::free(address); }
void MemFreePermArray(void** a, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) { std::free(a[i]); a[i] = nullptr; }
}
void* MemAllocPermCopy(const void* values, std::size_t n) {
  void* p = Raw(n * 8);
  // With n = 0 the source is not touched, so it may be null then.
  if (n) std::memcpy(p, values, n * 8);
  return p;
}
void* MemAllocSub(std::size_t count, std::size_t size) { return Raw(count * size); }
int MemFreePermAll(bool) { return 0; }
void CheckGuardZones() {}
void SetMemoryDebug(bool) {}

}  // namespace quob::runtime
