// The uniform generator against an independent integer computation of its recurrence, and
// every sampler by a distribution test at a fixed seed and by exact reproduction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/distributions.h"
#include "numerics/normal_distribution.h"
#include "numerics/random_generator.h"
#include "numerics/random_samplers.h"
#include "numerics/special_functions.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

using runtime::IsValidValue;
using runtime::MissingValue;

// The generator state is global, so it is reseeded before each test; otherwise results would
// depend on which tests ran earlier. Tests that count uniforms from the start of the stream pass
// this same seed to UniformsUsedSince.
class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRandomGenerator(20240517); }
};

// Kolmogorov–Smirnov distance of a sample from a distribution function.
double KSDistance(std::vector<double> sample, const std::function<double(double)>& cdf) {
  // The sample is taken by value, so sorting leaves the caller's draws in order.
  std::sort(sample.begin(), sample.end());
  const double n = static_cast<double>(sample.size());
  double d = 0;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    const double f = cdf(sample[i]);
    // The empirical distribution jumps from i/n to (i+1)/n at the i-th sorted value, so the gap is
    // measured on both sides of the step. With n = 4, i = 1 and f = 0.4 the gaps are 0.15 and
    // 0.10.
    d = std::max({d, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
  }
  return d;
}

// Critical distance at the 0.1% level: 1.95/√n.
double KSLimit(std::size_t n) { return 1.95 / std::sqrt(static_cast<double>(n)); }

// At this size KSLimit is 1.95/141.4, about 0.0138.
constexpr std::size_t kDraws = 20000;

// The sampler must fill all n values. Samplers that return a vector of fixed size and ignore the
// count need n set to that size.
std::vector<double> Draw(const std::function<void(double*, std::int64_t)>& sampler, std::size_t n = kDraws) {
  std::vector<double> out(n);
  sampler(out.data(), static_cast<std::int64_t>(n));
  return out;
}

// Replays the stream from the seed until the state equals target and returns the number of steps,
// or -1 after 100000 without a match. The check precedes the draw, so an untouched generator gives
// 0. The global generator is moved by the search, so callers must reseed before drawing again.
int UniformsUsedSince(const RandomGeneratorState& target, std::int64_t seed) {
  ResetRandomGenerator(seed);
  for (int used = 0; used < 100000; ++used) {
    if (CurrentRandomState() == target) return used;
    UniformRandom();
  }
  return -1;
}

TEST_F(RandomTest, StreamMatchesTheIndependentRecurrence) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/numerics/tests/fixtures/mrg32k3a_stream.csv");
  std::string line;
  // Skips the header row.
  std::getline(in, line);
  std::int64_t current_seed = 0;
  int rows = 0;
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::int64_t seed = 0, draw = 0;
    double p1 = 0, p2 = 0, u = 0;
    char comma = 0;
    cells >> seed >> comma >> draw >> comma >> p1 >> comma >> p2 >> comma >> u;
    // A row with draw 1 restarts the stream even if the seed repeats; the other rows continue from
    // the state the previous row left.
    if (draw == 1 || seed != current_seed) {
      ResetRandomGenerator(seed);
      current_seed = seed;
    }
    const double got = UniformRandom();
    const RandomGeneratorState state = CurrentRandomState();
    // The newest value of each recurrence sits in the last slot. These are whole numbers below
    // 2^32, which a double holds exactly, so equality is the right test.
    EXPECT_EQ(state.x1[2], p1) << "seed " << seed << " draw " << draw;
    EXPECT_EQ(state.x2[2], p2) << "seed " << seed << " draw " << draw;
    // The wrap-around adds m1/(m1 + 1) after scaling, which may differ from scaling after adding
    // m1 by an ulp or two; the states themselves must agree exactly.
    EXPECT_NEAR(got, u, 4.5e-16) << "seed " << seed << " draw " << draw;
    ++rows;
  }
  // Guards against a fixture that is absent or cut short, where the loop would run too few times
  // and still pass.
  EXPECT_EQ(rows, 40);
}

