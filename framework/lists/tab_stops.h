// The columns of a list's lines: each stop is a width in characters of one measured
// character and an alignment; the pixel positions follow from the display font.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "runtime/memory/memory_handle.h"

namespace quob::framework::lists {

//! Alignments of a stop (besides those of a cell: 0 left, 1 right, 2 centred, 5 decimal).
inline constexpr int kStopFromOffset = 6;  //!< left from the stop, over the rest of the line

//! One stop, 32 bytes.
struct TabStop {
  double left = 0;   //!< pixels from the line's left, computed
  double width = 0;  //!< pixels, computed
  std::int32_t count = 0;
  std::int32_t alignment = 0;
  char character = '0';
};
static_assert(sizeof(TabStop) == 32);

class ETabStops {
 public:
  ETabStops();
  void AddTabStop(char character, int count, int alignment);
  //! width_i := measure(character_i, count_i); left_i := the sum of the widths before it.
  void RecomputeTabStops(const std::function<int(char, int)>& measure);
  std::size_t Count() const { return stops_.Count(); }
  const TabStop& At(std::size_t i) const { return *static_cast<const TabStop*>(stops_.At(i)); }
  void Clear() { stops_.SetCount(0); }

 private:
  runtime::ELockedHandle stops_;
};

}  // namespace quob::framework::lists
