// Permanent memory: one process-wide doubly linked list of heap blocks, a
// shared sub-allocation page, locked blocks and debug guard zones.
#include <cstring>
#include <mutex>
#include <new>

#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_debug.h"
#include "runtime/memory/memory_manager.h"

namespace quob::runtime {

using namespace memory_internal;

namespace {

//! Header of a permanent block; the caller's data follows it.
struct alignas(kMemoryAlignment) PermBlock {
  // Holds the address HeapAllocate returned, which is also the address of this header.
  void* allocation;
  PermBlock* previous;    // toward the head
  PermBlock* next;        // toward the tail
  std::size_t total;      // header, data and guard zone
  // Nonzero keeps the block through MemFreePermAll(false); MemFreePerm releases it regardless.
  std::uint16_t locked;
  std::uint16_t guarded;  // carries a guard zone (made in debug mode)
};
// The alignas makes this a multiple of kMemoryAlignment, so data behind an aligned header is
// aligned too.
constexpr std::size_t kPermHeader = sizeof(PermBlock);

// The mutex guards the list and the sub-allocation fields together. The current sub-allocation
// page is also an ordinary member of the list.
struct PermanentState {
  std::mutex mutex;
  PermBlock* head = nullptr;
  PermBlock* tail = nullptr;
  PermBlock* sub_block = nullptr;  // current sub-allocation page
  // While sub_block is set, sub_used and sub_remaining add up to kDefaultPageSize.
  std::size_t sub_used = 0;
  std::size_t sub_remaining = 0;
};

// The local static is built on first use, so permanent blocks can be made before MemInitialize
// runs.
PermanentState& State() {
  static PermanentState state;
  return state;
}

// Valid only for an address that DataOf produced. A piece from the middle of a sub-allocation page
// has no header in front of it.
PermBlock* HeaderOf(const void* address) {
  return reinterpret_cast<PermBlock*>(const_cast<std::byte*>(static_cast<const std::byte*>(address)) -
                                      kPermHeader);
}
void* DataOf(PermBlock* block) { return reinterpret_cast<std::byte*>(block) + kPermHeader; }

// The caller holds the lock. Each conditional picks the one pointer that refers to the block,
// either a neighbour's link or the list's own end.
void Unlink(PermanentState& s, PermBlock* block) {
  (block->previous ? block->previous->next : s.head) = block->next;
  (block->next ? block->next->previous : s.tail) = block->previous;
  block->previous = block->next = nullptr;
}

bool GuardIntact(const PermBlock* block) {
  // The flag belongs to the block, so blocks made before debug mode was switched on pass
  // unchecked.
  return !block->guarded || HoldsFill(block->allocation, block->total - kGuardZoneSize, block->total);
}

// Returns a block to the heap, after checking its guard zone.
void FreeBlock(PermBlock* block) {
  if (!GuardIntact(block)) {
    FlushTrace();
    ProgramBug("ememory", 209);
  }
  // Read first, because the debug fill below overwrites the header that holds it.
  void* allocation = block->allocation;
  if (DebugOn()) Fill(allocation, 0, block->total);
  HeapRelease(allocation);
}

// Frees a chain linked through next, outside the list's lock.
void FreeChain(PermBlock* block) {
  while (block) {
    // FreeBlock gives the header back to the heap, so the link must be read before the call.
    PermBlock* next = block->next;
    FreeBlock(block);
    block = next;
  }
}

// Makes a block and appends it at the tail; the caller holds the lock.
void* AllocateLocked(PermanentState& s, std::size_t count, std::size_t size, bool lock) {
  Trace("MemAllocPerm(%zd,%ld)", static_cast<std::ptrdiff_t>(count), static_cast<long>(size));
  // Read once, so that the size, the flag and the fill agree even if debug mode changes meanwhile.
  const bool guarded = DebugOn();
  std::size_t n = 0;
  // Capping n at half the range keeps the sum below from wrapping. A refusal here or by the heap
  // leaves the list untouched.
  if (!MultiplySize(count, size, &n) || n > static_cast<std::size_t>(-1) / 2) return nullptr;
  const std::size_t total = kPermHeader + n + (guarded ? kGuardZoneSize : 0);
  void* raw = HeapAllocate(total);
  if (!raw) return nullptr;
  auto* block = new (raw) PermBlock{raw, s.tail, nullptr, total, 0, guarded ? std::uint16_t{1} : std::uint16_t{0}};
  // The zone is the last kGuardZoneSize bytes. For 2 elements of 16 bytes it starts at data byte
  // 32.
  if (guarded) Fill(raw, total - kGuardZoneSize, total);
  (s.tail ? s.tail->next : s.head) = block;
  s.tail = block;
  if (lock) {
    Trace("MemLockPerm(%p)\n", static_cast<void*>(block));
    block->locked = 1;
  }
  return DataOf(block);
}

}  // namespace

bool MemInitialize() {
  State();  // the list starts empty; blocks made before this call are kept
  return true;
}

void* MemAllocPerm(std::size_t count, std::size_t size) {
  PermanentState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  return AllocateLocked(s, count, size, false);
}

void* MemLockPerm(std::size_t count, std::size_t size) {
  PermanentState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  return AllocateLocked(s, count, size, true);
}

void LockPermBlock(void* address) {
  if (!address) return;
  std::lock_guard<std::mutex> guard(State().mutex);
  HeaderOf(address)->locked = 1;
}

void MemFreePerm(void* address) {
  if (!address) return;
  // This address would put the header at address zero, as when DataOf is applied to a null header.
  if (address == reinterpret_cast<void*>(kPermHeader)) ProgramBug("ememory", 557);
  PermBlock* block = HeaderOf(address);
  Trace("MemFreePerm(%p)\n", static_cast<void*>(block));
  PermanentState& s = State();
  {
    std::lock_guard<std::mutex> guard(s.mutex);
    // The first piece of a sub-allocation page has the same address as the page's data, so this
    // call can free the current page. Forgetting it stops MemAllocSub from carving freed memory.
    if (block == s.sub_block) s.sub_block = nullptr, s.sub_used = s.sub_remaining = 0;
    // Once unlinked under the lock, the block can't be reached by another thread's list walk, so
    // it is freed without the lock.
    Unlink(s, block);
  }
  FreeBlock(block);
}

// Freed slots become null, so a second call on the same array frees nothing.
void MemFreePermArray(void** addresses, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (!addresses[i]) continue;
    MemFreePerm(addresses[i]);
    addresses[i] = nullptr;
  }
}

