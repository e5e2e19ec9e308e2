// X11 moving averages and seasonality tests: Henderson and Musgrave weights, the seasonal
// sets, the centred average against statsmodels, and the tests against scipy and R
// (fixtures/make_x11_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "instructions/transform/x11/x11_filters.h"
#include "instructions/transform/x11/x11_seasonality_tests.h"

namespace quob::transform::x11 {
namespace {

// Checks the moving averages and seasonality tests of X11 in three ways: against published
// weights, against identities that must hold exactly, and against values computed by other
// statistics packages. The last kind come from a text file that Reference reads into rows, which
// the tests then address by position: the input series, its centred average, and the test results.
// Sum serves the identity that a set of averaging weights adds up to 1, so that a constant series
// passes through unchanged. The tests share no state and can run in any order.
double Sum(const std::vector<double>& w) {
  double s = 0.0;
  for (const double x : w) s += x;
  return s;
}

// The data lines of the reference file, in order.
std::vector<std::vector<double>> Reference() {
  // A file that cannot be opened gives no rows at all; the callers therefore assert three rows
  // before they index any.
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/instructions/transform/tests/fixtures/x11_reference.txt");
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    // Skipping blank and # lines keeps the row positions fixed when remarks are added to the file.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    rows.emplace_back();
    // Reading ends at the first field that is not a number, so text after the values of a line is
    // dropped.
    for (double v; fields >> v;) rows.back().push_back(v);
  }
  return rows;
}

TEST(X11Filters, HendersonWeightsMatchThePublishedValues) {
  // Seven of the 13 weights, from the outermost to the centre; symmetry supplies the other six.
  const std::vector<double> h13 = {-0.01935, -0.02786, 0, 0.06549, 0.14736, 0.21434, 0.24006};
  const EndWeightFilter f13 = HendersonFilter(13, 3.5);
  for (std::size_t i = 0; i < h13.size(); ++i) {
    // The published weights have five decimals, so half a unit of the last one is the closest
    // agreement they allow.
    EXPECT_NEAR(f13.symmetric[i], h13[i], 5e-6) << i;
    EXPECT_DOUBLE_EQ(f13.symmetric[i], f13.symmetric[12 - i]);
  }
  // Published half sets of the other lengths, outermost weight first.
  const std::vector<std::pair<int, std::vector<double>>> halves = {
      {5, {-0.07343, 0.29371, 0.55944}},
      {9, {-0.04072, -0.00987, 0.11847, 0.26656, 0.33114}},
      {23, {-0.00428, -0.01092, -0.01569, -0.01453, -0.00495, 0.01343, 0.03893, 0.06830, 0.09740, 0.12195, 0.13832,
            0.14406}}};
  // A half set fixes the whole filter: for length 5, 2 x (-0.07343 + 0.29371) + 0.55944 = 1.
  for (const auto& [length, half] : halves) {
    const EndWeightFilter f = HendersonFilter(length, 4.5);
    for (std::size_t i = 0; i < half.size(); ++i) {
      EXPECT_NEAR(f.symmetric[i], half[i], 5e-6) << length << " " << i;
      EXPECT_DOUBLE_EQ(f.symmetric[static_cast<std::size_t>(length) - 1 - i], f.symmetric[i]);
    }
  }
  // Every set of every length sums to 1 and has (L - 1)/2 end sets.
  for (const int length : {5, 7, 9, 13, 23}) {
    const EndWeightFilter f = HendersonFilter(length, 4.5);
    EXPECT_NEAR(Sum(f.symmetric), 1.0, 1e-13) << length;
    // A point nearer to the end than (L - 1)/2 lacks a full window and needs its own set: 2 sets
    // for length 5, 6 for length 13.
    ASSERT_EQ(f.ends.size(), static_cast<std::size_t>((length - 1) / 2));
    for (const auto& set : f.ends) {
      // End sets are stored at full length even where they use fewer points, with zeros in the
      // rest.
      EXPECT_EQ(set.size(), static_cast<std::size_t>(length));
      EXPECT_NEAR(Sum(set), 1.0, 1e-13) << length;
    }
  }
}

// Covers the asymmetric weights, which depend on the I/C ratio given to HendersonFilter. Set 0
// belongs to the last point, and set 2 to the third from the end.
TEST(X11Filters, MusgraveEndWeightsOfThe13TermFilter) {
  // The last point at I/C 3.5, end value first.
  const std::vector<double> expected = {0.42113, 0.35315, 0.24390, 0.11977, 0.01202, -0.05811, -0.09186};
  const EndWeightFilter f = HendersonFilter(13, 3.5);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(f.ends[0][i], expected[i], 5e-6) << i;
  // The last point sees only itself and the six values before it, so the remaining six of 13
  // weights must be exactly zero.
  for (std::size_t i = expected.size(); i < 13; ++i) EXPECT_EQ(f.ends[0][i], 0.0);
  // The 7-term quarterly filter borrows the 5-term end sets; its third set is the 5-term symmetric set.
  const EndWeightFilter f7 = HendersonFilter(7, 4.5);
  // The ratio 0.001 here, against 4.5 above, shows that the borrowed end sets do not follow the
  // ratio asked of the 7-term filter.
  const EndWeightFilter f5 = HendersonFilter(5, 0.001);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(f7.ends[0][i], f5.ends[0][i], 1e-15);
    // The third point from the end has two neighbours on its outer side, just enough for a full
    // 5-term window. The index runs backwards because end sets start at the end value.
    EXPECT_NEAR(f7.ends[2][i], f5.symmetric[4 - i], 1e-15);
  }
}

