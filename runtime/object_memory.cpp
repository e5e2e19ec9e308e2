// The three memory policies: where an object and the storage it owns live.
#include "runtime/object_memory.h"

#include "runtime/error_report.h"

namespace quob::runtime {

namespace {

// Creation of a permanent or locked object: error 1504 when the heap refuses.
void* NewBlock(void* block, std::size_t size) {
  // The caller's allocation has already run as the argument; the size serves only the error
  // report.
  if (block) return block;
  ReportError(kMemoryErrorNumber, static_cast<double>(size));
  throw std::bad_alloc();  // only reached where errors merely flag the interpreter
}

}  // namespace

void* EObject::Allocate(std::size_t) { return nullptr; }

// ---- ETempObject -----------------------------------------------------------

ETempObject::ETempObject() {
  // The level is read once, at construction, and Allocate passes this stored level on, so later
  // pushes and pops do not change which level the object asks for.
  memory_kind_ = CurrentTempLevel();
  allocate_function_ = MemAllocTempCurrent;
  // No release function, in line with the empty Free below: temporary storage is not given back
  // piece by piece.
  release_function_ = nullptr;
}

ETempObject::ETempObject(const ETempObject& other) : EObject(other) {
  // Set anew after the base copy, so that the copy belongs to the level open now and not to the
  // level of the object it was copied from.
  memory_kind_ = CurrentTempLevel();
  allocate_function_ = MemAllocTempCurrent;
  release_function_ = nullptr;
}

void* ETempObject::Allocate(std::size_t n) { return MemAllocTempAt(n, memory_kind_); }
void ETempObject::Free(void*) {}

void* ETempObject::operator new(std::size_t size) {
  void* block = MemAllocTempBytes(size);
  // An ordinary operator new must not return null, because the new expression would go on to
  // construct the object there.
  if (!block) throw std::bad_alloc();  // only reached where errors merely flag the interpreter
  return block;
}

void* ETempObject::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // An exception leaving a noexcept function ends the program, so a throwing allocation is turned
  // into null, which a nothrow new expression passes to its caller without running the
  // constructor.
  try {
    return MemAllocTempBytes(size);
  } catch (...) {
    return nullptr;
  }
}

// ---- EPermObject -----------------------------------------------------------

EPermObject::EPermObject() {
  memory_kind_ = kPermanentKind;
  allocate_function_ = MemAllocPerm;
  release_function_ = MemFreePerm;
}

EPermObject::EPermObject(const EPermObject& other) : EObject(other) {
  memory_kind_ = kPermanentKind;
  allocate_function_ = MemAllocPerm;
  release_function_ = MemFreePerm;
}

// The allocator takes a count and an element size; n bytes are requested as one element of n
// bytes.
void* EPermObject::Allocate(std::size_t n) { return MemAllocPerm(1, n); }
void EPermObject::Free(void* address) { MemFreePerm(address); }
// On failure this form reports the error and does not return null; the nothrow form below skips
// the report and hands the null to the caller.
void* EPermObject::operator new(std::size_t size) { return NewBlock(MemAllocPerm(1, size), size); }
void* EPermObject::operator new(std::size_t size, const std::nothrow_t&) noexcept { return MemAllocPerm(1, size); }

// ---- ELockedObject ---------------------------------------------------------

ELockedObject::ELockedObject() {
  memory_kind_ = kLockedKind;
  allocate_function_ = MemLockPerm;
  // Locked blocks differ from permanent ones in how they are obtained, not in how they are
  // released: both policies use MemFreePerm.
  release_function_ = MemFreePerm;
}

ELockedObject::ELockedObject(const ELockedObject& other) : EObject(other) {
  memory_kind_ = kLockedKind;
  allocate_function_ = MemLockPerm;
  release_function_ = MemFreePerm;
}

void* ELockedObject::Allocate(std::size_t n) { return MemLockPerm(1, n); }
void ELockedObject::Free(void* address) { MemFreePerm(address); }
void* ELockedObject::operator new(std::size_t size) { return NewBlock(MemLockPerm(1, size), size); }
void* ELockedObject::operator new(std::size_t size, const std::nothrow_t&) noexcept { return MemLockPerm(1, size); }

}  // namespace quob::runtime
