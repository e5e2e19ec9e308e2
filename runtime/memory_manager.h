// Temporary memory levels per thread and process-wide permanent blocks.
#pragma once
#include <cstddef>
#include <cstdint>

namespace quob::runtime {

inline constexpr std::size_t kDefaultPageSize = 32728;  //!< page data bytes; with its header 32 KiB
inline constexpr int kTempLevelCount = 100;             //!< levels 0..99 of one manager

//! Memory kinds: a level (0 or more), permanent, locked permanent.
inline constexpr int kPermanentKind = -1;
inline constexpr int kLockedKind = -2;

class EMemoryManager;

// Temporary memory of the calling thread (the thread must be registered).
int PushTemp(std::size_t page_size = 0);  //!< opens a level; returns the previous level
int MemPopTemp();                         //!< frees the current level; returns the new one
int CurrentTempLevel();
int FreeTempTo(int level);
int PopTempTo(int level);
void MemFreeTempAll();
void* MemAllocTemp8(std::size_t n);
void* MemAllocTemp16(std::size_t n);
void* MemAllocTempBytes(std::size_t n);
void* MemAllocTempSize(std::size_t n);
void* MemAllocTempCurrent(std::size_t count, std::size_t size);
void* MemAllocTempAt(std::size_t n, int level);

// Core operations on a given manager.
void* MemAllocTemp(EMemoryManager* manager, std::size_t count, std::size_t size, int level);
void MemFreeTemp(EMemoryManager* manager, int level);

// Permanent memory (process-wide).
bool MemInitialize();
void* MemAllocPerm(std::size_t count, std::size_t size);  //!< null when the heap refuses
void* MemLockPerm(std::size_t count, std::size_t size);
void LockPermBlock(void* address);
void MemFreePerm(void* address);
void MemFreePermArray(void** addresses, std::size_t n);
void* MemAllocPermCopy(const void* values, std::size_t n);  //!< copy of n 8-byte values
void* MemAllocSub(std::size_t count, std::size_t size);
int MemFreePermAll(bool include_locked);
void CheckGuardZones();
void SetMemoryDebug(bool on);

}  // namespace quob::runtime