TEST(X11Filters, SeasonalSetsAreConvolutionsOfFlatAverages) {
  // Weights of an a-term average of a b-term average: a + b - 1 terms. For 3 and 3 they are 1/9,
  // 2/9, 3/9, 2/9, 1/9.
  const auto convolve = [](int a, int b) {
    std::vector<double> out(static_cast<std::size_t>(a + b - 1), 0.0);
    for (int i = 0; i < a; ++i)
      for (int j = 0; j < b; ++j) out[static_cast<std::size_t>(i + j)] += 1.0 / (a * b);
    return out;
  };
  const std::vector<double> c33 = convolve(3, 3), c35 = convolve(3, 5);
  const EndWeightFilter s33 = SeasonalFilter(SeasonalChoice::k3x3, 10), s35 = SeasonalFilter(SeasonalChoice::k3x5, 10);
  for (std::size_t i = 0; i < c33.size(); ++i) EXPECT_NEAR(s33.symmetric[i], c33[i], 1e-16);
  for (std::size_t i = 0; i < c35.size(); ++i) EXPECT_NEAR(s35.symmetric[i], c35[i], 1e-16);
  struct Case {
    SeasonalChoice choice;
    std::int64_t j;
    std::size_t length, ends;
  };
  // The second field is the number of values available, and the filter shortens as it falls: 3x5
  // has 7 terms at 6 values, 5 at 5 and 4 at 4, and is empty at 3.
  const Case cases[] = {{SeasonalChoice::k3x3, 4, 5, 2}, {SeasonalChoice::k3x3, 3, 3, 1}, {SeasonalChoice::k3x3, 2, 0, 0},
                        {SeasonalChoice::k3x5, 6, 7, 3}, {SeasonalChoice::k3x5, 5, 5, 2}, {SeasonalChoice::k3x5, 4, 4, 1},
                        {SeasonalChoice::k3x5, 3, 0, 0}};
  for (const Case& c : cases) {
    const EndWeightFilter f = SeasonalFilter(c.choice, c.j);
    EXPECT_EQ(f.symmetric.size(), c.length) << c.j;
    ASSERT_EQ(f.ends.size(), c.ends) << c.j;
    // An empty filter would sum to 0, so only filters with terms are held to 1.
    if (c.length > 0) {
      EXPECT_NEAR(Sum(f.symmetric), 1.0, 1e-15);
    }
    for (const auto& set : f.ends) EXPECT_NEAR(Sum(set), 1.0, 1e-15);
  }
}

