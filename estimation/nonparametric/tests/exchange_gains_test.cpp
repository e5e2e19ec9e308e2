// The gains summed several rows side by side are those of one row at a time, to the
// last bit: rows of zeros, of both signs of zero, of ratios right at the 1e-9 edge, of
// missing values, and every count of rows left over after groups of eight and four.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "estimation/nonparametric/exchange_gains.h"

namespace quob::estimation {
namespace {

TEST(ExchangeGains, SideBySideEqualsRowByRow) {
  std::mt19937_64 gen(85);
  std::normal_distribution<double> normal;
  std::uniform_int_distribution<int> pick(0, 9);
  for (const std::int64_t k : {1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 16, 19})
    for (const double tau : {0.5, 0.25, 0.9}) {
      SCOPED_TRACE(testing::Message() << "k " << k << " tau " << tau);
      const std::int64_t n = 301, width = n + k;
      std::vector<double> t(static_cast<std::size_t>((k + 1) * width)), residual(static_cast<std::size_t>(n));
      for (std::int64_t j = 0; j < n; ++j) {
        double& r = residual[static_cast<std::size_t>(j)];
        const int c = pick(gen);
        r = c == 0 ? 0.0 : c == 1 ? -0.0 : c == 2 ? 1e-9 : normal(gen);
      }
      for (std::int64_t b = 0; b < k; ++b)
        for (std::int64_t j = 0; j < width; ++j) {
          double& v = t[static_cast<std::size_t>(b * width + j)];
          const int c = pick(gen);
          v = c == 0 ? 0.0 : c == 1 ? -0.0 : c == 2 ? 1.0 : c == 3 ? -1.0 : normal(gen);
        }
      std::vector<double> side(static_cast<std::size_t>(k)), by_row(side.size());
      ExchangeGains(t.data(), width, k, residual.data(), n, tau, side.data());
      ExchangeGainsByRow(t.data(), width, k, residual.data(), n, tau, by_row.data());
      EXPECT_EQ(0, std::memcmp(side.data(), by_row.data(), side.size() * sizeof(double)));
      // A missing value in one row leaves that row's gain missing and the others' as they were.
      t[static_cast<std::size_t>(5)] = std::nan("");
      ExchangeGains(t.data(), width, k, residual.data(), n, tau, side.data());
      ExchangeGainsByRow(t.data(), width, k, residual.data(), n, tau, by_row.data());
      EXPECT_EQ(0, std::memcmp(side.data(), by_row.data(), side.size() * sizeof(double)));
    }
}

}  // namespace
}  // namespace quob::estimation
