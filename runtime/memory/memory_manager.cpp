// Temporary memory: per-thread stacks of levels, each a chain of pages that
// requests are carved from back to back and that is freed as a whole.
#include "runtime/memory/memory_manager.h"

#include <new>

#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_debug.h"
#include "runtime/thread_manager.h"

namespace quob::runtime {

using namespace memory_internal;

namespace {

constexpr std::size_t kPageHeader = sizeof(TempPage);
static_assert(kPageHeader % kMemoryAlignment == 0, "page data must stay aligned");
static_assert(alignof(std::max_align_t) >= kMemoryAlignment, "the heap must align to 16 bytes");

// A page from the heap without reporting; null when refused.
TempPage* NewPage(std::size_t size, int level) {
  // The header is added to size below, so a size near the top of the range would wrap to a tiny
  // total and yield a page far smaller than its header claims.
  if (size > static_cast<std::size_t>(-1) - kPageHeader) return nullptr;
  const std::size_t total = kPageHeader + size;
  void* raw = HeapAllocate(total);
  if (!raw) return nullptr;
  if (DebugOn()) {
    Trace("GetPage(%zd)=", static_cast<std::ptrdiff_t>(size));
    // The fill covers the header bytes too, so it has to come before the header is constructed
    // below.
    Fill(raw, 0, total);
    Trace(" %p\n", raw);
  }
  // Both size and free start at the full data size; the first free byte is later found as size
  // minus free.
  return new (raw) TempPage{raw, nullptr, size, size, level};
}

void ReleasePage(TempPage* page) {
  // Copied out first, because the debug fill overwrites the header that holds this address.
  void* allocation = page->allocation;
  if (DebugOn()) {
    Fill(allocation, 0, kPageHeader + page->size);
    Trace("MemFreeTemp(%p)\n", allocation);
  }
  HeapRelease(allocation);
}

void ReportMemory(double bytes) {
  ReportError(kMemoryErrorNumber, bytes);
}

EMemoryManager* CallingManager() { return EThreadManager::GetMemoryManager(); }

}  // namespace

// ---- EMemoryManager ------------------------------------------------------

EMemoryManager::EMemoryManager() {
  base_page_ = NewPage(kDefaultPageSize, 0);
  levels_[0].first = levels_[0].current = base_page_;
}

EMemoryManager::~EMemoryManager() {
  for (int level = current_level_; level > 0; --level) MemFreeTemp(this, level);
  MemFreeTemp(this, 0);
  // Freeing level 0 rewinds the base page but keeps it, so it needs its own release here.
  if (base_page_) HeapRelease(base_page_->allocation);
}

int EMemoryManager::PushTemp(std::size_t page_size) {
  Trace("EMemoryManager::PushTemp %d\n", current_level_);
  // With 100 records, a push from level 98 opens 99, and a push from 99 is refused.
  if (current_level_ + 1 >= kTempLevelCount) {
    ReportError(kTooManyLevelsErrorNumber, kTempLevelCount);
    ProgramBug("ememory", __LINE__);  // only reached where errors merely flag the interpreter
  }
  const int old_level = current_level_++;
  // No page is fetched yet: the null current makes the first small request get one, so an unused
  // level costs no heap memory.
  levels_[current_level_] = TempLevel{nullptr, nullptr, page_size ? page_size : kDefaultPageSize, 0, 0};
  return old_level;
}

int EMemoryManager::MemPopTemp() {
  if (current_level_ == 0) ProgramBug("ememory", 927);
  Trace("MemPopTemp %d\n", current_level_);
  MemFreeTemp(this, current_level_);
  return --current_level_;
}

int EMemoryManager::PopTempTo(int level) {
  if (level < 0) ProgramBug("ememory", __LINE__);
  while (current_level_ > level) MemPopTemp();
  return current_level_;
}

int EMemoryManager::FreeTempTo(int level) {
  if (level < 0) ProgramBug("ememory", __LINE__);
  // A level that is not open has nothing to free, and its record is left alone.
  if (level > current_level_) return current_level_;
  PopTempTo(level);
  MemFreeTemp(this, level);
  if (level >= 1) {
    TempLevel& record = levels_[level];
    // MemFreeTemp resets the counters for level 0 only, so they are cleared here; the page size
    // given at the push is kept.
    record = TempLevel{nullptr, nullptr, record.page_size, 0, 0};
  }
  return current_level_;
}

void EMemoryManager::MemFreeTempAll() {
  Trace("MemFreeTemp Begin\n");
  // Runs downward because freeing level 0 also sets the current level to 0.
  for (int level = current_level_; level >= 0; --level) MemFreeTemp(this, level);
  if (DebugOn()) {
    CheckGuardZones();
    Trace("MemFreeTemp\n");
  }
}

// ---- Core operations -------------------------------------------------------

TempPage* GetPage(EMemoryManager* manager, std::size_t size) {
  TempPage* page = NewPage(size, manager->current_level_);
  if (!page) ReportMemory(static_cast<double>(size) + kPageHeader);
  return page;
}

void* MemAllocTemp(EMemoryManager* manager, std::size_t count, std::size_t size, int level) {
  Trace("MemAllocTemp(%zd,%ld)\n", static_cast<std::ptrdiff_t>(count), static_cast<long>(size));
  if (level < 0 || level > manager->current_level_) ProgramBug("ememory", __LINE__);
  std::size_t n = 0, rounded = 0;
  if (!MultiplySize(count, size, &n) || !RoundToAlignment(n, &rounded)) {
    // Multiplied as doubles, since the integer product may be what overflowed.
    ReportMemory(static_cast<double>(count) * static_cast<double>(size));
    return nullptr;
  }
  TempLevel& record = manager->levels_[level];
  const std::size_t page_size = record.page_size;
  std::byte* result;
  // The test uses the unrounded size. With the default 32728, a request of 16364 bytes still
  // shares a page, while 16365 bytes get their own.
  if (n > page_size / 2) {
    // A page of its own, linked behind the current page's back.
    TempPage* page = GetPage(manager, rounded);
    if (!page) return nullptr;
    page->free = 0;
    page->next = record.first;
    // Only first moves; current stays, so small requests go on filling the page they were using.
    record.first = page;
    result = page->Data();
  } else if (record.current && record.current->free >= rounded) {
    TempPage* page = record.current;
    // Blocks lie back to back from the start of the data. After one 24-byte request, rounded to
    // 32, a 32728-byte page has 32696 free, and the next block starts at offset 32.
    result = page->Data() + (page->size - page->free);
    page->free -= rounded;
  } else {
    // A level opened with a very small page size can get a request that outgrows it once rounded:
    // with page size 8, a 4-byte request needs 16. What was left in the previous current page
    // stays unused until the level is freed.
    TempPage* page = GetPage(manager, page_size < rounded ? rounded : page_size);
    if (!page) ProgramBug("ememory", 760);
    page->next = record.first;
    record.first = record.current = page;
    result = page->Data();
    page->free -= rounded;
  }
  // Counts the bytes asked for, without the rounding.
  record.bytes += n;
  record.requests += 1;
  Trace("MemAllocTemp=%p\n", static_cast<void*>(result));
  return result;
}

// Higher levels must be freed before level 0: this resets the current level, and a later push
// overwrites their records, losing any pages still chained there.
void MemFreeTemp(EMemoryManager* manager, int level) {
  TempLevel& record = manager->levels_[level];
  TempPage* base = manager->base_page_;
  // New pages go in front, so the base page is the last of level 0's chain and stopping at it
  // frees everything newer. Other levels end at null.
  for (TempPage* page = record.first; page && page != base;) {
    TempPage* next = page->next;
    ReleasePage(page);
    page = next;
  }
  if (level == 0) {
    manager->current_level_ = 0;
    // Rewinds the page without touching the heap, so later level 0 requests reuse the same
    // addresses.
    if (base) base->free = base->size;
    record.first = record.current = base;
    record.bytes = record.requests = 0;
  } else {
    // The pages are gone: never leave the record pointing at them.
    record.first = record.current = nullptr;
  }
}

// ---- The calling thread's levels ------------------------------------------

int PushTemp(std::size_t page_size) { return CallingManager()->PushTemp(page_size); }
int MemPopTemp() { return CallingManager()->MemPopTemp(); }
int CurrentTempLevel() { return CallingManager()->CurrentLevel(); }
int FreeTempTo(int level) { return CallingManager()->FreeTempTo(level); }
int PopTempTo(int level) { return CallingManager()->PopTempTo(level); }
void MemFreeTempAll() { CallingManager()->MemFreeTempAll(); }

// Uses the level current at the time of the call. Temporary objects hand this out as their
// Allocator(), whereas their Allocate() stays at the level the object was created on.
void* MemAllocTempCurrent(std::size_t count, std::size_t size) {
  EMemoryManager* manager = CallingManager();
  return MemAllocTemp(manager, count, size, manager->CurrentLevel());
}
void* MemAllocTemp8(std::size_t n) { return MemAllocTempCurrent(n, 8); }
void* MemAllocTemp16(std::size_t n) { return MemAllocTempCurrent(n, 16); }
void* MemAllocTemp2(std::size_t n) { return MemAllocTempCurrent(n, 2); }
void* MemAllocTempBytes(std::size_t n) { return MemAllocTempCurrent(n, 1); }
void* MemAllocTempSize(std::size_t n) { return MemAllocTempCurrent(1, n); }
// Lets a temporary object obtain storage at its own level while deeper levels are open, so that
// popping those does not free it.
void* MemAllocTempAt(std::size_t n, int level) { return MemAllocTemp(CallingManager(), n, 1, level); }

}  // namespace quob::runtime
