// The centred, lagging, Spencer and weight-vector filters against their closed forms.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "estimation/filter_weights.h"

namespace quob::estimation {
namespace {

// The lags must match exactly and in order. The size check is an ASSERT because the loop indexes
// both coefficient lists and must not run when their lengths differ.
void ExpectWeights(const FilterWeights& w, const std::vector<std::int64_t>& lags, const std::vector<double>& c) {
  EXPECT_EQ(w.lags, lags);
  ASSERT_EQ(w.coefficients.size(), c.size());
  for (std::size_t i = 0; i < c.size(); ++i) EXPECT_NEAR(w.coefficients[i], c[i], 1e-15) << i;
}

TEST(FilterWeightBuildersTest, CentredAveragesOfTwoWidths) {
  // An even width has no middle term, so two 12-term averages half a step apart are averaged. The
  // 11 inner weights stay 1/12 and the two ends get half, 1/24, which sums to 11/12 + 2/24 = 1.
  std::vector<double> two_by_twelve(13, 1.0 / 12);
  two_by_twelve.front() = two_by_twelve.back() = 1.0 / 24;
  std::vector<std::int64_t> lags13(13);
  std::iota(lags13.begin(), lags13.end(), -6);
  ExpectWeights(CenteredMovingAverage(12, 1), lags13, two_by_twelve);
  ExpectWeights(CenteredMovingAverage(2, 12), lags13, two_by_twelve);
  ExpectWeights(CenteredMovingAverage(12, 0), lags13, two_by_twelve);
  ExpectWeights(CenteredMovingAverage(3, 3), {-2, -1, 0, 1, 2}, {1.0 / 9, 2.0 / 9, 3.0 / 9, 2.0 / 9, 1.0 / 9});
  // Both even stay flat: 4 x 2 is 1, 2, 2, 2, 1 over 8.
  ExpectWeights(CenteredMovingAverage(4, 2), {-2, -1, 0, 1, 2}, {0.125, 0.25, 0.25, 0.25, 0.125});
}

TEST(FilterWeightBuildersTest, LaggingSpencerAndWeightVectors) {
  ExpectWeights(LaggingMovingAverage(4), {0, 1, 2, 3}, {0.25, 0.25, 0.25, 0.25});
  ExpectWeights(LaggingMovingAverage(0), {0}, {1.0});
  for (std::int64_t m : {15, 21}) {
    // The lags start at -7 for 15 terms and -10 for 21, which puts lag 0 at index 7 and 10, the
    // centre weights checked below.
    const FilterWeights s = SpencerWeights(m);
    EXPECT_EQ(static_cast<std::int64_t>(s.lags.size()), m);
    EXPECT_EQ(s.lags.front(), -(m - 1) / 2);
    EXPECT_NEAR(std::accumulate(s.coefficients.begin(), s.coefficients.end(), 0.0), 1.0, 1e-15);
  }
  EXPECT_NEAR(SpencerWeights(15).coefficients[7], 74.0 / 320, 1e-16);
  EXPECT_NEAR(SpencerWeights(21).coefficients[10], 60.0 / 350, 1e-16);
  const double w[] = {0.5, 0.25};
  // The first flag mirrors lag 1 to -1. The second divides by the sum: 0.5 / 0.75 = 2/3.
  ExpectWeights(FilterFromWeights(w, 2, true, false), {0, -1, 1}, {0.5, 0.25, 0.25});
  ExpectWeights(FilterFromWeights(w, 2, false, true), {0, 1}, {2.0 / 3, 1.0 / 3});
}

}  // namespace
}  // namespace quob::estimation