// With four values both ends use 17/60 on the nearest three and 3/20 on the farthest, which sum to
// 1. The first result is 17/60 x (1 + 2 + 4) + 3/20 x 8 = 3.1833.
TEST(X11Filters, FourValuesUseTheEndSetAtBothEndsAndTheirMeanInside) {
  const double x[4] = {1, 2, 4, 8};
  double out[4] = {0, 0, 0, 0};
  ApplyFilter(SeasonalFilter(SeasonalChoice::k3x5, 4), x, out, 4, 1, false);
  EXPECT_NEAR(out[0], 17.0 / 60 * 7 + 3.0 / 20 * 8, 1e-14);
  // The same set read from the other end: 2 + 4 + 8 = 14 take 17/60, and the first value takes
  // 3/20.
  EXPECT_NEAR(out[3], 17.0 / 60 * 14 + 3.0 / 20 * 1, 1e-14);
  EXPECT_NEAR(out[1], 3.75, 1e-14);
  EXPECT_NEAR(out[2], 3.75, 1e-14);
}

TEST(X11Filters, CentredAverageEqualsStatsmodelsTrend) {
  const auto rows = Reference();
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<double>& x = rows[0];
  std::vector<double> out(x.size());
  CentredAverage(x.data(), out.data(), static_cast<std::int64_t>(x.size()), 12);
  // A centred 12-term average loses six entries at each end, so the reference row is 12 shorter
  // and its entry i belongs to out[i + 6].
  ASSERT_EQ(rows[1].size(), x.size() - 12);
  for (std::size_t i = 0; i < rows[1].size(); ++i) EXPECT_NEAR(out[i + 6], rows[1][i], 1e-12) << i;
  for (std::size_t i = 0; i < 6; ++i) {
    // Entries without a full window repeat the nearest computed average, out[6] at the start and
    // out[size - 7] at the end.
    EXPECT_EQ(out[i], out[6]);
    EXPECT_EQ(out[x.size() - 1 - i], out[x.size() - 7]);
  }
}

// A centred average of period 4 spans five entries, one more than there are here; each result is
// then (1 + 2 + 4 + 9) / 4 = 4.
TEST(X11Filters, CentredAverageOfLessThanAFullWindowIsTheMean) {
  const double x[4] = {1.0, 2.0, 4.0, 9.0};
  double out[4];
  CentredAverage(x, out, 4, 4);
  for (const double v : out) EXPECT_DOUBLE_EQ(v, 4.0);
}