TEST_F(RandomTest, SeedingStartsTheStreamFromTheMultipliers) {
  SeedRandom(1);
  const RandomGeneratorState s = CurrentRandomState();
  EXPECT_EQ(s.x1[0], 810728.0);
  // The product is about 1.1e12, well below 2^53, so fmod works on an exact integer and the
  // comparison can be exact.
  EXPECT_EQ(s.x1[1], std::fmod(810728.0 * 1403580.0, 4294967087.0));
  EXPECT_EQ(s.x2[0], 1370589.0);
  EXPECT_EQ(s.x2[1], std::fmod(1370589.0 * 527612.0, 4294944443.0));
  SeedRandom(-1);
  // A negative seed leaves a negative state, and the draws that follow must still fall strictly
  // between 0 and 1.
  EXPECT_EQ(CurrentRandomState().x1[0], -810728.0);
  for (int i = 0; i < 1000; ++i) {
    const double u = UniformRandom();
    ASSERT_GT(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST_F(RandomTest, UniformsStayInsideTheOpenInterval) {
  std::vector<double> u(200000);
  for (auto& x : u) x = UniformRandom();
  EXPECT_GT(*std::min_element(u.begin(), u.end()), 0.0);
  EXPECT_LT(*std::max_element(u.begin(), u.end()), 1.0);
  // The distribution function of a uniform is x itself; with 200000 draws the limit tightens to
  // about 0.0044.
  EXPECT_LT(KSDistance(u, [](double x) { return x; }), KSLimit(u.size()));
}

// Every sampler reproduces its draws exactly from the same seed.
TEST_F(RandomTest, SeededRunsReproduceEverySampler) {
  const double alpha[] = {0.7, 2.0, 3.5};
  const double weights[] = {0.2, 0.5, 0.3};
  // Each entry draws afresh whenever it is called, so it can be run twice from one seed. The entry
  // pairing RandomBranch with RandomSVKSC has a fixed draw order because braced lists are
  // evaluated left to right.
  const std::vector<std::function<std::vector<double>()>> samplers = {
      [] { return Draw([](double* o, std::int64_t n) { RandomNormals(o, n); }, 50); },
      [] { return Draw([](double* o, std::int64_t n) { RandomGammas(o, n, 0.6); }, 50); },
      [] { return Draw([](double* o, std::int64_t n) { RandomGammas(o, n, 4.2); }, 50); },
      [] { return Draw([](double* o, std::int64_t n) { RandomBetas(o, n, 0.8, 2.5); }, 50); },
      [&] { return Draw([&](double* o, std::int64_t) { RandomDirichlet(o, alpha, 3); }, 3); },
      [] { return Draw([](double* o, std::int64_t n) { RandomTs(o, n, 5); }, 4); },
      [] { return Draw([](double* o, std::int64_t) { RandomWishart(o, 3, 6); }, 6); },
      [] { return Draw([](double* o, std::int64_t n) { RandomTruncNormals(o, n, 1, 2, 0, 3); }, 50); },
      [] { return Draw([](double* o, std::int64_t n) { RandomTruncNormals(o, n, 0, 1, 30, MissingValue()); }, 50); },
      [&] { return std::vector<double>{static_cast<double>(RandomBranch(weights, 3)), RandomSVKSC(0.4, -1, 0.5)}; },
      [] {
        std::vector<std::int64_t> k(10);
        RandomIntegers(k.data(), 10, 1, 100, 0);
        return std::vector<double>(k.begin(), k.end());
      },
  };
  for (std::size_t i = 0; i < samplers.size(); ++i) {
    ResetRandomGenerator(777);
    const auto first = samplers[i]();
    // DrawLogKernel is a global that the next sampler call overwrites, so it is saved before the
    // second run.
    const double first_kernel = DrawLogKernel;
    ResetRandomGenerator(777);
    EXPECT_EQ(samplers[i](), first) << "sampler " << i;
    EXPECT_EQ(DrawLogKernel, first_kernel) << "sampler " << i;
  }
}

TEST_F(RandomTest, ContinuousSamplersFollowTheirDistributions) {
  struct Case {
    const char* name;
    std::function<void(double*, std::int64_t)> sampler;
    // An empty function marks a case without a closed form; the loop below then builds the
    // distribution numerically.
    std::function<double(double)> cdf;
  };
  // The t case makes one call per value: elements of a single RandomTs vector share one scale
  // factor and would not be the independent sample that the KS limit assumes.
  const std::vector<Case> cases = {
      {"normal", [](double* o, std::int64_t n) { RandomNormals(o, n); }, [](double x) { return NormalCDF(x); }},
      {"gamma 0.3", [](double* o, std::int64_t n) { RandomGammas(o, n, 0.3); },
       [](double x) { return IncompleteGamma(0.3, x); }},
      {"gamma 1", [](double* o, std::int64_t n) { RandomGammas(o, n, 1); }, [](double x) { return -std::expm1(-x); }},
      {"gamma 1.0000001", [](double* o, std::int64_t n) { RandomGammas(o, n, 1.0000001); },
       [](double x) { return IncompleteGamma(1.0000001, x); }},
      {"gamma 7.5", [](double* o, std::int64_t n) { RandomGammas(o, n, 7.5); },
       [](double x) { return IncompleteGamma(7.5, x); }},
      {"beta", [](double* o, std::int64_t n) { RandomBetas(o, n, 0.6, 3.2); },
       [](double x) { return IncompleteBeta(0.6, 3.2, x); }},
      {"t", [](double* o, std::int64_t n) { for (std::int64_t i = 0; i < n; ++i) RandomTs(o + i, 1, 4.5); },
       [](double x) { return TCDF(x, 4.5); }},
      {"dirichlet margin",
       [](double* o, std::int64_t n) {
         // One component of a Dirichlet is beta distributed with its own shape and the sum of the
         // others, here 1.5 and 0.5 + 2.0 = 2.5.
         const double alpha[] = {1.5, 0.5, 2.0};
         double v[3];
         for (std::int64_t i = 0; i < n; ++i) {
           RandomDirichlet(v, alpha, 3);
           o[i] = v[0];
         }
       },
       [](double x) { return IncompleteBeta(1.5, 2.5, x); }},
      {"wishart diagonal",
       [](double* o, std::int64_t n) {
         // In the packed 2 x 2 matrix the diagonal elements are w[0] and w[2]. Each is chi-square
         // with 5.5 degrees of freedom and they are independent, so one matrix supplies two
         // values; the check on i + 1 covers an odd n.
         double w[3];
         for (std::int64_t i = 0; i < n; i += 2) {
           RandomWishart(w, 2, 5.5);
           o[i] = w[0];
           if (i + 1 < n) o[i + 1] = w[2];
         }
       },
       [](double x) { return 1 - ChiSquareSignif(x, 5.5); }},
      {"svksc",
       [](double* o, std::int64_t n) { for (std::int64_t i = 0; i < n; ++i) o[i] = RandomSVKSC(0.8, -0.5, 0.7); },
       nullptr},
  };
  for (const auto& c : cases) {
    auto sample = Draw(c.sampler);
    auto cdf = c.cdf;
    std::vector<double> grid, cumulative;
    if (!cdf) {  // posterior of h ∝ N(h; −0.5, 0.7)·N(0.8; 0, e^h), integrated by the trapezoid rule
      // The parameter 0.7 is a variance, not a deviation, and y2 is 0.8 squared.
      const double m = -0.5, v = 0.7, y2 = 0.64;
      double total = 0, last = 0;
      for (int i = 0; i <= 20000; ++i) {
        // The grid spans 12 standard deviations of the normal factor on either side of its mean,
        // in steps of about 0.001.
        const double h = m - 12 * std::sqrt(v) + i * 24 * std::sqrt(v) / 20000;
        // Constant factors are left out. The terms -h/2 and -y2·e^(-h)/2 are the log density of an
        // observation with variance e^h.
        const double density = std::exp(-(h - m) * (h - m) / (2 * v) - h / 2 - y2 * std::exp(-h) / 2);
        // The step width is omitted as well, because dividing by total below cancels it.
        if (i > 0) total += (density + last) / 2;
        last = density;
        grid.push_back(h);
        cumulative.push_back(total);
      }
      for (auto& value : cumulative) value /= total;
      cdf = [&](double x) {
        // Takes the cumulative value at the first grid point not below x. The error is at most the
        // mass of one narrow cell, small against the KS limit. The lambda refers to grid and
        // cumulative, so it is valid only within this loop pass.
        const auto at = std::lower_bound(grid.begin(), grid.end(), x) - grid.begin();
        return at <= 0 ? 0.0 : at >= static_cast<long>(grid.size()) ? 1.0 : cumulative[at];
      };
    }
    EXPECT_LT(KSDistance(sample, cdf), KSLimit(sample.size())) << c.name;
  }
}

TEST_F(RandomTest, TruncatedNormalsStayInTheirWindowAndFollowIt) {
  struct Case {
    double mu, sigma, lower, upper;
  };
  // A missing bound leaves that side of the window open.
  const double na = MissingValue();
  const Case cases[] = {{0, 1, na, na},     {1, 2, 0, 3},        {0, 1, 2, 2.5},        {0, 1, -1, 0.5},
                        {0, 1, 1.5, na},    {0, 1, na, -2},      {5, 0.5, 9.5, na},     {0, 1, 8.5, 9},
                        {0, 1, na, -9},     {0, 1, 30, na},      {0, 1, 30, 30.0001},   {-2, 3, 88, na}};
  for (const auto& c : cases) {
    const auto sample = Draw([&](double* o, std::int64_t n) { RandomTruncNormals(o, n, c.mu, c.sigma, c.lower, c.upper); });
    // Tail probabilities beyond the window's ends, standardised.
    auto upper_tail = [](double z) { return NormalCDF(-z); };
    // Upper tails keep digits that 1 - CDF would lose: the lower bound 9.5 with mean 5 and
    // deviation 0.5 standardises to 9, where the tail is about 1e-19 but 1 - CDF rounds to zero.
    // An open side contributes 1 below or 0 above.
    const double t_lo = IsValidValue(c.lower) ? upper_tail((c.lower - c.mu) / c.sigma) : 1.0;
    const double t_hi = IsValidValue(c.upper) ? upper_tail((c.upper - c.mu) / c.sigma) : 0.0;
    for (const double x : sample) {
      if (IsValidValue(c.lower)) {
        // ASSERT stops at the first value outside the window instead of reporting up to 20000 of
        // them.
        ASSERT_GE(x, c.lower);
      }
      if (IsValidValue(c.upper)) {
        ASSERT_LE(x, c.upper);
      }
    }
    // This also catches a window such as (-inf, -9], where the tail at the upper end rounds to 1
    // and the difference vanishes; dividing by it below would be meaningless.
    if (t_lo - t_hi <= 0) continue;  // the window's mass underflows: only the bounds can be checked
    // The share of the window's mass that lies below x. For a standard normal above 1.5, x = 2
    // gives (0.0668 - 0.0228)/0.0668, about 0.66.
    const auto cdf = [&](double x) { return (t_lo - upper_tail((x - c.mu) / c.sigma)) / (t_lo - t_hi); };
    EXPECT_LT(KSDistance(sample, cdf), KSLimit(sample.size())) << c.mu << " " << c.sigma << " " << c.lower;
  }
  // A window of almost no width returns values inside it.
  double narrow[20];
  // Neighbouring doubles near 0.3 are about 5.6e-17 apart, so the window still holds some 18000
  // representable values.
  RandomTruncNormals(narrow, 20, 0, 1, 0.3 - 1e-12, 0.3);
  for (const double x : narrow) EXPECT_TRUE(x >= 0.3 - 1e-12 && x <= 0.3);
}

TEST_F(RandomTest, DiscreteSamplersFollowTheirDistributions) {
  // Chi-square goodness of fit; the 0.1% point of 9 degrees of freedom is 27.88.
  std::vector<std::int64_t> draws(kDraws);
  // The last argument 1 allows repeats, which 20000 draws from ten values need; the tests of
  // distinct draws pass 0.
  RandomIntegers(draws.data(), static_cast<std::int64_t>(kDraws), -3, 6, 1);
  std::vector<double> counts(10, 0);
  for (const auto k : draws) {
    ASSERT_GE(k, -3);
    ASSERT_LE(k, 6);
    // Shifts the range -3..6 onto the indices 0..9.
    counts[static_cast<std::size_t>(k + 3)] += 1;
  }
  double chi = 0;
  // Each of the ten cells expects 2000 draws.
  for (const double c : counts) chi += (c - kDraws / 10.0) * (c - kDraws / 10.0) / (kDraws / 10.0);
  EXPECT_LT(chi, 27.88);

  // The weights add up to 10, so they also check that RandomBranch accepts weights that are not
  // normalised.
  const double w[] = {1, 0, 3, 2, 4};  // 0.1% point of 3 degrees of freedom (one cell is empty): 16.27
  std::vector<double> branch_counts(5, 0);
  // RandomBranch numbers its branches from 1.
  for (std::size_t i = 0; i < kDraws; ++i) branch_counts[static_cast<std::size_t>(RandomBranch(w, 5) - 1)] += 1;
  EXPECT_EQ(branch_counts[1], 0.0);
  chi = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    // The weight 3, for example, expects 20000 · 3/10 = 6000 draws. The cell of weight zero is
    // skipped to avoid dividing by zero; its count was checked exactly above.
    const double expected = kDraws * w[i] / 10;
    if (expected > 0) chi += (branch_counts[i] - expected) * (branch_counts[i] - expected) / expected;
  }
  EXPECT_LT(chi, 16.27);
}

TEST_F(RandomTest, DistinctIntegersAndBranchEdges) {
  std::vector<std::int64_t> perm(12);
  // Twelve distinct values from a range of exactly twelve must be a permutation, so after sorting
  // they read 5, 6, ..., 16.
  RandomIntegers(perm.data(), 12, 5, 16, 0);
  std::vector<std::int64_t> sorted = perm;
  std::sort(sorted.begin(), sorted.end());
  for (std::int64_t i = 0; i < 12; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], 5 + i);
  // Distinct draws from a larger range: every value once, and all positions reachable.
  std::vector<std::int64_t> pick(40);
  std::set<std::int64_t> union_of_picks;
  for (int rep = 0; rep < 200; ++rep) {
    // A given value is left out of one pick with probability 0.2, so its absence from all 200
    // picks has probability 0.2^200 and the union must reach 50.
    RandomIntegers(pick.data(), 40, 1, 50, 0);
    const std::set<std::int64_t> distinct(pick.begin(), pick.end());
    ASSERT_EQ(distinct.size(), 40u);
    union_of_picks.insert(pick.begin(), pick.end());
  }
  EXPECT_EQ(union_of_picks.size(), 50u);
  EXPECT_EQ(*union_of_picks.begin(), 1);
  EXPECT_EQ(*union_of_picks.rbegin(), 50);
  const double last_only[] = {0, 0, 1}, none[] = {0, 0, 0, 0};
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomBranch(last_only, 3), 3);
  // With no positive weight at all the result is the last branch.
  EXPECT_EQ(RandomBranch(none, 4), 4);
}

