// Temporary memory levels per thread and process-wide permanent blocks.
#pragma once
#include <cstddef>
#include <cstdint>

namespace quob::runtime {

inline constexpr std::size_t kDefaultPageSize = 32728;  //!< page data bytes of a temporary page
inline constexpr int kTempLevelCount = 100;             //!< levels 0..99 of one manager
inline constexpr std::size_t kMemoryAlignment = 16;     //!< every block handed out is aligned to this
inline constexpr std::size_t kGuardZoneSize = 4096;     //!< guard bytes after a block made in debug mode
inline constexpr int kMemoryErrorNumber = 1504;         //!< "memory": argument the bytes asked of the heap
inline constexpr int kTooManyLevelsErrorNumber = 1508;  //!< a 101st temporary level was asked for

//! Memory kinds: a level (0 or more), permanent, locked permanent.
inline constexpr int kPermanentKind = -1;
inline constexpr int kLockedKind = -2;

//! Header of one temporary page; the data area follows it.
struct alignas(kMemoryAlignment) TempPage {
  void* allocation;   //!< what is returned to the heap
  TempPage* next;     //!< older page of the same level, or null
  std::size_t size;   //!< usable bytes of the data area
  std::size_t free;   //!< bytes not yet handed out (0 for a page made for one large request)
  std::int32_t level; //!< the manager's current level when the page was made
  std::byte* Data() { return reinterpret_cast<std::byte*>(this + 1); }
  const std::byte* Data() const { return reinterpret_cast<const std::byte*>(this + 1); }
};

//! Bookkeeping of one temporary level.
struct TempLevel {
  TempPage* first = nullptr;    //!< newest page of the chain
  TempPage* current = nullptr;  //!< page small requests are carved from
  std::size_t page_size = kDefaultPageSize;
  std::uint64_t bytes = 0;      //!< bytes requested at this level
  std::uint64_t requests = 0;   //!< number of requests at this level
};

//! The temporary levels of one thread, with a base page that is never returned to the heap.
class EMemoryManager {
 public:
  EMemoryManager();  //!< level 0 open, its chain is the base page (error 1504 when it cannot be had)
  ~EMemoryManager();
  EMemoryManager(const EMemoryManager&) = delete;
  EMemoryManager& operator=(const EMemoryManager&) = delete;

  int PushTemp(std::size_t page_size = 0);  //!< opens a level; returns the previous level
  int MemPopTemp();                         //!< frees the current level; returns the new one
  int FreeTempTo(int level);                //!< pops above level, empties level; returns the current level
  int PopTempTo(int level);                 //!< pops above level; level keeps its pages
  void MemFreeTempAll();                    //!< frees every level; level 0 with an empty base page remains
  int CurrentLevel() const { return current_level_; }
  const TempLevel& Level(int level) const { return levels_[level]; }  //!< level 0..current
  const TempPage* BasePage() const { return base_page_; }
  bool Valid() const { return base_page_ != nullptr; }  //!< false when the base page was refused

 private:
  friend void* MemAllocTemp(EMemoryManager*, std::size_t, std::size_t, int);
  friend void MemFreeTemp(EMemoryManager*, int);
  friend TempPage* GetPage(EMemoryManager*, std::size_t);
  int current_level_ = 0;
  TempLevel levels_[kTempLevelCount];
  TempPage* base_page_ = nullptr;
};

// Temporary memory of the calling thread (registered on demand).
int PushTemp(std::size_t page_size = 0);  //!< opens a level; returns the previous level
int MemPopTemp();                         //!< frees the current level; returns the new one
int CurrentTempLevel();                   //!< the calling thread's current level
int FreeTempTo(int level);                //!< pops above level, empties level; returns the current level
int PopTempTo(int level);                 //!< pops above level; level keeps its pages
void MemFreeTempAll();                    //!< frees every level of the calling thread
void* MemAllocTemp8(std::size_t n);       //!< n 8-byte values at the current level
void* MemAllocTemp16(std::size_t n);      //!< n 16-byte values (complex) at the current level
void* MemAllocTempBytes(std::size_t n);   //!< n bytes at the current level
void* MemAllocTemp2(std::size_t n);      //!< n 16-bit values at the current level (flags, masks)
void* MemAllocTempSize(std::size_t n);    //!< one element of n bytes at the current level
void* MemAllocTempCurrent(std::size_t count, std::size_t size);  //!< count x size at the current level
void* MemAllocTempAt(std::size_t n, int level);                  //!< n bytes at an open level

// Core operations on a given manager.
//! count x size bytes at a level of the manager (16-byte aligned); error 1504 when the heap refuses.
void* MemAllocTemp(EMemoryManager* manager, std::size_t count, std::size_t size, int level);
void MemFreeTemp(EMemoryManager* manager, int level);  //!< returns one level's pages to the heap
TempPage* GetPage(EMemoryManager* manager, std::size_t size);  //!< a page from the heap; error 1504 on refusal

// Permanent memory (process-wide, serialised between threads).
bool MemInitialize();                                     //!< start-up; later calls change nothing
void* MemAllocPerm(std::size_t count, std::size_t size);  //!< null when the heap refuses
void* MemLockPerm(std::size_t count, std::size_t size);   //!< a locked block; null when refused
void LockPermBlock(void* address);                        //!< marks an existing block locked
void MemFreePerm(void* address);                          //!< null does nothing
void MemFreePermArray(void** addresses, std::size_t n);   //!< frees and nulls each non-null entry
void* MemAllocPermCopy(const void* values, std::size_t n);  //!< copy of n 8-byte values; null when refused
void* MemAllocSub(std::size_t count, std::size_t size);   //!< from a shared page; freed only by MemFreePermAll
int MemFreePermAll(bool include_locked);                  //!< frees every unlocked (or every) block; 0
void CheckGuardZones();                                   //!< verifies every guarded block
void SetMemoryDebug(bool on);                             //!< debug fill, guard zones and trace file
bool MemoryDebugOn();                                     //!< the debug flag

// Inspection and fault injection for tests and diagnostics.
//! The Nth heap request from now fails (pages and permanent blocks); 0 switches it off.
void SetAllocationFailureCountdown(int n);
std::size_t PermBlockCount();           //!< blocks in the permanent list
std::size_t PermBytesInUse();           //!< bytes of the blocks in the permanent list
bool PermListConsistent();              //!< head/tail and every link agree
bool IsPermBlockLocked(const void* address);  //!< the locked flag of a block
bool IsPermBlockGuarded(const void* address); //!< whether the block carries a guard zone

//! A permanent list taken out of service, so a test can work on an empty list.
struct PermanentListSnapshot {
  void* head = nullptr;
  void* tail = nullptr;
  void* sub_block = nullptr;        //!< the shared sub-allocation page's block
  std::size_t sub_used = 0;
  std::size_t sub_remaining = 0;
};
PermanentListSnapshot DetachPermanentList();            //!< empties the list, keeping its blocks alive
void RestorePermanentList(PermanentListSnapshot saved);  //!< frees the current list and puts back the saved one

}  // namespace quob::runtime
