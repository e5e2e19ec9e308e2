// Boxes are filled in one pass per series: each kept entry's value goes to the box of its
// group (found by binary search among the sorted group values), then each box is sorted.
#include "instructions/graphs/box_groups.h"

#include <algorithm>
#include <cstdio>

#include "graphics/recorder_figures.h"

namespace quob::graphinstr {
namespace {

// Values of several series are sorted into boxes that share one flat list. The distinct group
// values of the kept entries are found first, then each entry of the range gets its box number
// once, and all series use that table. Each series is read twice, to count and then to store. The
// range of the values drawn and the labels are gathered on the way.
std::vector<double> DistinctGroups(const BoxSample& s) {
  std::vector<double> v;
  for (std::int64_t i = s.start; i <= s.end; ++i)
    if (s.mask == nullptr || s.mask[i - s.start] != 0) v.push_back(s.groups[i - s.start]);
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

std::string GroupLabel(const std::string& name, double value) {
  char b[64];
  // Six significant digits are printed: series X with group 2.5 gives "X(2.5)", and group values
  // that differ further down get the same label.
  std::snprintf(b, sizeof b, "(%g)", value);
  return name + b;
}

}  // namespace

BoxSet CollectBoxes(const std::vector<BoxSeries>& series, const BoxSample& s,
                    const std::vector<std::string>& given_labels) {
  BoxSet set;
  if (s.groups != nullptr) set.group_values = DistinctGroups(s);
  const std::size_t per_series = s.groups != nullptr ? set.group_values.size() : 1;
  // The box of each entry of the range within a series' boxes; -1 leaves the sample.
  std::vector<std::int32_t> box_of(static_cast<std::size_t>(std::max<std::int64_t>(s.end - s.start + 1, 0)), 0);
  // An entry left out by the mask gets -1, and without groups the others stay at box 0. The group
  // list was built with the same mask, so the search below meets an exact match: with groups {1,
  // 3}, value 3 gives box 1.
  for (std::int64_t i = s.start; i <= s.end; ++i) {
    std::int32_t& g = box_of[static_cast<std::size_t>(i - s.start)];
    if (s.mask != nullptr && s.mask[i - s.start] == 0) g = -1;
    else if (s.groups != nullptr)
      g = static_cast<std::int32_t>(std::lower_bound(set.group_values.begin(), set.group_values.end(),
                                                     s.groups[i - s.start]) - set.group_values.begin());
  }
  // Box g of series k is at k * per_series + g, so with 3 groups the last box of the second series
  // is number 5. The list gets its full size now because the loop keeps a pointer into it.
  set.boxes.resize(series.size() * per_series);
  std::vector<std::size_t> counts(per_series);
  for (std::size_t k = 0; k < series.size(); ++k) {
    const BoxSeries& b = series[k];
    // Limits the work to entries that both the graph and the series cover, as each has its own
    // origin. A series over 3 to 8 in a graph over 1 to 10 is read from 3 to 8.
    const std::int64_t first = std::max(s.start, b.first), last = std::min(s.end, b.last);
    std::vector<double>* boxes = &set.boxes[k * per_series];
    std::fill(counts.begin(), counts.end(), 0);
    for (std::int64_t i = first; i <= last; ++i) {
      const std::int32_t g = box_of[static_cast<std::size_t>(i - s.start)];
      // Must leave out the same entries as the storing loop, or the reserved sizes would not fit.
      if (g >= 0 && !graphics::IsMissingValue(b.values[i - b.first])) ++counts[static_cast<std::size_t>(g)];
    }
    for (std::size_t g = 0; g < per_series; ++g) boxes[g].reserve(counts[g]);
    for (std::int64_t i = first; i <= last; ++i) {
      const std::int32_t g = box_of[static_cast<std::size_t>(i - s.start)];
      const double v = b.values[i - b.first];
      if (g < 0 || graphics::IsMissingValue(v)) continue;
      boxes[static_cast<std::size_t>(g)].push_back(v);
      // The first value drawn sets both limits, so the initial zeros do not count as data. found
      // stays false when nothing is drawn.
      if (!set.found) set.minimum = set.maximum = v, set.found = true;
      set.minimum = std::min(set.minimum, v), set.maximum = std::max(set.maximum, v);
    }
    for (std::size_t g = 0; g < per_series; ++g) {
      std::sort(boxes[g].begin(), boxes[g].end());
      const std::size_t box = k * per_series + g;
      // Given labels are used up in box order, across groups and then series. With 4 boxes and 2
      // labels, boxes 2 and 3 get built names. A box without values gets a label too, which keeps
      // labels and boxes paired.
      if (box < given_labels.size()) set.labels.push_back(given_labels[box]);
      else if (s.groups == nullptr) set.labels.push_back(b.name);
      else set.labels.push_back(GroupLabel(b.name, set.group_values[g]));
    }
  }
  return set;
}

}  // namespace quob::graphinstr
