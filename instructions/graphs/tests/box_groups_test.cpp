// The boxes of GBOX: one per series, or per series and group value in ascending order,
// with the entries of the sample only, and their labels.
#include <gtest/gtest.h>

#include <vector>

#include "instructions/graphs/box_groups.h"
#include "runtime/missing_value.h"

namespace quob::graphinstr {
namespace {

TEST(BoxGroups, SeriesByGroupWithLabelsAndTheSample) {
  const double na = runtime::MissingValue();
  // Entries 1 to 6; the first series starts at entry 2.
  const std::vector<double> a = {5, 1, na, 4, 2};  // entries 2..6
  const std::vector<double> b = {9, 8, 7, 6, 5, 4};
  const std::vector<double> groups = {2, 1, 2, 1, 2, 1};
  const std::int16_t mask[] = {1, 1, 1, 1, 1, 0};  // entry 6 leaves the sample
  const std::vector<BoxSeries> series = {{a.data(), 2, 6, "A"}, {b.data(), 1, 6, "B"}};
  const BoxSet set = CollectBoxes(series, {1, 6, mask, groups.data()}, {"first"});
  ASSERT_EQ(set.boxes.size(), 4u);
  EXPECT_EQ(set.group_values, (std::vector<double>{1, 2}));
  EXPECT_EQ(set.boxes[0], (std::vector<double>{5}));     // A in group 1: entry 2 (4 is missing)
  EXPECT_EQ(set.boxes[1], (std::vector<double>{1, 4}));  // A in group 2: entries 3 and 5
  EXPECT_EQ(set.boxes[2], (std::vector<double>{6, 8}));
  EXPECT_EQ(set.boxes[3], (std::vector<double>{5, 7, 9}));
  EXPECT_EQ(set.labels, (std::vector<std::string>{"first", "A(2)", "B(1)", "B(2)"}));
  EXPECT_TRUE(set.found);
  EXPECT_EQ(set.minimum, 1);
  EXPECT_EQ(set.maximum, 9);

  const BoxSet plain = CollectBoxes(series, {1, 6, nullptr, nullptr}, {});
  ASSERT_EQ(plain.boxes.size(), 2u);
  EXPECT_EQ(plain.boxes[0], (std::vector<double>{1, 2, 4, 5}));
  EXPECT_EQ(plain.labels, (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace quob::graphinstr
