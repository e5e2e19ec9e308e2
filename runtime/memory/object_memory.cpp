// The three memory policies: where an object and the storage it owns live.
#include "runtime/memory/object_memory.h"

#include "runtime/errors/error_report.h"

namespace quob::runtime {

namespace {

// Creation of a permanent or locked object: error 1504 when the heap refuses.
void* NewBlock(void* block, std::size_t size) {
  if (block) return block;
  ReportError(kMemoryErrorNumber, static_cast<double>(size));
  throw std::bad_alloc();  // only reached where errors merely flag the interpreter
}

}  // namespace

void* EObject::Allocate(std::size_t) { return nullptr; }

// ---- ETempObject -----------------------------------------------------------

ETempObject::ETempObject() {
  memory_kind_ = CurrentTempLevel();
  allocate_function_ = MemAllocTempCurrent;
  release_function_ = nullptr;
}

ETempObject::ETempObject(const ETempObject& other) : EObject(other) {
  memory_kind_ = CurrentTempLevel();
  allocate_function_ = MemAllocTempCurrent;
  release_function_ = nullptr;
}

void* ETempObject::Allocate(std::size_t n) { return MemAllocTempAt(n, memory_kind_); }
void ETempObject::Free(void*) {}

void* ETempObject::operator new(std::size_t size) {
  void* block = MemAllocTempBytes(size);
  if (!block) throw std::bad_alloc();  // only reached where errors merely flag the interpreter
  return block;
}

void* ETempObject::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return MemAllocTempBytes(size);
  } catch (...) {
    return nullptr;
  }
}

// ---- permanent and locked blocks -------------------------------------------

template <int Kind, AllocateFunction Alloc>
void* EBlockObject<Kind, Alloc>::operator new(std::size_t size) {
  return NewBlock(Alloc(1, size), size);
}

template class EBlockObject<kPermanentKind, MemAllocPerm>;
template class EBlockObject<kLockedKind, MemLockPerm>;

}  // namespace quob::runtime
