// Quantile regression beside quantreg's rq(method = "br") on seeded data with a unique
// solution (fixtures/make_quantile.R), and the tableau exchange itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "estimation/optimise/optimizer.h"
#include "estimation/nonparametric/exchange_gains.h"
#include "estimation/nonparametric/quantile_regression.h"
#include "estimation/nonparametric/tableau_exchange.h"
#include "numerics/kernel_team.h"

namespace quob::estimation {
namespace {

const std::vector<double> kX1 = {-0.591, 0.027, -1.517, -1.363, 1.178, -0.934, 1.324, 0.625, -0.046, -1.004, -0.828, -0.348, -1.538, -0.256, -1.15, 0.012, -0.223, 0.888, -0.592, -0.656, -0.683, -0.016, -0.443, 0.353, 0.073, 0.007, -0.188, -0.766, -0.221, -0.984, -1.104, -0.938, 0.679, -1.577, -0.87, 0.485, -0.186, 1.546, -0.611, -0.348};
const std::vector<double> kX2 = {0.051, 0.496, 0.508, 0.236, 0.814, 0.419, 0.191, 0.649, 0.813, 0.226, 0.365, 0.765, 0.014, 0.476, 0.811, 0.239, 0.765, 0.193, 0.587, 0.223, 0.785, 0.677, 0.409, 0.409, 0.207, 0.264, 0.691, 0.74, 0.563, 0.143, 0.706, 0.09, 0.438, 0.822, 0.67, 0.303, 0.932, 0.449, 0.524, 0.245};
const std::vector<double> kY = {-1.125, 4.058, -2.725, -4.372, 3.519, 1.116, 2.515, -0.172, -1.007, -0.309, -0.402, -0.679, -2.864, 0.349, -0.084, 0.979, -1.427, 3.123, -2.465, -0.044, -1.267, 0.82, -1.148, 0.018, 3.669, -0.012, -2.262, -0.391, -1.339, -2.832, 0.137, -2.086, 3.269, -3.966, -0.553, 1.208, 2.259, 1.991, 1.408, -0.691};

TEST(QuantileRegression, EqualsReferenceFits) {
  const auto n = static_cast<std::int64_t>(kY.size());
  std::vector<double> data(static_cast<std::size_t>(4 * n), 1.0);
  std::copy(kX1.begin(), kX1.end(), data.begin() + n);
  std::copy(kX2.begin(), kX2.end(), data.begin() + 2 * n);
  std::copy(kY.begin(), kY.end(), data.begin() + 3 * n);
  struct Case {
    double tau;
    double beta[3];
    double criterion;
  };
  const Case cases[] = {
      {0.5, {-0.131350979539491, 1.78993152805212, 1.44754783454701}, 23.4626339238332},
      {0.9, {3.11248597815393, 2.41818495191997, -0.433158344524478}, 10.9262324502503},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tau);
    Optimizer opt;
    opt.settings.iterations = 1000;
    std::vector<double> tableau;
    const double f = QuantileRegression(data.data(), n, 3, tableau, c.tau, opt);
    EXPECT_EQ(opt.status, 1);
    EXPECT_NEAR(f, c.criterion, 1e-9);
    const double* row = tableau.data() + 3 * (n + 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(-row[n + i], c.beta[i], 1e-8);
    // Row 3 holds the residuals.
    for (std::int64_t t = 0; t < n; ++t) {
      const double u = kY[t] + row[n] + row[n + 1] * kX1[t] + row[n + 2] * kX2[t];
      EXPECT_NEAR(row[t], u, 1e-9);
    }
  }
  // An iteration limit reached leaves the status 0.
  Optimizer opt;
  opt.settings.iterations = 1;
  std::vector<double> tableau;
  QuantileRegression(data.data(), n, 3, tableau, 0.5, opt);
  EXPECT_EQ(opt.status, 0);
  EXPECT_EQ(opt.iteration, 1);
}

TEST(QuantileRegression, PivotOnZeroChangesNothing) {
  std::vector<double> t = {2.0, 4.0, 1.0, 0.0, 3.0, 5.0};  // 2 x 3
  const std::vector<double> before = t;
  std::int16_t status = 1;
  TableauPivot(&status, t.data(), 3, 2, 1, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t, before);
  TableauPivot(&status, t.data(), 3, 2, 0, 0);
  EXPECT_EQ(status, 1);
  const std::vector<double> after = {1.0, 2.0, 0.5, 0.0, 3.0, 5.0};
  EXPECT_EQ(t, after);
}

// The exchange row by row (two to a vector) leaves every element as the exchange column
// by column did, to the last bit: zeros and negative zeros in the pivot row and the
// pivot column, pivots at the first and last columns, widths odd and even; so does the
// exchange with its rows shared out among a team.
TEST(QuantileRegression, PivotRowByRowEqualsColumnByColumn) {
  numerics::KernelTeam team(3);
  const auto by_column = [](double* t, std::int64_t width, std::int64_t rows, std::int64_t row, std::int64_t column) {
    double* pivot_row = t + row * width;
    const double p = pivot_row[column];
    for (std::int64_t i = 0; i < width; ++i) {
      if (i == column) continue;
      const double q = pivot_row[i] / p;
      pivot_row[i] = q;
      if (q == 0.0) continue;
      for (std::int64_t r = 0; r < rows; ++r)
        if (r != row) t[r * width + i] -= q * t[r * width + column];
    }
    for (std::int64_t r = 0; r < rows; ++r) t[r * width + column] = r == row ? 1.0 : 0.0;
  };
  std::mt19937_64 gen(11);
  std::normal_distribution<double> normal;
  std::uniform_int_distribution<int> pick(0, 5);
  for (const std::int64_t width : {7, 8, 33})
    for (const std::int64_t column : {std::int64_t{0}, width / 2, width - 1}) {
      SCOPED_TRACE(testing::Message() << "width " << width << " column " << column);
      const std::int64_t rows = 5, row = 2;
      std::vector<double> t(static_cast<std::size_t>(width * rows));
      for (double& v : t) {
        const int c = pick(gen);
        v = c == 0 ? 0.0 : c == 1 ? -0.0 : normal(gen);
      }
      t[static_cast<std::size_t>(row * width + column)] = 1.5;
      t[static_cast<std::size_t>(column)] = -0.0;  // a row with nothing to take off
      std::vector<double> reference = t, shared = t;
      std::int16_t status = 0, shared_status = 0;
      TableauPivot(&status, t.data(), width, rows, row, column);
      TableauPivot(&shared_status, shared.data(), width, rows, row, column, &team);
      by_column(reference.data(), width, rows, row, column);
      EXPECT_EQ(status, 1);
      EXPECT_EQ(shared_status, 1);
      EXPECT_EQ(0, std::memcmp(t.data(), reference.data(), t.size() * sizeof(double)));
      EXPECT_EQ(0, std::memcmp(shared.data(), reference.data(), t.size() * sizeof(double)));
    }
}

// The exchange with the gains after it in one pass leaves the tableau and the gains that
// the exchange and then the gains row by row leave, to the last bit: on one thread and on
// teams, rows more than one pass keeps at once, columns over several blocks, pivots at the
// first and last observations, and a pivot of 0 that changes nothing.
TEST(QuantileRegression, ExchangeWithGainsEqualsExchangeThenGains) {
  numerics::KernelTeam three(3), eight(8);
  numerics::KernelTeam* teams[] = {nullptr, &three, &eight};
  std::mt19937_64 gen(23);
  std::normal_distribution<double> normal;
  std::uniform_int_distribution<int> pick(0, 7);
  struct Case {
    std::int64_t n, k, row, column;
    double tau;
  };
  const Case cases[] = {{5, 1, 0, 2, 0.5},      {2500, 3, 1, 0, 0.25},   {2500, 10, 9, 2499, 0.5},
                        {3001, 19, 17, 1024, 0.9}, {40, 4, 2, 7, 0.5}};
  for (const Case& c : cases)
    for (const bool zero_pivot : {false, true})
      for (numerics::KernelTeam* team : teams) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " k " << c.k << " zero pivot " << zero_pivot << " team "
                                        << (team == nullptr ? 1u : team->Members()));
        const std::int64_t width = c.n + c.k, rows = c.k + 1;
        std::vector<double> t(static_cast<std::size_t>(width * rows));
        for (double& v : t) {
          const int kind = pick(gen);
          v = kind == 0 ? 0.0 : kind == 1 ? -0.0 : kind == 2 ? 1e-9 : normal(gen);
        }
        t[static_cast<std::size_t>(c.row * width + c.column)] = zero_pivot ? 0.0 : 1.5;
        std::vector<double> reference = t, gains(static_cast<std::size_t>(c.k)), expected(gains.size());
        std::int16_t status = 7, expected_status = 7;
        ExchangeWithGains(&status, t.data(), c.n, c.k, c.row, c.column, c.tau, gains.data(), team);
        TableauPivot(&expected_status, reference.data(), width, rows, c.row, c.column);
        ExchangeGainsByRow(reference.data(), width, c.k, reference.data() + c.k * width, c.n, c.tau, expected.data());
        EXPECT_EQ(status, expected_status);
        EXPECT_EQ(0, std::memcmp(t.data(), reference.data(), t.size() * sizeof(double)));
        EXPECT_EQ(0, std::memcmp(gains.data(), expected.data(), gains.size() * sizeof(double)));
      }
}

}  // namespace
}  // namespace quob::estimation
