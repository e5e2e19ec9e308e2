// Heap sort of fixed-width records; sorts of more than 1000 elements can show the progress box.
#include "runtime/sort_array.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "runtime/progress_hooks.h"

namespace quob::runtime {

namespace {

// Sorts records of any width in place by heap sort, handling them only as bytes and through the
// caller's comparison. It first builds a heap with the largest element at index 0, then repeatedly
// swaps that element to the end of the shrinking heap and sifts the new root down. Equal elements
// may change their order. Comparison functions receive the addresses of elements, not their
// values.
constexpr std::size_t kProgressThreshold = 1000;

struct Heap {
  unsigned char* base;
  std::size_t width;
  CompareFunction compare;
  void* user_data;

  unsigned char* At(std::size_t i) const { return base + i * width; }
  int Compare(std::size_t i, std::size_t j) const { return compare(At(i), At(j), user_data); }

  void Swap(std::size_t i, std::size_t j) const {
    unsigned char* a = At(i);
    unsigned char* b = At(j);
    // Shortcut for 8-byte records such as doubles; memcpy puts no alignment demand on the array.
    if (width == 8) {
      std::uint64_t x, y;
      std::memcpy(&x, a, 8);
      std::memcpy(&y, b, 8);
      std::memcpy(a, &y, 8);
      std::memcpy(b, &x, 8);
      return;
    }
    for (std::size_t k = 0; k < width; ++k) {
      const unsigned char t = a[k];
      a[k] = b[k];
      b[k] = t;
    }
  }

  // Moves element i down a heap of n elements.
  void SiftDown(std::size_t i, std::size_t n) const {
    for (;;) {
      std::size_t child = 2 * i + 1;
      if (child >= n) return;
      // The bound check covers a last parent with a single child: with n = 4, element 1 has child
      // 3 but no child 4.
      if (child + 1 < n && Compare(child, child + 1) < 0) ++child;
      if (Compare(i, child) >= 0) return;
      Swap(i, child);
      i = child;
    }
  }
};

}  // namespace

void SortArray(void* base, std::size_t n, std::size_t width, CompareFunction compare, void* user_data) {
  if (n < 2) return;
  const Heap heap{static_cast<unsigned char*>(base), width, compare, user_data};
  const bool progress = ProgressDisplaySwitch() != 0 && n > kProgressThreshold;
  if (progress) {
    ProgressBegin(0);
    // The last extraction steps to k = n, so the progress ends exactly at this upper bound.
    ProgressRange(1, static_cast<double>(n) * std::sqrt(static_cast<double>(n)));
  }
  // Elements from n / 2 on have no children: with n = 5 only 1 and then 0 are sifted. Going
  // backwards makes both subtrees heaps before their parent is handled.
  for (std::size_t i = n / 2; i-- > 0;) heap.SiftDown(i, n);
  for (std::size_t last = n - 1; last > 0; --last) {
    heap.Swap(0, last);
    heap.SiftDown(0, last);
    if (progress) {
      const double k = static_cast<double>(n - last + 1);  // extractions counted from 2
      ProgressStep(k * std::sqrt(k));
    }
  }
  if (progress) ProgressEnd();
}

int CompareDoubles(const void* a, const void* b, void*) {
  double x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  if (x < y || std::isnan(x) || std::isnan(y)) return -1;
  return x > y ? 1 : 0;
}

int CompareIntegerPointers(const void* a, const void* b, void*) {
  const std::int64_t* p;
  const std::int64_t* q;
  // The element is itself a pointer, so it is copied out first and then followed; it must not be
  // null.
  std::memcpy(&p, a, sizeof p);
  std::memcpy(&q, b, sizeof q);
  return *p < *q ? -1 : (*p > *q ? 1 : 0);
}

}  // namespace quob::runtime
