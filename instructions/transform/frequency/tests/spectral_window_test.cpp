// The shapes of the spectral windows: the centre ordinate has the largest weight.
#include <gtest/gtest.h>

#include "instructions/transform/frequency/spectral_windows.h"

namespace quob::transform::testing {
namespace {

// Compares WindowWeight with weights worked out by hand, at the centre, inside and at the ends of
// the window.
TEST(WindowWeight, CentreHeaviestForEveryShape) {
  struct Case {
    WindowShape shape;
    std::int64_t i, m;
    double want;
  };
  // A negative i must weigh the same as its positive twin: tent -1 of 3 gives 2/3. The rows with m
  // = 0 guard the early return that prevents 0 / 0.
  const Case cases[] = {
      {WindowShape::kFlat, 3, 3, 1.0},       {WindowShape::kTent, 0, 3, 1.0},
      {WindowShape::kTent, -1, 3, 2.0 / 3},  {WindowShape::kTent, 3, 3, 0.0},
      {WindowShape::kTriangle, 2, 4, 0.5},   {WindowShape::kTriangle, -4, 4, 0.0},
      {WindowShape::kQuadratic, 0, 2, 1.0},  {WindowShape::kQuadratic, -1, 2, 0.75},
      {WindowShape::kQuadratic, 2, 2, 0.0},  {WindowShape::kTent, 0, 0, 1.0},
      {WindowShape::kQuadratic, 0, 0, 1.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(WindowWeight(c.shape, c.i, c.m), c.want) << static_cast<int>(c.shape) << " " << c.i << " " << c.m;
}

}  // namespace
}  // namespace quob::transform::testing