void* MemAllocPermCopy(const void* values, std::size_t n) {
  void* copy = MemAllocPerm(n, 8);
  // The product can't overflow, since MemAllocPerm has already accepted the same size. With n
  // zero, values is not read.
  if (copy && n) std::memcpy(copy, values, n * 8);
  return copy;
}

// Carves small requests from a shared page: 3 elements of 5 bytes take 15, rounded to 16, and the
// next piece starts 16 bytes on. Such pieces are not freed one by one; the page goes as a whole.
void* MemAllocSub(std::size_t count, std::size_t size) {
  Trace("MemAllocSub(%zd, %ld)\n", static_cast<std::ptrdiff_t>(count), static_cast<long>(size));
  std::size_t n = 0, rounded = 0;
  // Larger requests get a block of their own. This comes before the lock because MemAllocPerm
  // takes the same non-recursive mutex.
  if (!MultiplySize(count, size, &n) || n > kDefaultPageSize / 2 || !RoundToAlignment(n, &rounded))
    return MemAllocPerm(count, size);
  PermanentState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  if (!s.sub_block || s.sub_remaining < rounded) {
    void* page = AllocateLocked(s, 1, kDefaultPageSize, false);
    // The old page stays current after a refusal, so a smaller request may still fit in it.
    if (!page) return nullptr;
    s.sub_block = HeaderOf(page);
    s.sub_used = 0;
    s.sub_remaining = kDefaultPageSize;
  }
  void* result = static_cast<std::byte*>(DataOf(s.sub_block)) + s.sub_used;
  s.sub_used += rounded;
  s.sub_remaining -= rounded;
  Trace("MemAllocSub = %p\n", result);
  return result;
}

