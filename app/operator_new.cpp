// The program's operator new: the heap as usual, but a refused request leaves its size
// behind, so that the run loop can report how much memory an instruction asked for.
// Linked into the quob program only. Deletion is replaced with it, so that every block is
// freed by the allocator that made it (the sanitizers check that pairing).
#include <cstdlib>
#include <new>

#include "runtime/memory/refused_allocation.h"

void* operator new(std::size_t bytes) {
  for (;;) {
    if (void* block = std::malloc(bytes != 0 ? bytes : 1)) return block;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      quob::runtime::RefusedAllocationBytes() = bytes;
      throw std::bad_alloc();
    }
    handler();
  }
}

void* operator new[](std::size_t bytes) { return ::operator new(bytes); }

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(bytes);
  } catch (...) {
    return nullptr;
  }
}

void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept { return ::operator new(bytes, tag); }

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
