// Cross products, centring, correlation scaling and lag windows against closed forms and numpy.
#include "estimation/least_squares/cross_moment_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "language/series.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

using language::SERIES;

class CrossMomentTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime::PushTemp(); }
  void TearDown() override {
    for (SERIES* s : made) delete s;
    runtime::MemPopTemp();
    ResetCrossMomentState();
  }
  SERIES* Make(const std::vector<double>& v) {
    SERIES* s = SERIES::Create(-1);
    s->SetFromArray(v.data(), static_cast<std::int64_t>(v.size()));
    made.push_back(s);
    return s;
  }
  std::vector<SERIES*> made;
};

std::map<std::string, std::vector<double>> ReadExpected(const std::string& path) {
  std::map<std::string, std::vector<double>> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    for (double v; words >> v;) out[key].push_back(v);
  }
  return out;
}

TEST_F(CrossMomentTest, ConstantAndTrendGiveClosedForm) {
  MomentRows rows;
  rows.series = {nullptr, Make({1, 2, 3, 4})};
  rows.lags = {0, 0};
  rows.start = 1;
  rows.end = 4;
  std::vector<double> packed, means;
  EXPECT_EQ(AccumulateMoments(rows, 0, packed, means), 4);
  EXPECT_EQ(packed, (std::vector<double>{4, 10, 30}));
  EXPECT_EQ(means, (std::vector<double>{1, 2.5}));
  AccumulateMoments(rows, kMomentCentred, packed, means);
  EXPECT_EQ(packed, (std::vector<double>{0, 0, 5}));  // the constant's row and column vanish
}

TEST_F(CrossMomentTest, LagsMaskAndMissingValuesDropRows) {
  const double na = runtime::MissingValue();
  MomentRows rows;
  SERIES* x = Make({1, 2, na, 4, 5});
  rows.series = {x, x};
  rows.lags = {0, 1};  // x(t) and x(t-1)
  rows.start = 2;
  rows.end = 5;
  std::int16_t mask[] = {1, 1, 1, 0};  // entry 5 excluded
  rows.mask = mask;
  rows.mask_origin = 2;
  std::vector<double> packed, means;
  // Entries 3 and 4 meet the missing x(3); only entry 2 (x=2, x(-1)=1) is usable.
  EXPECT_EQ(AccumulateMoments(rows, 0, packed, means), 1);
  EXPECT_EQ(packed, (std::vector<double>{4, 2, 1}));
}

TEST_F(CrossMomentTest, WeightsAndSpreadMatchNumpy) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/estimation/tests/fixtures/cross_moments.csv");
  ASSERT_TRUE(in.good());
  std::string line;
  std::getline(in, line);
  std::vector<double> x1, x2, w, s;
  while (std::getline(in, line)) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream f(line);
    double a, b, c, d;
    f >> a >> b >> c >> d;
    x1.push_back(a), x2.push_back(b), w.push_back(c), s.push_back(d);
  }
  auto expected = ReadExpected(std::string(QUOB_SOURCE_DIR) + "/estimation/tests/fixtures/cross_moments_expected.txt");
  MomentRows rows;
  rows.series = {nullptr, Make(x1), Make(x2)};
  rows.lags = {0, 0, 0};
  rows.start = 1;
  rows.end = static_cast<std::int64_t>(x1.size());
  rows.weights = w;
  rows.spread = s;
  std::vector<double> packed, means;
  struct Case {
    const char* key;
    std::int32_t flags;
  };
  for (Case c : {Case{"raw", 0}, Case{"centred", kMomentCentred}}) {
    EXPECT_EQ(AccumulateMoments(rows, c.flags, packed, means), rows.end);
    ASSERT_EQ(packed.size(), expected[c.key].size());
    for (std::size_t i = 0; i < packed.size(); ++i)
      EXPECT_NEAR(packed[i], expected[c.key][i], 1e-12 * (1 + std::fabs(expected[c.key][i]))) << c.key << i;
  }
  for (std::size_t i = 0; i < means.size(); ++i) EXPECT_NEAR(means[i], expected["means"][i], 1e-13);

  rows.series = {rows.series[1], rows.series[2]};
  rows.lags = {0, 0};
  AccumulateMoments(rows, 0, packed, means);
  std::vector<double> scale;
  ScaleToCorrelation(packed, 2, scale);
  for (std::size_t i = 0; i < packed.size(); ++i) EXPECT_NEAR(packed[i], expected["correlation"][i], 1e-14);
}

TEST_F(CrossMomentTest, CorrelationZeroesRowsWithoutVariance) {
  std::vector<double> packed = {4, 0, 0, 2, 0, 9};  // diagonal 4, 0, 9
  std::vector<double> scale;
  ScaleToCorrelation(packed, 3, scale);
  EXPECT_EQ(packed, (std::vector<double>{1, 0, 0, 2.0 / 6, 0, 1}));
  EXPECT_EQ(scale, (std::vector<double>{2, 0, 3}));
}

}  // namespace
}  // namespace quob::estimation