// Collects the blocks under the lock and frees them after it is released. The result is 0 in every
// case.
int MemFreePermAll(bool include_locked) {
  Trace("MemFreePermAll\n");
  PermanentState& s = State();
  PermBlock* released = nullptr;  // chain of unlinked blocks, newest last
  {
    std::lock_guard<std::mutex> guard(s.mutex);
    for (PermBlock* block = s.tail; block;) {
      // Unlink clears both links, so the way onward is saved first.
      PermBlock* previous = block->previous;
      if (include_locked || !block->locked) {
        Unlink(s, block);
        block->next = released;
        released = block;
      }
      block = previous;
    }
    // Forgotten even if the page itself is locked and stays; the next small request starts a new
    // page.
    s.sub_block = nullptr;
    s.sub_used = s.sub_remaining = 0;
  }
  FreeChain(released);
  return 0;
}

void CheckGuardZones() {
  PermanentState& s = State();
  bool intact = true;
  {
    std::lock_guard<std::mutex> guard(s.mutex);
    // Stops at the first damaged block; the report follows once the lock is released.
    for (PermBlock* block = s.head; block && intact; block = block->next) intact = GuardIntact(block);
  }
  if (!intact) {
    FlushTrace();
    ProgramBug("ememory", 290);
  }
}

std::size_t PermBlockCount() {
  PermanentState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  std::size_t n = 0;
  for (PermBlock* block = s.head; block; block = block->next) ++n;
  return n;
}

// Counts headers and guard zones as well as data, and a sub-allocation page in full however little
// of it is used.
std::size_t PermBytesInUse() {
  PermanentState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  std::size_t n = 0;
  for (PermBlock* block = s.head; block; block = block->next) n += block->total;
  return n;
}

bool PermListConsistent() {
  PermanentState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  if ((s.head == nullptr) != (s.tail == nullptr)) return false;
  if (s.head && (s.head->previous || s.tail->next)) return false;
  for (PermBlock* block = s.head; block; block = block->next) {
    // Each inner block must be its successor's previous, and the block without a successor must be
    // the tail.
    if (block->next ? block->next->previous != block : block != s.tail) return false;
  }
  return true;
}

// The address must be the start of a block's data and not null.
bool IsPermBlockLocked(const void* address) { return HeaderOf(address)->locked != 0; }
bool IsPermBlockGuarded(const void* address) { return HeaderOf(address)->guarded != 0; }

// Empties the list without freeing anything; the blocks now hang on the snapshot alone until it is
// restored.
PermanentListSnapshot DetachPermanentList() {
  PermanentState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  PermanentListSnapshot saved{s.head, s.tail, s.sub_block, s.sub_used, s.sub_remaining};
  s.head = s.tail = s.sub_block = nullptr;
  s.sub_used = s.sub_remaining = 0;
  return saved;
}

// A snapshot may be restored once only: a second time, the blocks it names would be freed here and
// then linked in again.
void RestorePermanentList(PermanentListSnapshot saved) {
  // Runs before the lock is taken, because it locks the same mutex itself.
  MemFreePermAll(true);
  PermanentState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.head = static_cast<PermBlock*>(saved.head);
  s.tail = static_cast<PermBlock*>(saved.tail);
  s.sub_block = static_cast<PermBlock*>(saved.sub_block);
  s.sub_used = saved.sub_used;
  s.sub_remaining = saved.sub_remaining;
}

}  // namespace quob::runtime
