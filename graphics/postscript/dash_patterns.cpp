// The dash pattern table.
#include "graphics/postscript/dash_patterns.h"

namespace quob::graphics {
namespace {
// Each count is even, so on and off lengths pair up; the elements past a count are zero and stay
// out of the dash array.
constexpr DashPattern kPatterns[8] = {
    {0, {}},
    {2, {6, 3}},
    {2, {1, 2}},
    {4, {6, 2, 1, 2}},
    {6, {6, 2, 1, 2, 1, 2}},
    {2, {12, 4}},
    {4, {12, 3, 3, 3}},
    {2, {0.5, 1.5}},
};
}  // namespace

const DashPattern& DashPatternOf(long long pattern) {
  return pattern >= 0 && pattern < 8 ? kPatterns[pattern] : kPatterns[0];
}

}  // namespace quob::graphics
