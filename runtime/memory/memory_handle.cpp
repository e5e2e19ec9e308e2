// Growable arrays: growth by steps then by doubling, chunked copies that
// yield, appends and element access.
#include "runtime/memory/memory_handle.h"

#include <algorithm>

#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_debug.h"

namespace quob::runtime {

namespace {
std::size_t CeilDiv(std::size_t a, std::size_t b) { return a / b + (a % b != 0); }
}  // namespace

EMemoryHandle::EMemoryHandle(std::size_t element_size) : element_size_(element_size), copy_size_(element_size) {
  if (element_size == 0) ProgramBug("ememory", __LINE__);
}

EMemoryHandle::~EMemoryHandle() { FreeData(); }

// ---- Creation and size management -----------------------------------------

EMemoryHandle* NewMemoryHandle(std::size_t element_size, int kind) {
  if (kind == kLockedKind) return new ELockedHandle(element_size);
  if (kind == kPermanentKind) return new EPermHandle(element_size);
  return new ETempHandle(element_size);
}

EMemoryHandle* NewWordHandle(std::size_t n, int kind) {
  EMemoryHandle* handle = NewMemoryHandle(8, kind);
  handle->ReserveFresh(n);
  return handle;
}

EMemoryHandle* EMemoryHandle::Clone(const EMemoryHandle* handle, int kind) {
  if (!handle) return nullptr;
  EMemoryHandle* copy = NewMemoryHandle(handle->element_size_, kind);
  copy->CopyFrom(*handle);
  return copy;
}

void EMemoryHandle::ReserveFresh(std::size_t n) {
  FreeData();
  growth_step_ = n;
  if (n == 0) return;
  std::size_t bytes = 0;
  void* fresh = memory_internal::MultiplySize(n, element_size_, &bytes) ? Allocate(bytes) : nullptr;
  if (!fresh) {
    if (!IsTemporary()) ReportError(kMemoryErrorNumber, static_cast<double>(n) * element_size_);
    return;
  }
  data_ = fresh;
  capacity_ = n;
}

void EMemoryHandle::CopyFrom(const EMemoryHandle& source) {
  if (&source == this) return;
  FreeData();
  element_size_ = source.element_size_;
  copy_size_ = source.copy_size_;
  growth_step_ = source.growth_step_;
  read_position_ = 0;
  if (source.capacity_ == 0) return;
  const std::size_t bytes = source.capacity_ * element_size_;
  void* fresh = Allocate(bytes);
  if (!fresh) {
    if (!IsTemporary()) ReportError(kMemoryErrorNumber, static_cast<double>(bytes));
    return;
  }
  data_ = fresh;
  capacity_ = source.capacity_;
  CopyIn(source.data_, source.count_);
  count_ = source.count_;
}

void* EMemoryHandle::Grow(std::size_t n) {
  if (capacity_ >= n) {
    count_ = std::max(count_, n);
    return data_;
  }
  const bool doubling = capacity_ + growth_step_ > 5 * growth_step_;
  std::size_t new_capacity = std::max(capacity_ + growth_step_, n);
  std::size_t bytes = 0;
  bool fits = !doubling || memory_internal::MultiplySize(n, 2, &new_capacity);
  fits = fits && memory_internal::MultiplySize(new_capacity, element_size_, &bytes);
  void* fresh = fits ? Allocate(bytes) : nullptr;
  if (!fresh) {
    // The handle keeps its array, capacity and count.
    const double asked = fits ? static_cast<double>(bytes) : 2.0 * static_cast<double>(n) * element_size_;
    if (!IsTemporary() || !fits) ReportError(kMemoryErrorNumber, asked);
    return nullptr;
  }
  void* old = data_;
  const std::size_t old_capacity = capacity_;
  data_ = fresh;
  capacity_ = new_capacity;
  if (old) {
    try {
      CopyIn(old, old_capacity);
    } catch (...) {
      Free(old);
      throw;
    }
    Free(old);
  }
  count_ = std::max(count_, n);
  return data_;
}

void EMemoryHandle::CopyIn(const void* source, std::size_t n) {
  const auto* from = static_cast<const std::byte*>(source);
  auto* to = static_cast<std::byte*>(data_);
  for (std::size_t done = 0; done < n;) {
    const std::size_t chunk = std::min(kCopyChunkElements, n - done);
    std::memcpy(to + done * element_size_, from + done * element_size_, chunk * element_size_);
    done += chunk;
    if (n > kCopyChunkElements) PumpMessages(1);
  }
}

void EMemoryHandle::Assign(const void* bytes, std::size_t length) {
  count_ = 0;
  AppendBytes(bytes, length);
}

void EMemoryHandle::FreeData() {
  // Through the recorded release function, so that it also works while the
  // object is being destroyed.
  if (data_ && release_function_) release_function_(data_);
  data_ = nullptr;
  capacity_ = 0;
  count_ = 0;
}

// ---- Appends ---------------------------------------------------------------

void* EMemoryHandle::AppendCount(std::size_t n) {
  const std::size_t old_count = count_;
  if (n > static_cast<std::size_t>(-1) - old_count) {
    ReportError(kMemoryErrorNumber, static_cast<double>(old_count) + static_cast<double>(n));
    return nullptr;
  }
  if (!Grow(old_count + n)) return nullptr;
  return At(old_count);
}

void* EMemoryHandle::Append(const void* address) {
  void* element = AppendCount(1);
  if (element) std::memcpy(element, address, std::min(copy_size_, element_size_));
  return element;
}

void* EMemoryHandle::AppendValue(std::uint64_t value) {
  void* element = AppendCount(1);
  if (!element) return nullptr;
  if (element_size_ == 1) {
    *static_cast<unsigned char*>(element) = static_cast<unsigned char>(value);
  } else {
    const std::size_t bytes = std::min({copy_size_, element_size_, sizeof value});
    std::memcpy(element, &value, bytes);
  }
  return element;
}

void* EMemoryHandle::AppendBytes(const void* address, std::size_t length) {
  void* first = AppendCount(CeilDiv(length, element_size_));
  if (first && length) std::memcpy(first, address, length);
  return first;
}

void* EMemoryHandle::AppendBlock(std::size_t length, const void* address) {
  void* first = AppendCount(CeilDiv(length, element_size_));
  if (first && address && length) std::memcpy(first, address, length);
  return first;
}

void* EMemoryHandle::AppendSpace(std::size_t length) { return AppendCount(CeilDiv(length, element_size_)); }

void* EMemoryHandle::AppendWord(std::uint64_t value) { return AppendWords(1, &value); }

void* EMemoryHandle::AppendWords(std::size_t n, const void* words) {
  if (element_size_ != 8) ProgramBug("ememory", __LINE__);
  void* first = AppendCount(n);
  if (first && n) std::memcpy(first, words, n * 8);
  return first;
}

void* EMemoryHandle::AppendHandle(const EMemoryHandle& other) {
  if (element_size_ != 8 || other.element_size_ != 8) ProgramBug("ememory", __LINE__);
  const std::size_t n = other.count_;
  void* first = AppendCount(n);  // may move other's data when other is this handle
  if (first && n) std::memcpy(first, other.data_, n * 8);
  return first;
}

void* EMemoryHandle::Extend(std::size_t n) { return AppendCount(n); }

// ---- Element access --------------------------------------------------------

void EMemoryHandle::Put(std::size_t i, const void* address) {
  std::memcpy(At(i), address, std::min(copy_size_, element_size_));
}

void EMemoryHandle::CopyAt(std::size_t i, const void* address, std::size_t length) {
  if (length) std::memcpy(At(i), address, length);
}

void EMemoryHandle::CopyOut(std::size_t i, void* destination, std::size_t length) const {
  if (length) std::memcpy(destination, At(i), length);
}

std::uint64_t EMemoryHandle::Exchange(std::size_t i, std::uint64_t value) {
  std::uint64_t old;
  std::memcpy(&old, WordAt(i), 8);
  std::memcpy(WordAt(i), &value, 8);
  return old;
}

void* EMemoryHandle::Shift(std::size_t i, std::ptrdiff_t k) {
  if (i >= count_ || k == 0) return At(i);
  std::size_t end = count_;  // one past the last element moved
  if (k > 0) {
    // Elements that would land past the array's capacity are dropped.
    const auto step = static_cast<std::size_t>(k);
    if (step >= capacity_ - i) return At(i);
    end = std::min(end, capacity_ - step);
    std::memmove(At(i + step), At(i), (end - i) * element_size_);
  } else {
    const auto step = static_cast<std::size_t>(-k);
    if (step > i) ProgramBug("ememory", __LINE__);
    std::memmove(At(i - step), At(i), (end - i) * element_size_);
  }
  return At(i);
}

int EMemoryHandle::ReadChar() {
  if (read_position_ >= count_) return -1;
  const unsigned char c = *static_cast<const unsigned char*>(At(read_position_));
  if (c == 0) return -1;
  ++read_position_;
  return c;
}

void* EMemoryHandle::Find(const void* key) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (Matches(At(i), key)) return At(i);
  return nullptr;
}

bool EMemoryHandle::Matches(const void*, const void*) const { return false; }

}  // namespace quob::runtime
