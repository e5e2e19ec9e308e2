// The thirteen symbol shapes and the device outline of a symbol.
#pragma once
#include <cstdint>

namespace quob::graphics {

inline constexpr int kSymbolShapeCount = 13;
inline constexpr int kMaxOutlinePoints = 12;

//! Command codes of outline points.
inline constexpr int kOutlineStart = 1, kOutlineLine = 2, kOutlineDot = 6;

//! A symbol's device points, each with its command code.
struct SymbolOutlinePoints {
  int count = 0;
  std::int32_t x[kMaxOutlinePoints] = {};
  std::int32_t y[kMaxOutlinePoints] = {};
  std::int32_t command[kMaxOutlinePoints] = {};
};

//! The byte string of a shape: a count, then bytes (0x40-0x44 command letters, else angles
//! in steps of pi/32). An unknown shape number gives shape 0.
const std::uint8_t* SymbolShape(int shape);

//! The outline of a shape for the device vectors (xx, yx) and (xy, yy) of the symbol size:
//! the components are made one common radius (the smaller absolute sum) with their own
//! signs, so that symbols stay round; all points at (0, 0) make one dot.
SymbolOutlinePoints SymbolOutline(int shape, double xx, double xy, double yx, double yy);

}  // namespace quob::graphics
