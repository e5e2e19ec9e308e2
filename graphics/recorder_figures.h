// The figures both recorders compute alike: axis labels, the zero line and key entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graph_geometry.h"
#include "runtime/category_bins.h"

namespace quob::graphics {

inline constexpr char kDefaultAxisFormat[] = "%6.2lf";
inline constexpr std::size_t kTextLimit = 255;

//! A missing value: its upper 16 bits are 0x7FF0, 0x7FF8, 0xFFF0, 0xFFF4 or 0xFFF8.
bool IsMissingValue(double value);

struct UserAxisLabel {
  double position;
  std::string text;  //!< as printed, blanks kept
};
//! Labels of the values that are not missing, in order.
std::vector<UserAxisLabel> UserAxisLabels(const double* values, int count,
                                          const AxisMapping& mapping, const char* format);

struct AxisLabels {
  std::string min_string, max_string;
  std::vector<std::string> labels;  //!< n + 1 texts
  bool zero_line = false;
  double zero_at = 0;
};
//! Labels first, first + step, ... last of a nice scale, and the zero line when it applies.
AxisLabels ScaleAxisLabels(const runtime::CategoryBins& scale, const AxisMapping* mapping,
                           const char* format);

//! Indexes of the texts that make key entries (present and not all blank).
std::vector<int> KeyEntries(const char* const* texts, int count);
//! A key height or width limited to 1; 0 when absent or not above 0.
double KeyExtent(const double* value);

//! The text cut to 255 characters.
std::string Cut(const char* text);

}  // namespace quob::graphics
