// The program's operator new: the heap as usual, but a refused request leaves its size
// behind, so that the run loop can report how much memory an instruction asked for.
// Linked into the quob program only; deletion stays the library's (it frees).
#include <cstdlib>
#include <new>

#include "runtime/refused_allocation.h"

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
