// The one-pass forward differences against the same differences taken one parameter at a
// time (the loop MAXIMIZE runs without the block form): the columns and sums agree to the
// last bit over blocks that do not divide the entries, with a mask, weights, and a point
// whose contribution at one entry is not a number.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "estimation/optimise/forward_difference_pass.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

constexpr std::int64_t kFirst = 3, kLast = 25, kParameters = 3;

// A logit-like contribution of entry t at the parameters b.
double Contribution(const double* b, std::int64_t t, std::int64_t hole_point, std::int64_t point) {
  if (point == hole_point && t == 11) return runtime::MissingValue();
  const double u = static_cast<double>(t) / 7.0;
  const double xb = b[0] + b[1] * std::sin(u) + b[2] * u * u / 30.0;
  return t % 2 == 0 ? -std::log(1 + std::exp(-xb)) : -std::log(1 + std::exp(xb));
}

struct Problem {
  std::vector<double> x{0.3, -0.7, 1.1}, steps{1e-6, 3e-7, 2e-6};
  std::vector<double> points;      // the perturbed points one after another
  std::int64_t hole_point = -1;    // the point with a contribution that is not a number
  int calls = 0;
};

void Values(std::int64_t i, std::int64_t first, int count, double* out, void* context) {
  auto& p = *static_cast<Problem*>(context);
  ++p.calls;
  for (int k = 0; k < count; ++k)
    out[k] = Contribution(p.points.data() + i * kParameters, first + k, p.hole_point, i);
}

struct Case {
  const char* name;
  int block_entries;
  bool mask, weights, squares;
  std::int64_t hole_point;
};

TEST(ForwardDifferencePassTest, SameAsOneParameterAtATime) {
  const Case cases[] = {
      {"one block", 256, false, false, true, -1},
      {"blocks of 4", 4, false, false, false, -1},
      {"blocks of 7 with a mask and weights", 7, true, true, true, -1},
      {"a contribution that is not a number", 5, true, false, true, 1},
  };
  const std::int64_t length = kLast - kFirst + 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Problem p;
    p.hole_point = c.hole_point;
    for (std::int64_t i = 0; i < kParameters; ++i) {
      std::vector<double> point = p.x;
      point[static_cast<std::size_t>(i)] += p.steps[static_cast<std::size_t>(i)];
      p.points.insert(p.points.end(), point.begin(), point.end());
    }
    std::vector<std::int16_t> mask(static_cast<std::size_t>(length), 1);
    if (c.mask) mask[2] = mask[9] = mask[10] = 0;
    std::vector<double> weights;
    if (c.weights)
      for (std::int64_t t = 0; t <= kLast; ++t) weights.push_back(0.5 + static_cast<double>(t % 4));
    std::vector<double> base(static_cast<std::size_t>(length));
    for (std::int64_t k = 0; k < length; ++k) base[static_cast<std::size_t>(k)] = Contribution(p.x.data(), kFirst + k, -1, -2);

    // One parameter at a time.
    std::vector<double> columns(static_cast<std::size_t>(kParameters * length)), g(kParameters), h(kParameters);
    bool incomplete = false;
    for (std::int64_t i = 0; i < kParameters; ++i) {
      double gi = 0, hii = 0;
      for (std::int64_t k = 0; k < length; ++k) {
        double& column = columns[static_cast<std::size_t>(i * length + k)];
        column = runtime::MissingValue();
        if (mask[static_cast<std::size_t>(k)] == 0) continue;
        const double plus = Contribution(p.points.data() + i * kParameters, kFirst + k, p.hole_point, i);
        const double d = (plus - base[static_cast<std::size_t>(k)]) / p.steps[static_cast<std::size_t>(i)];
        if (!runtime::IsValidValue(d)) {
          incomplete = true;
          continue;
        }
        const double w = c.weights ? weights[static_cast<std::size_t>(kFirst + k)] : 1.0;
        gi -= w * d;
        column = d;
        hii += w * d * d;
      }
      g[static_cast<std::size_t>(i)] = gi;
      h[static_cast<std::size_t>(i)] = hii;
    }

    ForwardDifferences d;
    d.n = kParameters;
    d.first = kFirst;
    d.last = kLast;
    d.block_entries = c.block_entries;
    d.base = base.data();
    d.steps = p.steps.data();
    d.mask = c.mask ? mask.data() : nullptr;
    d.weights = c.weights ? weights.data() : nullptr;
    std::vector<double> pass_columns(columns.size(), 7.0), pass_g(kParameters, 7.0), pass_h(kParameters, 7.0);
    d.derivatives = pass_columns.data();
    d.gradient = pass_g.data();
    d.squares = c.squares ? pass_h.data() : nullptr;
    EXPECT_EQ(ForwardDifferencePass(d, &Values, &p), incomplete);
    EXPECT_EQ(incomplete, c.hole_point >= 0);
    // Every block is evaluated once at every point.
    EXPECT_EQ(p.calls, kParameters * ((length + c.block_entries - 1) / c.block_entries));
    for (std::size_t k = 0; k < columns.size(); ++k)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(pass_columns[k]), std::bit_cast<std::uint64_t>(columns[k])) << k;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kParameters); ++i) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(pass_g[i]), std::bit_cast<std::uint64_t>(g[i])) << i;
      if (c.squares) EXPECT_EQ(std::bit_cast<std::uint64_t>(pass_h[i]), std::bit_cast<std::uint64_t>(h[i])) << i;
      else EXPECT_EQ(pass_h[i], 7.0);
      EXPECT_NE(g[i], 0.0);
    }
  }
}

}  // namespace
}  // namespace quob::estimation
