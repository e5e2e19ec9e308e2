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

// Checks AccumulateMoments and ScaleToCorrelation on small hand-worked cases, on stored fixture
// figures and against a plain row-by-row sum. Tests build series with Make, describe the rows in a
// MomentRows and compare the packed lower triangle, ordered (0,0), (1,0), (1,1), (2,0) and so on.
// A null series in the list stands for the constant 1. The fixture owns the series it makes and
// deletes them after each test, then pops the temporary level pushed in SetUp and resets the
// cross-moment state.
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

// Each line holds a key followed by its numbers, and lines with the same key are joined. A file
// that cannot be opened gives an empty map, which the callers notice only when they compare sizes
// or values.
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

// The sums row by row in extended precision, as the moments were first summed.
std::vector<long double> RowByRowMoments(const MomentRows& rows, bool centre, const std::vector<double>& means) {
  const std::size_t n = rows.series.size();
  std::vector<long double> sums(n * (n + 1) / 2, 0.0L), mean(n, 0.0L), x(n);
  long double total = 0;
  std::vector<double> row(n);
  double w = 0;
  for (std::int64_t t = rows.start; t <= rows.end; ++t) {
    // FetchMomentRow decides which rows count, so both passes must use it in the same way to see
    // the same rows.
    if (!FetchMomentRow(rows, t, row.data(), &w)) continue;
    total += w;
    for (std::size_t i = 0; i < n; ++i) mean[i] += static_cast<long double>(w) * row[i];
  }
  for (long double& m : mean) m /= total;
  // The means are compared exactly after rounding to double, while the centring below uses the
  // unrounded ones.
  for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(static_cast<double>(mean[i]), means[i]);
  for (std::int64_t t = rows.start; t <= rows.end; ++t) {
    if (!FetchMomentRow(rows, t, row.data(), &w)) continue;
    for (std::size_t i = 0; i < n; ++i) x[i] = centre ? row[i] - mean[i] : static_cast<long double>(row[i]);
    for (std::size_t i = 0, p = 0; i < n; ++i) {
      const long double wx = w * x[i];
      // p runs through the lower triangle row by row, so the product of i and j lands at i * (i +
      // 1) / 2 + j.
      for (std::size_t j = 0; j <= i; ++j) sums[p++] += wx * x[j];
    }
  }
  return sums;
}

// Blocks of rows change no rounding of the extended-precision sums (plain, and centred with
// WEIGHT), bit for bit; unweighted centred products come from BLAS block updates, within
// 1e-13 of sqrt(s_ii s_jj). Sizes around the block of 128 rows, with a mask and a lag.
TEST_F(CrossMomentTest, BlockedMomentsMatchRowByRowSums) {
  for (const int entries : {5, 128, 129, 130, 300}) {
    std::vector<double> a(static_cast<std::size_t>(entries)), b(a), c(a), weights(a);
    for (int t = 0; t < entries; ++t) {
      a[static_cast<std::size_t>(t)] = std::sin(0.7 * t) * 100.0 + 50.0;
      b[static_cast<std::size_t>(t)] = std::cos(0.3 * t * t) - 0.25;
      c[static_cast<std::size_t>(t)] = 1e3 + 0.5 * t;
      weights[static_cast<std::size_t>(t)] = 0.5 + (t % 5) * 0.25;
    }
    std::vector<std::int16_t> mask(static_cast<std::size_t>(entries), 1);
    // The mask starts at entry 1, so index 3 drops entry 4, then 13, 22 and so on.
    for (int t = 3; t < entries; t += 9) mask[static_cast<std::size_t>(t)] = 0;
    MomentRows rows;
    rows.series = {nullptr, Make(a), Make(b), Make(c), Make(a), Make(b)};
    rows.lags = {0, 0, 0, 0, 1, 2};
    // The largest lag is 2, so starting at entry 3 keeps every lagged read inside the series. With
    // 5 entries only rows 3 and 5 remain, as 4 is masked.
    rows.start = 3;
    rows.end = entries;
    rows.mask = mask.data();
    rows.mask_origin = 1;
    for (const bool weighted : {false, true}) {
      // The weights are listed from rows.start on, so element 0 belongs to entry 3 and is taken
      // from weights[2].
      rows.weights.clear();
      if (weighted)
        for (std::int64_t t = rows.start; t <= rows.end; ++t) rows.weights.push_back(weights[static_cast<std::size_t>(t - 1)]);
      for (const bool centre : {false, true}) {
        std::vector<double> packed, means;
        std::vector<long double> sums;
        AccumulateMoments(rows, centre ? kMomentCentred : 0, packed, means, &sums);
        const std::vector<long double> want = RowByRowMoments(rows, centre, means);
        ASSERT_EQ(sums.size(), want.size());
        for (std::size_t i = 0, p = 0; i < 6; ++i)
          for (std::size_t j = 0; j <= i; ++j, ++p) {
            // These cases must agree in every bit, so a change in the order of summation can fail
            // here even if it is just as accurate.
            if (!centre || weighted) {
              EXPECT_EQ(sums[p], want[p]) << entries << " " << i << " " << j;
              continue;
            }
            // Diagonal element i sits at i * (i + 3) / 2, for example 5 for i = 2. The centred
            // constant has a zero diagonal, so its scale is 0 and only the tiny 1e-300 allowance
            // remains.
            const long double scale = sqrtl(want[i * (i + 3) / 2] * want[j * (j + 3) / 2]);
            EXPECT_LE(fabsl(sums[p] - want[p]), 1e-13L * scale + 1e-300L) << entries << " " << i << " " << j;
          }
      }
    }
  }
}