// Distinct draws from a range far larger than the draw go through a table of the swapped
// positions only; they must equal the partial shuffle of a full work array.
TEST_F(RandomTest, DistinctDrawsFromAHugeRangeEqualTheFullShuffle) {
  struct Case {
    std::int64_t n, lo, hi;
  } cases[] = {{5, 1, 2000000}, {300, -700000, 700000}, {1, 1, 2000000000}};
  for (const Case& c : cases) {
    ResetRandomGenerator(4242);
    std::vector<std::int64_t> got(static_cast<std::size_t>(c.n));
    RandomIntegers(got.data(), c.n, c.lo, c.hi, 0);
    ResetRandomGenerator(4242);
    // The full shuffle, kept sparse here only by recording the swapped values in a map.
    std::map<std::int64_t, std::int64_t> swapped;
    // Reads position k of the imagined array lo, lo+1, ..., hi: the recorded value if a swap
    // touched the position, otherwise lo + k.
    auto at = [&](std::int64_t k) { return swapped.count(k) ? swapped[k] : c.lo + k; };
    const std::int64_t r = c.hi - c.lo + 1;
    for (std::int64_t j = 0; j < c.n; ++j) {
      // Picks a position from j to r - 1, using one uniform per draw. The sampler must consume the
      // stream in the same way for the values to agree.
      const auto pick = j + static_cast<std::int64_t>(UniformRandom() * static_cast<double>(r - j));
      const std::int64_t value = at(pick);
      // Moves the value at j into the vacated position. Position j needs no update, because later
      // picks start at j + 1. With lo = 1, j = 0 and pick = 3, the draw is 4 and position 3 then
      // holds 1.
      swapped[pick] = at(j);
      EXPECT_EQ(got[static_cast<std::size_t>(j)], value) << c.n << " of " << r << ", draw " << j;
    }
  }
}

