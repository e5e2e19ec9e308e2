// The boxes of GBOX: per series, one box of its values or one per value of a grouping
// formula, sorted, with their labels and the range of every value drawn.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quob::graphinstr {

//! One series of GBOX over its own range: values[k] is entry first + k.
struct BoxSeries {
  const double* values = nullptr;
  std::int64_t first = 0, last = -1;
  std::string name;
};

//! The graph range and its sample; groups[i - start] is the grouping value of entry i.
struct BoxSample {
  std::int64_t start = 0, end = -1;
  const std::int16_t* mask = nullptr;  //!< mask[i - start]; null keeps every entry
  const double* groups = nullptr;      //!< null: one box per series
};

struct BoxSet {
  std::vector<std::vector<double>> boxes;  //!< the values of each box, ascending
  std::vector<std::string> labels;
  std::vector<double> group_values;  //!< ascending, empty without groups
  double minimum = 0, maximum = 0;
  bool found = false;
};

//! The boxes series by series (and group by group); labels from given texts first, then
//! the series' names, with groups "name(value)".
BoxSet CollectBoxes(const std::vector<BoxSeries>& series, const BoxSample& sample,
                    const std::vector<std::string>& given_labels);

}  // namespace quob::graphinstr