TEST(X11Filters, TrendLengthFollowsTheIrregularToTrendRatio) {
  struct Case {
    double d;
    int s, iteration, length;
    double ratio;
  };
  // The same ratio can give different lengths: 4.0 picks 13 terms in iteration 1 of a monthly
  // series but 23 in iteration 2. Quarterly series choose between 5 and 7.
  const Case cases[] = {{0.5, 12, 2, 9, 1.0},  {2.0, 12, 2, 13, 3.5}, {4.0, 12, 1, 13, 3.5}, {4.0, 12, 2, 23, 4.5},
                        {999, 12, 3, 23, 4.5}, {0.5, 4, 2, 5, 0.001}, {4.0, 4, 1, 5, 0.001}, {4.0, 4, 3, 7, 4.5}};
  for (const Case& c : cases) {
    const TrendChoice t = ChooseTrendFilter(c.d, c.s, c.iteration);
    EXPECT_EQ(t.length, c.length) << c.d << " " << c.iteration;
    EXPECT_EQ(t.ratio, c.ratio);
  }
  // A constant irregular gives 0, a constant trend 999.
  const double flat[5] = {1, 1, 1, 1, 1}, moving[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(IrregularTrendRatio(flat, moving, 5, true), 0.0);
  // A constant trend has no changes to divide by, so 999 stands in for the ratio; the table above
  // shows that it selects the longest monthly filter.
  EXPECT_EQ(IrregularTrendRatio(moving, flat, 5, false), 999.0);
}

TEST(X11Filters, HendersonTrendKeepsACubicAndSeasonalFactorsKeepStableSeasonality) {
  const std::int64_t n = 96;
  std::vector<double> x(n), trend(n), work;
  for (std::int64_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / 10.0;
    x[static_cast<std::size_t>(k)] = 3.0 + t - 0.2 * t * t + 0.01 * t * t * t;
  }
  const int length = HendersonTrend(x.data(), trend.data(), n, 12, 2, false, work);
  EXPECT_EQ(length, 9);  // no irregular at all
  // Only the symmetric weights keep a cubic, so the four points at each end, half of the 9-term
  // window, are left out.
  for (std::int64_t k = 4; k < n - 4; ++k) EXPECT_NEAR(trend[k], x[k], 1e-12) << k;
  // Additive SI ratios of a fixed pattern that sums to zero give back the pattern.
  std::vector<double> si(n), factors(n);
  // Twelve equally spaced sines sum to zero over a year, so centring the factors has nothing to
  // remove.
  for (std::int64_t k = 0; k < n; ++k) si[k] = std::sin(0.5 + 2.0 * M_PI * static_cast<double>(k % 12) / 12.0);
  for (const SeasonalChoice c : {SeasonalChoice::k3x3, SeasonalChoice::k3x5}) {
    SeasonalFactors(si.data(), factors.data(), n, 12, c, false, work);
    // Here the ends are checked too: a calendar month has the same value in all eight years, and
    // weights that sum to 1 return it.
    for (std::int64_t k = 0; k < n; ++k) EXPECT_NEAR(factors[k], si[k], 1e-12);
  }
}

TEST(X11Tests, SeasonalityTestsMatchScipyAndR) {
  const auto rows = Reference();
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<double>& x = rows[0];
  const std::vector<double>& r = rows[2];
  const auto n = static_cast<std::int64_t>(x.size());
  const VarianceTest stable = StableSeasonality(x.data(), n, 12, false);
  // The tolerance is relative for the statistics, which have no fixed scale, and absolute for the
  // probabilities here.
  EXPECT_NEAR(stable.f, r[0], 1e-10 * r[0]);
  EXPECT_NEAR(stable.p, r[1], 1e-10);
  EXPECT_EQ(stable.effect_df, 11);
  EXPECT_EQ(stable.residual_df, n - 12);
  std::vector<double> ranks(x.size());
  const RankTest kw = KruskalWallis(x.data(), n, 12, ranks.data());
  EXPECT_NEAR(kw.statistic, r[2], 1e-10 * r[2]);
  EXPECT_NEAR(kw.p, r[3], 1e-10);
  // Positive data with neutral 0: the deviations are the data themselves.
  std::vector<double> d(x.size());
  const VarianceTest moving = MovingSeasonality(x.data(), n, 12, 0, 0.0, d.data());
  EXPECT_NEAR(moving.f, r[4], 1e-10 * r[4]);
  // The tiny absolute term keeps the tolerance above zero if the reference probability is 0.
  EXPECT_NEAR(moving.p, r[5], 1e-10 * r[5] + 1e-300);
  EXPECT_EQ(moving.effect_df, 6);
  // With 12 periods and 7 complete years, the years have 7 - 1 = 6 degrees of freedom and the
  // residual 6 x 11 = 66.
  EXPECT_EQ(moving.residual_df, 66);
}

TEST(X11Tests, DegenerateSpansGiveNotANumber) {
  // One complete year leaves the moving test no degrees of freedom for years.
  std::vector<double> x(24, 2.0), d(24);
  // The added 0 to 4 makes the values vary, so the missing degrees of freedom, not constant data,
  // cause the result.
  for (std::size_t k = 0; k < x.size(); ++k) x[k] += static_cast<double>(k % 5);
  const VarianceTest moving = MovingSeasonality(x.data(), 24, 12, 3, 1.0, d.data());
  EXPECT_EQ(moving.effect_df, 0);
  EXPECT_TRUE(std::isnan(moving.effect_ms));
  EXPECT_TRUE(std::isnan(moving.f));
  // Fewer entries than periods leave a group empty.
  const VarianceTest stable = StableSeasonality(x.data(), 10, 12, false);
  EXPECT_TRUE(std::isnan(stable.f));
}

}  // namespace
}  // namespace quob::transform::x11
