// The abstract root of the language's value objects over the runtime's EObject,
// the policy variants (_PERM, _TEMP, _LOCKED) built from it, and memory handles
// that follow an object's own policy.
#pragma once
#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include "runtime/memory/memory_handle.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/text/name16.h"
#include "runtime/memory/object_memory.h"

namespace quob::language {

//! A named value object. Abstract: the memory policy is mixed in by the variants
//! below, so every value holds exactly one runtime::EObject part.
class LanguageObject : public virtual runtime::EObject {
 public:
  ~LanguageObject() override = default;
  LanguageObject(const LanguageObject&) = delete;
  LanguageObject& operator=(const LanguageObject&) = delete;

  bool IsPermanent() const { return !IsTemporary(); }  //!< permanent or locked
  //! Releases storage from Allocate through the recorded policy (safe inside destructors).
  void ReleaseStorage(void* address) const {
    if (address != nullptr && Releaser() != nullptr) Releaser()(address);
  }

  const char* Name() const { return name_; }  //!< object name, at most 16 characters
  //! Copies the name's characters up to the first NUL, at most 16, and terminates.
  void SetName(const char* name) { runtime::CopyName16(name_, name); }

  bool IsPlaced() const { return placed_; }  //!< built inside someone else's storage
  void MarkPlaced(bool on = true) { placed_ = on; }

 protected:
  LanguageObject() = default;

 private:
  bool placed_ = false;
  char name_[runtime::kNameBufferSize] = "";
};

//! A value class with a memory policy mixed in. The value part comes first, so
//! the object's address is the value's address (aggregates construct values in
//! their storage and reach them through untyped element addresses).
template <class Value, class Policy>
class PolicyVariant final : public Value, public Policy {
 public:
  template <class... Args>
  explicit PolicyVariant(Args&&... args) : Value(std::forward<Args>(args)...) {}
};

//! Bytes an aggregate reserves for one value of the class, whatever its policy.
template <class Value>
constexpr std::size_t PlacedSize() {
  return std::max({sizeof(PolicyVariant<Value, runtime::EPermObject>), sizeof(PolicyVariant<Value, runtime::ETempObject>),
                   sizeof(PolicyVariant<Value, runtime::ELockedObject>)});
}

//! The memory kind an owner code stands for: -1 and -2 as they are, any
//! other value the calling thread's current temporary level.
int KindForOwner(int owner);

//! Raw block for a whole object under the owner's policy, as the policy's own
//! creation would allocate it (error 1504 when refused).
void* AllocateObjectBlock(int kind, std::size_t bytes);

//! Creates an object of class T for an owner code: the permanent variant for -1,
//! the locked one for -2, otherwise the temporary one at the current level.
template <class T, class... Args>
T* NewObject(int owner, Args&&... args) {
  const int kind = KindForOwner(owner);
  if (kind == runtime::kPermanentKind) return new PolicyVariant<T, runtime::EPermObject>(std::forward<Args>(args)...);
  if (kind == runtime::kLockedKind) return new PolicyVariant<T, runtime::ELockedObject>(std::forward<Args>(args)...);
  return new PolicyVariant<T, runtime::ETempObject>(std::forward<Args>(args)...);
}

//! Constructs an object of class T inside an aggregate's storage (PlacedSize<T>() bytes).
template <class T, class... Args>
T* PlaceObject(void* place, int owner, Args&&... args) {
  const int kind = KindForOwner(owner);
  T* object = nullptr;
  if (kind == runtime::kPermanentKind)
    object = new (place) PolicyVariant<T, runtime::EPermObject>(std::forward<Args>(args)...);
  else if (kind == runtime::kLockedKind)
    object = new (place) PolicyVariant<T, runtime::ELockedObject>(std::forward<Args>(args)...);
  else
    object = new (place) PolicyVariant<T, runtime::ETempObject>(std::forward<Args>(args)...);
  object->MarkPlaced();
  return object;
}

//! Error 1504 (memory could not be had) with the size asked for.
[[noreturn]] void ReportOutOfMemory(std::size_t bytes = 0);

//! Ends an object: one built in place only runs its destructor; one with its own
//! block is deleted, which releases the block under its policy.
void DeleteObject(LanguageObject* object);

//! A new empty handle in the object's own memory: permanent or locked like the
//! object, or at the temporary level the object lives on (not the current one).
runtime::EMemoryHandle* NewOwnedHandle(const runtime::EObject& owner, std::size_t element_size,
                                       std::size_t growth_step = runtime::kDefaultGrowthStep);
//! As NewOwnedHandle, with room for growth_step elements already allocated (count 0).
runtime::EMemoryHandle* NewReservedHandle(const runtime::EObject& owner, std::size_t element_size,
                                          std::size_t growth_step);
//! Ends a handle from NewOwnedHandle (null does nothing).
void DeleteHandle(runtime::EMemoryHandle* handle);
//! Removes element i of a handle; the following elements move down by one.
void EraseElement(runtime::EMemoryHandle& handle, std::size_t i);

}  // namespace quob::language
