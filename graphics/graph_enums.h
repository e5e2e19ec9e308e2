// The style enumerations that travel through the graph recording interface: a code each,
// written by code in the binary graph format and by name in the JSON form.
#pragma once
#include <array>
#include <cstdint>

#include "runtime/value_list.h"

namespace quob::graphics {

using runtime::GENERALMODE;

//! A code and its name.
struct NamedCode {
  std::int32_t code;
  const char* name;
};

//! An enumeration over a table: Tag gives kCodes (the valid values), kNames and kFallback
//! (the name of any code without one of its own), and kDefault.
template <class Tag>
class GraphEnum : public runtime::VALUELIST {
 public:
  explicit GraphEnum(std::int32_t code = Tag::kDefault) : VALUELIST(code) {}
  const char* ValueName(std::int32_t code) const override {
    for (const NamedCode& entry : Tag::kNames)
      if (entry.code == code) return entry.name;
    return Tag::kFallback;
  }
  const std::int32_t* ValueCodes() const override { return Tag::kCodes.data(); }
  int ValueCount() const override { return static_cast<int>(Tag::kCodes.size()); }
  //! The code of a name given exactly, 0 for an unknown one (as the JSON reader wants).
  static std::int32_t CodeOf(const char* name) { return GraphEnum().CodeOfName(name); }
};

struct KeyRepTag {
  static constexpr std::array<std::int32_t, 4> kCodes = {1, 2, 3, 4};
  static constexpr std::array<NamedCode, 3> kNames = {{{1, "Paint"}, {2, "Line"}, {3, "Symbol"}}};
  static constexpr const char* kFallback = "None";
  static constexpr std::int32_t kDefault = 4;
};
struct ScatterStyleTag {
  static constexpr std::array<std::int32_t, 9> kCodes = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  static constexpr std::array<NamedCode, 8> kNames = {{{1, "Dots"}, {2, "Symbols"}, {3, "Lines"},
      {4, "SimpleBar"}, {5, "Polygonal"}, {6, "MidPolygon"}, {7, "Spike"}, {8, "Step"}}};
  static constexpr const char* kFallback = "None";
  static constexpr std::int32_t kDefault = 9;
};
struct LineStyleTag {
  static constexpr std::array<std::int32_t, 12> kCodes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  static constexpr std::array<NamedCode, 12> kNames = {{{1, "Line"}, {2, "Polygonal"},
      {3, "SimpleBar"}, {4, "StackedBar"}, {5, "OverlappingBar"}, {6, "HighLowClose"}, {7, "Step"},
      {8, "Symbols"}, {9, "MidPolygon"}, {10, "Fan"}, {11, "Dots"}, {12, "Spike"}}};
  static constexpr const char* kFallback = "None";
  static constexpr std::int32_t kDefault = 0;
};
struct BarTypeTag {
  static constexpr std::array<std::int32_t, 3> kCodes = {0, 1, 2};
  static constexpr std::array<NamedCode, 2> kNames = {{{0, "Fat"}, {1, "Skinny"}}};
  static constexpr const char* kFallback = "Either";
  static constexpr std::int32_t kDefault = 2;
};
struct ScalePositionTag {
  static constexpr std::array<std::int32_t, 5> kCodes = {1, 2, 3, 257, 258};
  static constexpr std::array<NamedCode, 5> kNames = {{{1, "LeftBottom"}, {2, "RightTop"},
      {3, "Both"}, {257, "LeftPartial"}, {258, "RightPartial"}}};
  static constexpr const char* kFallback = "None";
  static constexpr std::int32_t kDefault = 4;
};
struct ScaleTypeTag {
  static constexpr std::array<std::int32_t, 4> kCodes = {0, 1, 2, 3};
  static constexpr std::array<NamedCode, 3> kNames = {{{1, "Horizontal"}, {2, "HorizIndented"},
      {3, "HorizCells"}}};
  static constexpr const char* kFallback = "Vertical";
  static constexpr std::int32_t kDefault = 0;
};
struct TickStyleTag {
  static constexpr std::array<std::int32_t, 4> kCodes = {0, 1, 2, 3};
  static constexpr std::array<NamedCode, 3> kNames = {{{1, "Outside"}, {2, "Inside"}, {3, "Extended"}}};
  static constexpr const char* kFallback = "None";
  static constexpr std::int32_t kDefault = 0;
};
struct KeyPositionTag {
  static constexpr std::array<std::int32_t, 11> kCodes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  static constexpr std::array<NamedCode, 10> kNames = {{{2, "UpLeft"}, {3, "UpRight"},
      {4, "LoLeft"}, {5, "LoRight"}, {6, "Above"}, {7, "Below"}, {8, "Left"}, {9, "Right"},
      {10, "Attached"}, {11, "Margin"}}};
  static constexpr const char* kFallback = "None";
  static constexpr std::int32_t kDefault = 1;
};

using KEYREP = GraphEnum<KeyRepTag>;
using SCATTERSTYLE = GraphEnum<ScatterStyleTag>;
using LINESTYLE = GraphEnum<LineStyleTag>;
using BARTYPE = GraphEnum<BarTypeTag>;
using SCALEPOSITION = GraphEnum<ScalePositionTag>;
using SCALETYPE = GraphEnum<ScaleTypeTag>;
using TICKSTYLE = GraphEnum<TickStyleTag>;
using KEYPOSITION = GraphEnum<KeyPositionTag>;

inline constexpr std::int32_t kLeftPartial = 257;
inline constexpr std::int32_t kRightPartial = 258;
inline constexpr std::int32_t kScaleVertical = 0;
inline constexpr std::int32_t kKeyNone = 1;

//! LeftPartial or RightPartial, compared on the low 12 bits of the code.
inline bool IsPartialPosition(std::int32_t code) {
  const std::int32_t low = code & 0xFFF;
  return low == kLeftPartial || low == kRightPartial;
}
//! Scatter styles that carry the position of the value 0 (SimpleBar to Spike).
inline bool ScatterHasZero(std::int32_t style) { return style >= 4 && style <= 7; }

//! The key representation of a time-series family style.
std::int32_t KeyRepOfLineStyle(std::int32_t style);
//! The key representation of a scatter style.
std::int32_t KeyRepOfScatterStyle(std::int32_t style);

//! The name of a GENERALMODE code, and the code of a name (0 when unknown).
const char* GeneralModeName(std::int32_t code);
std::int32_t GeneralModeCode(const char* name);

}  // namespace quob::graphics