TEST_F(RandomTest, IntegersOverTheWholeRangeStayInside) {
  // This range has 2^64 values, a count that does not fit in a signed 64-bit integer.
  const std::int64_t lo = std::numeric_limits<std::int64_t>::min(), hi = std::numeric_limits<std::int64_t>::max();
  std::vector<std::int64_t> draws(2000);
  RandomIntegers(draws.data(), 2000, lo, hi, 1);
  const auto negative = std::count_if(draws.begin(), draws.end(), [](std::int64_t v) { return v < 0; });
  // About 1000 negatives are expected with a standard deviation near 22, so the bounds lie some
  // 4.5 deviations out.
  EXPECT_GT(negative, 900);
  EXPECT_LT(negative, 1100);
  // Two values at the very top of the type: one step past hi would overflow.
  RandomIntegers(draws.data(), 2000, hi - 1, hi, 1);
  for (std::int64_t v : draws) ASSERT_TRUE(v == hi - 1 || v == hi) << v;
}

// Shapes without a distribution give the missing value at once; the samplers never loop on them.
TEST_F(RandomTest, ImpossibleParametersGiveTheMissingValue) {
  const double shapes[] = {MissingValue(), 0.0, -1.0, INFINITY, -INFINITY, std::nan("")};
  for (double a : shapes) {
    // Starts from an ordinary number, so a gamma call that wrote nothing would fail the first
    // check.
    double x = 0;
    RandomGammas(&x, 1, a);
    EXPECT_FALSE(IsValidValue(x)) << a;
    RandomBetas(&x, 1, a, 2.0);
    EXPECT_FALSE(IsValidValue(x)) << a;
    RandomTs(&x, 1, a);
    EXPECT_FALSE(IsValidValue(x)) << a;
  }
  // One impossible shape must make all components missing, not just its own.
  const double alpha[] = {1.0, MissingValue(), 2.0};
  double d[3];
  RandomDirichlet(d, alpha, 3);
  for (double v : d) EXPECT_FALSE(IsValidValue(v));
  double w[3];
  RandomWishart(w, 2, 0.5, nullptr);  // chi-squares with 0.5 − 2 + 1 < 0 degrees of freedom
  EXPECT_FALSE(IsValidValue(w[0]));
}

