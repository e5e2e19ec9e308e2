// Creation and release of language objects and of the handles they own.
#include "language/object_base.h"

#include "runtime/errors/error_report.h"

namespace quob::language {

namespace {

// A temporary handle that lives on a given level rather than the current one,
// so that an object's arrays stay on the object's own level.
class LevelTempHandle final : public runtime::ETempHandle {
 public:
  LevelTempHandle(std::size_t element_size, int level) : runtime::ETempHandle(element_size) { memory_kind_ = level; }
};

}  // namespace

int KindForOwner(int owner) {
  if (owner == runtime::kPermanentKind || owner == runtime::kLockedKind) return owner;
  return runtime::CurrentTempLevel();
}

void* AllocateObjectBlock(int kind, std::size_t bytes) {
  void* block = nullptr;
  if (kind == runtime::kPermanentKind)
    block = runtime::MemAllocPerm(1, bytes);
  else if (kind == runtime::kLockedKind)
    block = runtime::MemLockPerm(1, bytes);
  else
    block = runtime::MemAllocTempBytes(bytes);
  if (block == nullptr) ReportOutOfMemory(bytes);
  return block;
}

void ReportOutOfMemory(std::size_t bytes) {
  runtime::ReportError(runtime::kMemoryErrorNumber, static_cast<double>(bytes));
  throw 0;  // not reached: the reporter unwinds
}

void DeleteObject(LanguageObject* object) {
  if (object == nullptr) return;
  if (object->IsPlaced())
    object->~LanguageObject();
  else
    delete object;
}

runtime::EMemoryHandle* NewOwnedHandle(const runtime::EObject& owner, std::size_t element_size,
                                       std::size_t growth_step) {
  runtime::EMemoryHandle* handle = nullptr;
  if (owner.IsTemporary()) {
    const int level = owner.MemoryKind();
    void* block = runtime::MemAllocTempAt(sizeof(LevelTempHandle), level);
    if (block == nullptr) ReportOutOfMemory(sizeof(LevelTempHandle));
    handle = new (block) LevelTempHandle(element_size, level);
  } else {
    handle = runtime::NewMemoryHandle(element_size, owner.MemoryKind());
  }
  handle->SetGrowthStep(growth_step);
  return handle;
}

runtime::EMemoryHandle* NewReservedHandle(const runtime::EObject& owner, std::size_t element_size,
                                          std::size_t growth_step) {
  runtime::EMemoryHandle* handle = NewOwnedHandle(owner, element_size, growth_step);
  // From capacity 0 the first growth makes exactly growth_step elements of room.
  if (growth_step > 0 && handle->Grow(growth_step) == nullptr) {
    DeleteHandle(handle);
    ReportOutOfMemory(growth_step * element_size);
  }
  handle->SetCount(0);
  return handle;
}

void DeleteHandle(runtime::EMemoryHandle* handle) { delete handle; }

void EraseElement(runtime::EMemoryHandle& handle, std::size_t i) {
  if (i >= handle.Count()) return;
  handle.Shift(i + 1, -1);
  handle.SetCount(handle.Count() - 1);
}

}  // namespace quob::language
