// Growable typed arrays under the three memory policies.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/memory/object_memory.h"

namespace quob::runtime {

inline constexpr std::size_t kDefaultGrowthStep = 100;    //!< growth step of a new handle
inline constexpr std::size_t kCopyChunkElements = 1000000;  //!< elements copied between two yields

//! A growable array whose data block comes from the handle's own policy.
//! Element access does no bounds test: indexes must be below Count().
class EMemoryHandle;
EMemoryHandle* NewWordHandle(std::size_t n, int kind);

class EMemoryHandle : public virtual EObject {
 public:
  ~EMemoryHandle() override;  //!< releases the data through the policy

  // Creation and size management.
  //! An independent copy of handle as a new handle of the given kind.
  static EMemoryHandle* Clone(const EMemoryHandle* handle, int kind);
  //! Copies shape and count elements of source into storage of this handle's policy.
  void CopyFrom(const EMemoryHandle& source);
  //! Room for n elements, count raised to n; the data address, or null after a reported failure.
  void* Grow(std::size_t n);
  //! Copies n elements to the start of the data (yielding between chunks of a large copy).
  void CopyIn(const void* source, std::size_t n);
  void Assign(const void* bytes, std::size_t length);  //!< empties, then AppendBytes
  void FreeData();                                      //!< releases the data block (temporary: nothing)

  // Appends: each returns the address of the first new element (null after a reported failure).
  void* Append(const void* address);                  //!< one element of copy-size bytes
  void* AppendValue(std::uint64_t value);             //!< one element: 1 byte, or up to 8 bytes of value
  void* AppendBytes(const void* address, std::size_t length);  //!< ceil(length / element size) elements
  void* AppendBlock(std::size_t length, const void* address);  //!< ceil(length / element size); copies when address given
  void* AppendSpace(std::size_t length);              //!< ceil(length / element size) uninitialised
  void* AppendWord(std::uint64_t value);              //!< one 8-byte element
  void* AppendWords(std::size_t n, const void* words);  //!< n 8-byte elements
  //! n 8-byte values given inline (integers, doubles, pointers).
  template <class... Values>
  void* AppendV(Values... values);
  void* AppendHandle(const EMemoryHandle& other);     //!< all elements of an 8-byte handle
  void* Extend(std::size_t n);                        //!< n uninitialised elements

  // Element access.
  void* At(std::size_t i) const { return static_cast<std::byte*>(data_) + i * element_size_; }
  std::uint64_t* WordAt(std::size_t i) const { return static_cast<std::uint64_t*>(data_) + i; }
  void Put(std::size_t i, const void* address);       //!< copy-size bytes into element i
  void CopyAt(std::size_t i, const void* address, std::size_t length);  //!< length bytes in at element i
  void CopyOut(std::size_t i, void* destination, std::size_t length) const;  //!< length bytes out
  std::uint64_t Exchange(std::size_t i, std::uint64_t value);  //!< replaces an 8-byte element
  //! Moves elements i..count-1 by k places (k > 0 toward the end); count is left to the caller.
  void* Shift(std::size_t i, std::ptrdiff_t k);
  int ReadChar();                                     //!< next byte (0..255), -1 at the end or at a zero byte
  void* Find(const void* key) const;                  //!< first element that Matches key, or null
  //! Whether an element matches a key; false in the base.
  virtual bool Matches(const void* element, const void* key) const;

  // Fields.
  void* Data() const { return data_; }
  std::size_t Capacity() const { return capacity_; }
  std::size_t ElementSize() const { return element_size_; }
  std::size_t CopySize() const { return copy_size_; }
  void SetCopySize(std::size_t bytes) { copy_size_ = bytes; }
  std::size_t Count() const { return count_; }
  void SetCount(std::size_t n) { count_ = n; }  //!< n must not exceed Capacity()
  std::size_t GrowthStep() const { return growth_step_; }
  void SetGrowthStep(std::size_t n) { growth_step_ = n; }
  std::size_t ReadPosition() const { return read_position_; }
  void SetReadPosition(std::size_t i) { read_position_ = i; }

 protected:
  explicit EMemoryHandle(std::size_t element_size = 8);
  EMemoryHandle(const EMemoryHandle&) = delete;
  EMemoryHandle& operator=(const EMemoryHandle&) = delete;
  //! Fresh array of n elements with growth step n, count 0.
  void ReserveFresh(std::size_t n);
  friend EMemoryHandle* NewWordHandle(std::size_t n, int kind);

  void* data_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t element_size_;
  std::size_t copy_size_;
  std::size_t count_ = 0;
  std::size_t growth_step_ = kDefaultGrowthStep;
  std::size_t read_position_ = 0;

 private:
  void* AppendCount(std::size_t n);  // grows by n elements; address of the first
};

//! A handle at the calling thread's current level.
class ETempHandle : public ETempObject, public EMemoryHandle {
 public:
  explicit ETempHandle(std::size_t element_size = 8) : EMemoryHandle(element_size) {}
};

//! A handle in permanent memory.
class EPermHandle : public EPermObject, public EMemoryHandle {
 public:
  explicit EPermHandle(std::size_t element_size = 8) : EMemoryHandle(element_size) {}
  //! Capacity and growth step n, count 0, a fresh array of n elements.
  void Reserve(std::size_t n) { ReserveFresh(n); }
};

//! A handle in locked permanent memory.
class ELockedHandle : public ELockedObject, public EMemoryHandle {
 public:
  explicit ELockedHandle(std::size_t element_size = 8) : EMemoryHandle(element_size) {}
};

//! A new empty handle: kind -2 locked, -1 permanent, anything else at the current level.
EMemoryHandle* NewMemoryHandle(std::size_t element_size, int kind);
//! A handle of 8-byte elements with capacity and growth step n, count 0.
EMemoryHandle* NewWordHandle(std::size_t n, int kind);

template <class... Values>
void* EMemoryHandle::AppendV(Values... values) {
  static_assert(((sizeof(Values) == 8 && std::is_trivially_copyable_v<Values>) && ...),
                "AppendV takes 8-byte values");
  std::uint64_t words[sizeof...(Values) > 0 ? sizeof...(Values) : 1] = {};
  std::size_t i = 0;
  ((std::memcpy(&words[i++], &values, 8)), ...);
  return AppendWords(sizeof...(Values), words);
}

}  // namespace quob::runtime
