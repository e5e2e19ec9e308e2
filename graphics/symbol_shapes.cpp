// Symbol shapes as angle strings, and their outlines on a device.
#include "graphics/symbol_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quob::graphics {
namespace {

// Count, then the bytes of each shape.
constexpr std::uint8_t kShape0[] = {4, 0x41, 56, 0x42, 24};
// Repeating the first angle at the end closes the outline. Angles stay below 64 (0x40), a full
// turn, which keeps them distinct from the command letters.
constexpr std::uint8_t kShape1[] = {5, 8, 24, 40, 56, 8};
constexpr std::uint8_t kShape2[] = {5, 0, 16, 32, 48, 0};
constexpr std::uint8_t kShape3[] = {4, 16, 37, 59, 16};
constexpr std::uint8_t kShape4[] = {4, 5, 27, 48, 5};
constexpr std::uint8_t kShape5[] = {4, 11, 32, 53, 11};
constexpr std::uint8_t kShape6[] = {4, 0, 21, 43, 0};
constexpr std::uint8_t kShape7[] = {12, 0x44, 0, 32, 0x40, 8, 40, 0x40, 16, 48, 0x40, 24, 56};
constexpr std::uint8_t kShape8[] = {6, 16, 42, 3, 29, 54, 16};
constexpr std::uint8_t kShape9[] = {6, 0x44, 16, 48, 0x40, 0, 32};
constexpr std::uint8_t kShape10[] = {6, 0x44, 8, 40, 0x40, 24, 56};
constexpr std::uint8_t kShape11[] = {6, 16, 29, 42, 54, 3, 16};
constexpr std::uint8_t kShape12[] = {9, 0, 8, 16, 24, 32, 40, 48, 56, 0};
constexpr const std::uint8_t* kShapes[kSymbolShapeCount] = {kShape0, kShape1, kShape2, kShape3,
    kShape4, kShape5, kShape6, kShape7, kShape8, kShape9, kShape10, kShape11, kShape12};

// The caller passes only 0x40-0x44, so the default case can only be 0x44.
int LetterCode(std::uint8_t letter) {
  switch (letter) {
    case 0x40: return 1;
    case 0x41: return 3;
    case 0x42: return 5;
    case 0x43: return 4;
    default: return 7;  // 0x44
  }
}

// A zero component stays zero, so axis-parallel vectors remain axis-parallel.
double Signed(double r, double component) { return component > 0 ? r : (component < 0 ? -r : 0); }

}  // namespace

const std::uint8_t* SymbolShape(int shape) {
  return kShapes[shape >= 0 && shape < kSymbolShapeCount ? shape : 0];
}

SymbolOutlinePoints SymbolOutline(int shape, double xx, double xy, double yx, double yy) {
  // With xx = 10, yy = -6 and the rest 0, r is 6 and the vectors become 6 and -6; shape 2 then
  // starts (6, 0), (0, -6), (-6, 0).
  const double r = std::min(std::fabs(xx) + std::fabs(xy), std::fabs(yx) + std::fabs(yy));
  xx = Signed(r, xx), xy = Signed(r, xy), yx = Signed(r, yx), yy = Signed(r, yy);
  const std::uint8_t* s = SymbolShape(shape);
  SymbolOutlinePoints out;
  int pending = 0;  // command letter for the next point, 0 for none
  bool all_zero = true;
  // s[0] counts bytes, letters included, so it can exceed the number of points: shape 7 has 12
  // bytes but 8 points.
  for (int i = 1; i <= s[0] && out.count < kMaxOutlinePoints; ++i) {
    if (s[i] >= 0x40 && s[i] <= 0x44) {
      pending = LetterCode(s[i]);
      continue;
    }
    const double a = s[i] * std::numbers::pi / 32;
    const int k = out.count++;
    out.x[k] = static_cast<std::int32_t>(std::lround(std::cos(a) * xx + std::sin(a) * xy));
    out.y[k] = static_cast<std::int32_t>(std::lround(std::cos(a) * yx + std::sin(a) * yy));
    // A letter overrides the default for one point only. Shape 9 gives the codes 7, 2, 1, 2: two
    // separate strokes.
    out.command[k] = pending ? pending : (k == 0 ? kOutlineStart : kOutlineLine);
    pending = 0;
    all_zero = all_zero && out.x[k] == 0 && out.y[k] == 0;
  }
  if (all_zero) {
    // The reset drops the coincident points and their codes. With xx = yy = 0.4 and the rest 0,
    // every coordinate rounds to 0, leaving a single dot.
    out = SymbolOutlinePoints{};
    out.count = 1;
    out.command[0] = kOutlineDot;
  }
  return out;
}

}  // namespace quob::graphics
