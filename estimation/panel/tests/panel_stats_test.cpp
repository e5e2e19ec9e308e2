// Panel means, balance and the effects filter against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimation/panel/panel_stats.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// N individuals of T consecutive entries.
PanelStats Blocks(std::int64_t n, std::int64_t t) {
  PanelStats s;
  s.n = n;
  s.t = t;
  s.record.periods = t;
  PanelTriples(PanelLayout::kByIndividual, s.individual, s.period);
  return s;
}

language::ESample Range(std::int64_t a, std::int64_t b, std::vector<std::int16_t>* mask = nullptr) {
  language::ESample s;
  s.start = a;
  s.end = b;
  if (mask != nullptr) s.mask = mask->data(), s.mask_origin = a;
  return s;
}

TEST(PanelMeans, BalanceFollowsTheObservedPeriods) {
  const std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};  // 3 individuals x 3 periods
  PanelStats s = Blocks(3, 3);
  PanelMeans(x.data(), s, Range(1, 9));
  EXPECT_TRUE(s.balanced);
  EXPECT_DOUBLE_EQ(s.means[1], 5.0);
  EXPECT_DOUBLE_EQ(s.means[3], 4.0);  // period 1: entries 1, 4, 7
  EXPECT_DOUBLE_EQ(s.grand_mean, 5.0);
  std::vector<std::int16_t> mask(9, 1);
  mask[4] = 0;  // individual 2 lacks its second period
  PanelMeans(x.data(), s, Range(1, 9, &mask));
  EXPECT_FALSE(s.balanced);
  EXPECT_EQ(s.individuals_with_data, 3);
}

// With the individual effect diffuse and the entries taken from last to first, the
// outputs of one individual are its forward orthogonal deviations over sigma, 0 at the
// first processed entry; with both variances given every entry gives an output.
TEST(EffectsFilter, BackwardDiffuseGivesForwardOrthogonalDeviations) {
  const std::vector<double> x = {0, 3, 1, 4, 1, 5};
  const double na = runtime::MissingValue(), sigma2 = 4.0;
  PanelStats s = Blocks(1, 5);
  std::vector<double> out(6, -1.0);
  s.values = x.data();
  s.InitFilter(1, 1, out.data(), kBackwardFilter);
  s.ResetFilter(sigma2, na, na);
  s.RunFilter(Range(1, 5));
  for (int t = 1; t <= 4; ++t) {
    double later = 0;
    for (int u = t + 1; u <= 5; ++u) later += x[u];
    const double k = 5 - t, fod = std::sqrt(k / (k + 1)) * (x[t] - later / k);
    EXPECT_NEAR(out[t], fod / std::sqrt(sigma2), 1e-12) << t;
  }
  EXPECT_EQ(out[5], 0.0);
  EXPECT_EQ(s.diffuse_steps, 1);
  s.ResetFilter(1.0, 1.0, 1.0);
  s.RunFilter(Range(1, 5));
  EXPECT_EQ(s.diffuse_steps, 0);
  for (int t = 1; t <= 5; ++t) EXPECT_NE(out[t], 0.0);
}

// Two-way, both effects diffuse, accumulating: the sum of squared outputs is the two-way
// within sum of squares; a zero variance on a regular step is an error, not infinities.
TEST(EffectsFilter, TwoWayErrorSumAndZeroPredictionVariance) {
  const std::vector<double> x = {0, 1, 4, 2, 3, 7, 5, 6, 2, 9};  // 3 x 3
  PanelStats s = Blocks(3, 3);
  PanelMeans(x.data(), s, Range(1, 9));
  s.values = x.data();
  s.InitFilter(1, 3, nullptr, 0);
  s.ResetFilter(1.0, runtime::MissingValue(), runtime::MissingValue());
  s.RunFilter(Range(1, 9));
  double e = 0;
  for (int i = 0; i < 3; ++i)
    for (int t = 0; t < 3; ++t) {
      const double r = x[1 + i * 3 + t] - s.means[i] - s.means[3 + t] + s.grand_mean;
      e += r * r;
    }
  EXPECT_NEAR(s.accumulator[0], e, 1e-10);
  EXPECT_EQ(s.diffuse_steps, 5);  // N + T - 1 effects absorbed
  s.InitFilter(1, 1, nullptr, 0);
  s.ResetFilter(0.0, 0.0, 0.0);
  EXPECT_THROW(s.RunFilter(Range(1, 9)), int);
}

// On consecutive blocks the two-way filter updates only the current individual's and the
// periods' columns; it must give what the full update gives: the accumulated cross products,
// the log-variance sum, the diffuse steps and the final estimate of every effect, with
// diffuse and with given variances, over a sample with entries left out.
TEST(EffectsFilter, BlockLayoutTwoWayMatchesTheFullUpdate) {
  const std::int64_t n = 4, t = 5;
  std::vector<double> a(21), b(21);
  for (int e = 1; e <= 20; ++e) a[e] = std::sin(1.3 * e) + 0.1 * e, b[e] = std::cos(0.7 * e * e);
  std::vector<std::int16_t> mask(20, 1);
  mask[2] = mask[8] = mask[9] = mask[17] = 0;
  const double na = runtime::MissingValue();
  const double variances[][3] = {{1.0, na, na}, {2.0, 0.5, 1.5}, {1.0, na, 0.7}};
  for (const auto& v : variances) {
    PanelStats narrow = Blocks(n, t), full = Blocks(n, t);
    narrow.by_blocks = true;
    for (PanelStats* s : {&narrow, &full}) {
      s->columns = {a.data(), nullptr, b.data()};
      s->InitFilter(3, 3, nullptr, 0);
      s->ResetFilter(v[0], v[1], v[2]);
      s->RunFilter(Range(1, 20, &mask));
    }
    EXPECT_EQ(narrow.diffuse_steps, full.diffuse_steps);
    EXPECT_NEAR(narrow.log_variance_sum, full.log_variance_sum, 1e-12);
    for (std::size_t i = 0; i < full.accumulator.size(); ++i) EXPECT_NEAR(narrow.accumulator[i], full.accumulator[i], 1e-10) << i;
    for (std::size_t i = 0; i < full.estimates.size(); ++i) EXPECT_NEAR(narrow.estimates[i], full.estimates[i], 1e-10) << i;
  }
}

}  // namespace
}  // namespace quob::estimation
