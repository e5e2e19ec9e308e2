// The options that describe one scale of a graph (most ticks or tick values, picture mask,
// logarithm base), and the n x 2 arrays of bands and lines.
#pragma once
#include <array>
#include <vector>

#include "graphics/builders/graph_family.h"

namespace quob::graphinstr {

//! A scale with the tick values it points to.
struct AxisOptions {
  graphics::AxisSpec spec;
  std::vector<double> ticks;

  AxisOptions() = default;
  AxisOptions(const AxisOptions&) = delete;
  AxisOptions& operator=(const AxisOptions&) = delete;
};

//! Reads the ticks option (an INTEGER most count, at least 3, or a VECTOR of tick values; an
//! empty vector keeps the default most), the picture mask and the logarithm base.
void ReadAxisOptions(AxisOptions& axis, int ticks_option, int default_most, int picture_option, int log_option);

//! The rows of an n x 2 array option (with lines a 2-element column counts as one row);
//! error 603 with the word otherwise, 601 when never dimensioned. Empty when not given.
std::vector<std::array<double, 2>> ReadPairRows(int option, const char* word, bool column_is_row = false);

//! The values of a REAL array option; empty when not given (601 when never dimensioned).
std::vector<double> OptionalRealArray(int option);

}  // namespace quob::graphinstr
