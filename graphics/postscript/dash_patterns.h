// The dash patterns of lines: 0 solid, 1-6 dashes and dots, 7 the fine dots of grid lines.
#pragma once

namespace quob::graphics {

struct DashPattern {
  int count;            //!< 0 for a solid line
  double elements[6];   //!< on and off lengths in dash units
};

//! The pattern by number; numbers outside 0-7 are solid.
const DashPattern& DashPatternOf(long long pattern);

}  // namespace quob::graphics
