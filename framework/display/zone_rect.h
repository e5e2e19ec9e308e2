// The framework's rectangle: top, left, bottom, right; bottom and right lie just outside.
#pragma once
#include <cstdint>

namespace quob::framework::display {

//! A rectangle of a window in pixels.
struct ZoneRect {
  std::int32_t top = 0;
  std::int32_t left = 0;
  std::int32_t bottom = 0;
  std::int32_t right = 0;
  bool operator==(const ZoneRect&) const = default;
  std::int32_t Height() const { return bottom - top; }
  std::int32_t Width() const { return right - left; }
  bool Empty() const { return bottom <= top || right <= left; }
};

}  // namespace quob::framework::display