// Huge and tiny shapes: the gamma of shape 1e300 is 1e300 to all digits, a beta of two huge
// shapes is 1/2, two tiny shapes leave no digit of the ratio.
TEST_F(RandomTest, ExtremeShapesGiveTheirLimits) {
  double x = 0;
  RandomGammas(&x, 1, 1e300);
  // The standard deviation is the square root of the shape, 1e150, which is negligible relative to
  // 1e300.
  EXPECT_NEAR(x / 1e300, 1.0, 1e-12);
  // The sum of two such gammas, about 2e308, exceeds the largest double, so a plain x/(x + y)
  // would not give one half.
  RandomBetas(&x, 1, 1e308, 1e308);
  EXPECT_NEAR(x, 0.5, 1e-12);
  RandomBetas(&x, 1, 1e-300, 1e-300);
  EXPECT_FALSE(IsValidValue(x));
  const double huge[] = {1e308, 1e308, 2e307};
  double d[3];
  RandomDirichlet(d, huge, 3);
  EXPECT_NEAR(d[0], 1 / 2.2, 1e-12);  // the sum of the draws, about 2.2e308, overflows
  EXPECT_NEAR(d[2], 0.2 / 2.2, 1e-12);
}

// Windows far out in a tail, or far from a tiny deviation, still give values inside them.
TEST_F(RandomTest, FarWindowsOfTheTruncatedNormal) {
  // These cases strain the standardising step: (1 - 1e308)/1e-300 overflows to infinity, the
  // window from 5 to 5 admits a single value, and near 1e9 doubles are about 1.2e-7 apart, leaving
  // only a handful inside a width of 1e-6.
  struct Case {
    double mu, sigma, lower, upper;
  } cases[] = {{0, 1, 1e300, MissingValue()}, {0, 1, MissingValue(), -1e300}, {0, 1e-300, 1, 2},
               {1e308, 1e-300, -1, 1}, {0, 1, 5, 5}, {0, 1, 1e9, 1e9 + 1e-6}};
  for (const Case& c : cases) {
    double out[4];
    RandomTruncNormals(out, 4, c.mu, c.sigma, c.lower, c.upper);
    for (double v : out) {
      // Validity is asserted before the bounds, which say nothing useful about a missing value.
      ASSERT_TRUE(IsValidValue(v)) << c.mu << " " << c.sigma << " " << c.lower << " " << c.upper;
      if (IsValidValue(c.lower)) {
        EXPECT_GE(v, c.lower);
      }
      if (IsValidValue(c.upper)) {
        EXPECT_LE(v, c.upper);
      }
    }
  }
}

