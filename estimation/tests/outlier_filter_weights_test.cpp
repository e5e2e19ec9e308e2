// The scaled median, the outlier critical value and the Henderson weights against
// their closed forms and the published values.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "estimation/filter_weights.h"
#include "estimation/outlier_statistics.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// SampleMedian returns the median times this factor, so the expectations multiply a plain median
// by it.
constexpr double kScale = 1.4825796886582654;

// Both ends are inclusive and no mask is set, so Range(1, 4) covers four entries.
language::ESample Range(std::int64_t first, std::int64_t last) {
  language::ESample s;
  s.start = first;
  s.end = last;
  return s;
}

TEST(SampleMedianTest, OddEvenAbsoluteMaskAndEmpty) {
  const double even[] = {0, 4, 1, 3, 2};  // entry 0 unused
  // Sorted, the entries are 1, 2, 3, 4, and an even count averages the middle two: (2 + 3) / 2 =
  // 2.5.
  EXPECT_DOUBLE_EQ(SampleMedian(even, Range(1, 4)), 2.5 * kScale);
  const double signed_values[] = {0, -3, 1, 2};
  double absolute[4] = {};
  // Passing an output array switches to absolute values, stored by entry number: 3, 1, 2 has
  // median 2, where the signed values would give 1.
  EXPECT_DOUBLE_EQ(SampleMedian(signed_values, Range(1, 3), absolute), 2.0 * kScale);
  EXPECT_EQ(absolute[1], 3.0);

  std::int16_t mask[] = {1, 0, 1, 1};  // entries 1..4, entry 2 left out
  language::ESample masked = Range(1, 4);
  masked.mask = mask;
  // The origin ties mask[0] to entry 1, so the zero in mask[1] drops entry 2.
  masked.mask_origin = 1;
  EXPECT_DOUBLE_EQ(SampleMedian(even, masked), 3.0 * kScale);  // 4, 3, 2

  const double with_missing[] = {0, runtime::MissingValue(), 5};
  // The missing value is left out of the count, so 5 is the median of a single value.
  EXPECT_DOUBLE_EQ(SampleMedian(with_missing, Range(1, 2)), 5.0 * kScale);
  std::int16_t none[] = {0, 0};
  language::ESample empty = Range(1, 2);
  empty.mask = none;
  empty.mask_origin = 1;
  // With every entry masked out there is no median, and the result is the missing value.
  EXPECT_FALSE(runtime::IsValidValue(SampleMedian(even, empty)));
}

TEST(OutlierCriticalValueTest, CalibrationPoints) {
  const struct { std::int64_t n; double value; double tolerance; } cases[] = {
      {1, 1.959964, 1e-6}, {2, 2.2365, 1e-4}, {100, 3.8101, 1e-4}, {200, 3.9565, 1e-4},
      {500, 4.12, 1e-2}};
  for (const auto& c : cases) EXPECT_NEAR(OutlierCriticalValue(c.n), c.value, c.tolerance) << c.n;
  EXPECT_NEAR(OutlierCriticalValue(100), 3.810087572005488, 1e-12);
}

TEST(HendersonWeightsTest, PublishedSetsSumToOne) {
  const FilterWeights h13 = HendersonWeights(13);
  // Only lags -6 to 0 are listed, rounded to five decimals, hence the tolerance of 5e-6. The other
  // half is covered by comparing index i with 12 - i.
  const double published13[] = {-0.01935, -0.02786, 0, 0.06549, 0.14736, 0.21434, 0.24006};
  ASSERT_EQ(h13.lags.size(), 13u);
  EXPECT_EQ(h13.lags.front(), -6);
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(h13.coefficients[i], published13[i], 5e-6) << i;
    EXPECT_DOUBLE_EQ(h13.coefficients[i], h13.coefficients[12 - i]);
  }
  const FilterWeights h5 = HendersonWeights(5);
  const double published5[] = {-0.07343, 0.29371, 0.55944};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(h5.coefficients[i], published5[i], 5e-6) << i;
  for (std::int64_t m : {5, 9, 13, 23}) {
    const FilterWeights w = HendersonWeights(m);
    EXPECT_NEAR(std::accumulate(w.coefficients.begin(), w.coefficients.end(), 0.0), 1.0, 1e-14) << m;
  }
  // Length 0 gives an empty filter.
  EXPECT_TRUE(HendersonWeights(0).lags.empty());
}

}  // namespace
}  // namespace quob::estimation