TEST_F(CrossMomentTest, ConstantAndTrendGiveClosedForm) {
  MomentRows rows;
  rows.series = {nullptr, Make({1, 2, 3, 4})};
  rows.lags = {0, 0};
  rows.start = 1;
  rows.end = 4;
  std::vector<double> packed, means;
  EXPECT_EQ(AccumulateMoments(rows, 0, packed, means), 4);
  // The figures are the count, the sum 1+2+3+4 and the sum of squares 1+4+9+16.
  EXPECT_EQ(packed, (std::vector<double>{4, 10, 30}));
  EXPECT_EQ(means, (std::vector<double>{1, 2.5}));
  AccumulateMoments(rows, kMomentCentred, packed, means);
  // The last figure is 30 - 4 * 2.5 * 2.5 = 5.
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
  // Entry 5 reads 5 and 4, both present, so the mask alone removes it.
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
  // The first line is the header and is dropped.
  std::getline(in, line);
  std::vector<double> x1, x2, w, s;
  while (std::getline(in, line)) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream f(line);
    double a, b, c, d;
    // The columns are read by position: two regressors, the weight, then the spread.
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
    // The count must equal rows.end, which shows that no fixture row was dropped.
    EXPECT_EQ(AccumulateMoments(rows, c.flags, packed, means), rows.end);
    ASSERT_EQ(packed.size(), expected[c.key].size());
    for (std::size_t i = 0; i < packed.size(); ++i)
      EXPECT_NEAR(packed[i], expected[c.key][i], 1e-12 * (1 + std::fabs(expected[c.key][i]))) << c.key << i;
  }
  for (std::size_t i = 0; i < means.size(); ++i) EXPECT_NEAR(means[i], expected["means"][i], 1e-13);

  // The constant is left out for the correlation, so lags must shrink to two as well. Weights and
  // spread stay set and still apply to these products.
  rows.series = {rows.series[1], rows.series[2]};
  rows.lags = {0, 0};
  AccumulateMoments(rows, 0, packed, means);
  std::vector<double> scale;
  ScaleToCorrelation(packed, 2, scale);
  for (std::size_t i = 0; i < packed.size(); ++i) EXPECT_NEAR(packed[i], expected["correlation"][i], 1e-14);
}

// Uses a zero in the middle of the diagonal, so that the rows around it must still be scaled
// correctly. Each product is divided by the square roots of its two diagonal elements: the 2 at
// (2,0) becomes 2 / (2 * 3). The row without variance gets scale 0 and zeros throughout, its
// diagonal included, rather than a division by zero.
TEST_F(CrossMomentTest, CorrelationZeroesRowsWithoutVariance) {
  std::vector<double> packed = {4, 0, 0, 2, 0, 9};  // diagonal 4, 0, 9
  std::vector<double> scale;
  ScaleToCorrelation(packed, 3, scale);
  EXPECT_EQ(packed, (std::vector<double>{1, 0, 0, 2.0 / 6, 0, 1}));
  EXPECT_EQ(scale, (std::vector<double>{2, 0, 3}));
}

}  // namespace
}  // namespace quob::estimation