TEST_F(RandomTest, NormalsCarryTheirFractionFromValueToValue) {
  double z[2];
  RandomNormals(z, 2);
  // The uniforms consumed show the carry: two normals from one call must cost fewer than two calls
  // for one normal each, since a separate call starts without the leftover fraction.
  const int together = UniformsUsedSince(CurrentRandomState(), 20240517);
  ResetRandomGenerator(20240517);
  RandomNormals(z, 1);
  RandomNormals(z, 1);
  const int separately = UniformsUsedSince(CurrentRandomState(), 20240517);
  EXPECT_LT(together, separately);
  ResetRandomGenerator(20240517);
  // A stale value is planted to show that a request for zero normals still resets the kernel, and
  // it still consumes one uniform.
  DrawLogKernel = 5;
  RandomNormals(z, 0);
  EXPECT_EQ(DrawLogKernel, 0.0);
  EXPECT_EQ(UniformsUsedSince(CurrentRandomState(), 20240517), 1);
}

TEST_F(RandomTest, GammaMethodChangesAboveShapeOne) {
  // For a <= 1 each attempt takes two uniforms; the rejection method for a > 1 takes at least three.
  ResetRandomGenerator(31);
  // Replays the first attempt by hand. With q about 0.731, u1 = 0.5 proposes x = 0.5/q = 0.684 and
  // accepts when u2 <= e^(-0.684), about 0.505; u1 = 0.9 lies above q and proposes 1 -
  // ln(0.1/0.269), about 1.99.
  const double u1 = UniformRandom(), u2 = UniformRandom();
  const double q = M_E / (M_E + 1);
  const bool accepted = u1 > q ? u2 <= 1.0 : u2 <= std::exp(-u1 / q);  // x^{a−1} = 1 for a = 1
  ResetRandomGenerator(31);
  double x = 0;
  RandomGammas(&x, 1, 1);
  // Only the first attempt is predicted, so a rejection at this seed skips both checks. The value
  // is compared exactly, which ties the sampler to the same order of arithmetic.
  if (accepted) {
    EXPECT_EQ(x, u1 > q ? 1 - std::log((1 - u1) / (1 - q)) : u1 / q);
    EXPECT_EQ(UniformsUsedSince(CurrentRandomState(), 31), 2);
  }
  ResetRandomGenerator(31);
  RandomGammas(&x, 1, 1.0000001);
  EXPECT_GE(UniformsUsedSince(CurrentRandomState(), 31), 3);
}

