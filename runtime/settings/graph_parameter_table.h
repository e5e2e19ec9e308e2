// The current graph parameters: font codes of the graph's text items, the drawing mode
// and the style numbers of grid lines and shaded ranges.
#pragma once
#include <array>
#include <cstdint>

namespace quob::runtime {

inline constexpr int kGraphParameterCount = 16;
using GraphParameters = std::array<std::int64_t, kGraphParameterCount>;

//! The start values (a reset puts them back).
inline constexpr GraphParameters kGraphParameterStart = {280, 530, 276, 276, 18, 14, 14, 274,
                                                         18,  0,   0,   0,   1,  0,  0,  0};

//! The process-wide table of current graph parameters.
GraphParameters& GraphParameterTable();
//! Puts every graph parameter back to its start value.
void ResetGraphParameters();

}  // namespace quob::runtime
