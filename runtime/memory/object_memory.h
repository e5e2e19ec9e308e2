// The object root and the three memory policies objects mix in: the thread's
// current temporary level, a permanent block, a locked permanent block.
#pragma once
#include <cstddef>
#include <new>

#include "runtime/memory/memory_manager.h"

namespace quob::runtime {

using AllocateFunction = void* (*)(std::size_t count, std::size_t size);
using ReleaseFunction = void (*)(void* address);

//! Virtual root of every language and framework object; shared by all bases.
//! Objects made with placement new are ended with an explicit destructor call,
//! never with delete.
class EObject {
 public:
  virtual ~EObject() = default;
  //! Storage the object owns, under its policy; null when it cannot be had.
  virtual void* Allocate(std::size_t n);
  //! Releases storage obtained from Allocate.
  virtual void Free(void* address) = 0;

  int MemoryKind() const { return memory_kind_; }  //!< level (>= 0), -1 permanent, -2 locked
  bool IsTemporary() const { return memory_kind_ >= 0; }
  AllocateFunction Allocator() const { return allocate_function_; }  //!< the policy's (count, size) allocator
  ReleaseFunction Releaser() const { return release_function_; }     //!< null for temporary objects

 protected:
  EObject() = default;
  EObject(const EObject&) = default;
  EObject& operator=(const EObject&) { return *this; }  // the memory kind never changes
  int memory_kind_ = kPermanentKind;
  AllocateFunction allocate_function_ = nullptr;
  ReleaseFunction release_function_ = nullptr;
};

//! Lives at the calling thread's current level; freed with the level, never one by one.
class ETempObject : public virtual EObject {
 public:
  void* Allocate(std::size_t n) override;  //!< at the object's own level
  void Free(void* address) override;       //!< nothing

  static void* operator new(std::size_t size);  //!< at the current level (error 1504 on failure)
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void* operator new(std::size_t, void* address) noexcept { return address; }
  static void operator delete(void*) noexcept {}
  static void operator delete(void*, const std::nothrow_t&) noexcept {}
  static void operator delete(void*, void*) noexcept {}

 protected:
  ETempObject();
  ETempObject(const ETempObject&);
};

//! A policy whose object and storage live in permanent blocks from Alloc, freed one by one
//! with MemFreePerm; Kind is the memory kind it reports.
template <int Kind, AllocateFunction Alloc>
class EBlockObject : public virtual EObject {
 public:
  void* Allocate(std::size_t n) override { return Alloc(1, n); }  //!< Alloc(1, n); null when refused
  void Free(void* address) override { MemFreePerm(address); }    //!< MemFreePerm

  static void* operator new(std::size_t size);  //!< error 1504 when refused
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Alloc(1, size); }  //!< null when refused
  static void* operator new(std::size_t, void* address) noexcept { return address; }
  static void operator delete(void* address) noexcept { MemFreePerm(address); }
  static void operator delete(void* address, const std::nothrow_t&) noexcept { MemFreePerm(address); }
  static void operator delete(void*, void*) noexcept {}

 protected:
  EBlockObject() { SetPolicy(); }
  EBlockObject(const EBlockObject& other) : EObject(other) { SetPolicy(); }

 private:
  void SetPolicy() {
    memory_kind_ = Kind;
    allocate_function_ = Alloc;
    release_function_ = MemFreePerm;
  }
};

extern template class EBlockObject<kPermanentKind, MemAllocPerm>;
extern template class EBlockObject<kLockedKind, MemLockPerm>;

//! Lives in its own permanent block; freed by delete or by MemFreePermAll.
class EPermObject : public EBlockObject<kPermanentKind, MemAllocPerm> {
 protected:
  EPermObject() = default;
  EPermObject(const EPermObject&) = default;
};

//! Lives in a locked permanent block, which survives the interpreter's reset.
class ELockedObject : public EBlockObject<kLockedKind, MemLockPerm> {
 protected:
  ELockedObject() = default;
  ELockedObject(const ELockedObject&) = default;
};

}  // namespace quob::runtime