TEST_F(RandomTest, LogKernelsAndSideResults) {
  double g[40];
  RandomGammas(g, 40, 2);
  double kernel = 0;
  // The log kernel of a gamma is (a - 1)·ln x - x, with a - 1 = 1 here, summed over all draws and
  // without the normalising constant.
  for (const double x : g) kernel += std::log(x) - x;
  EXPECT_NEAR(DrawLogKernel, kernel, 1e-12 * std::fabs(kernel));

  // The t vector is a normal vector scaled by one common factor.
  ResetRandomGenerator(99);
  double z[3], t[3];
  RandomNormals(z, 3);
  // The same seed makes RandomTs build on the same normals as z, so the ratios t/z must all equal
  // the common factor.
  ResetRandomGenerator(99);
  RandomTs(t, 3, 6);
  EXPECT_NEAR(t[1] / z[1], t[0] / z[0], 1e-14 * std::fabs(t[0] / z[0]));
  EXPECT_NEAR(t[2] / z[2], t[0] / z[0], 1e-14 * std::fabs(t[0] / z[0]));
  const double ss = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
  // The exponent is -(6 + 3)/2 = -4.5, from 6 degrees of freedom and dimension 3.
  EXPECT_NEAR(DrawLogKernel, -4.5 * std::log(1 + ss / 6), 1e-13);

  // ln|W| of the Wishart draw is the log determinant of the packed matrix it returns.
  double w[6], log_det = 0;
  RandomWishart(w, 3, 7, &log_det);
  // Cofactor expansion of the 3 x 3 matrix, whose packed order is W00, W10, W11, W20, W21, W22.
  const double det = w[0] * (w[2] * w[5] - w[4] * w[4]) - w[1] * (w[1] * w[5] - w[4] * w[3]) +
                     w[3] * (w[1] * w[4] - w[2] * w[3]);
  EXPECT_NEAR(log_det, std::log(det), 1e-10);
  // The factor is (7 - 3 - 1)/2 = 1.5 for 7 degrees of freedom and dimension 3; w[0] + w[2] + w[5]
  // is the trace.
  EXPECT_NEAR(DrawLogKernel, 1.5 * log_det - (w[0] + w[2] + w[5]) / 2, 1e-10);

  const double alpha[] = {2.0, 0.5, 1.5, 3.0};
  double d[4];
  const double scale_part = RandomDirichlet(d, alpha, 4);
  EXPECT_NEAR(d[0] + d[1] + d[2] + d[3], 1.0, 1e-15);
  double direct = 0;
  // The shape 0.5 gives a negative coefficient, so the sum also covers a component whose density
  // grows without bound near zero.
  for (int i = 0; i < 4; ++i) direct += (alpha[i] - 1) * std::log(d[i]);
  EXPECT_NEAR(DrawLogKernel, direct, 1e-12);
  EXPECT_TRUE(std::isfinite(scale_part));
}

}  // namespace
}  // namespace quob::numerics
