// The selection of the entering observation chooses what the full stable order chooses:
// random rows, tied and zero ratios, zero weights, and sums that end right on the median;
// so does the bracketed selection of long rows, on one thread and on teams, where its
// sample misleads it too.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "estimation/nonparametric/entering_observation.h"
#include "numerics/kernel_team.h"

namespace quob::estimation {
namespace {

struct Row {
  std::vector<double> v, residual;
};

Row RandomRow(std::mt19937_64& gen, std::int64_t n, int kind) {
  std::normal_distribution<double> normal;
  std::uniform_int_distribution<int> small(-3, 3);
  Row row{std::vector<double>(static_cast<std::size_t>(n)), std::vector<double>(static_cast<std::size_t>(n))};
  for (std::int64_t j = 0; j < n; ++j) {
    double& v = row.v[static_cast<std::size_t>(j)];
    double& r = row.residual[static_cast<std::size_t>(j)];
    switch (kind) {
      case 0:  // distinct ratios
        v = normal(gen);
        r = normal(gen);
        break;
      case 1:  // few distinct ratios and weights: ties everywhere, sums landing on the median
        v = small(gen);
        r = small(gen);
        break;
      case 2:  // ratios of both signs of zero, and zero weights
        v = j % 3 == 0 ? 0.0 : (j % 2 == 0 ? 1.0 : -1.0);
        r = j % 5 == 0 ? -0.0 : (j % 7 == 0 ? 0.0 : normal(gen));
        break;
      case 4:  // every 19th ratio far below the others, every 19th far above: a sample
      case 5:  // taken at even steps can see only those
        v = 1.0 + std::fabs(normal(gen));
        r = v * ((j % 19 == 0) == (kind == 4) ? normal(gen) - 100.0 : normal(gen));
        break;
      default:  // equal weights: the half-sum falls between two observations or on one
        v = 1.0;
        r = static_cast<double>(small(gen));
        break;
    }
  }
  return row;
}

TEST(EnteringObservation, SelectionChoosesAsTheFullOrder) {
  std::mt19937_64 gen(20261227);
  numerics::KernelTeam three(3), eight(8);
  RatioWorkspace a, b, c;
  for (const std::int64_t n : {1, 2, 47, 48, 49, 100, 1001, 16383, 16384, 20000, 50001})
    for (int kind = 0; kind < 6; ++kind)
      for (const double tau : {0.5, 0.1, 0.75, 0.9})
        for (int rep = 0; rep < (n > 20000 ? 2 : 5); ++rep) {
          SCOPED_TRACE(testing::Message() << "n " << n << " kind " << kind << " tau " << tau << " rep " << rep);
          const Row row = RandomRow(gen, n, kind);
          const double* v = row.v.data();
          const double* r = row.residual.data();
          const std::int64_t expected = EnteringObservationBySort(v, r, n, tau, b);
          EXPECT_EQ(EnteringObservation(v, r, n, tau, a), expected);
          EXPECT_EQ(EnteringObservation(v, r, n, tau, c, nullptr), expected);
          EXPECT_EQ(EnteringObservation(v, r, n, tau, c, &three), expected);
          EXPECT_EQ(EnteringObservation(v, r, n, tau, c, &eight), expected);
        }
}

TEST(EnteringObservation, EdgeRowsChooseAsTheFullOrder) {
  numerics::KernelTeam team(4);
  RatioWorkspace a, b;
  const auto expect_full_order = [&](const std::vector<double>& v, const std::vector<double>& r, double tau) {
    const auto n = static_cast<std::int64_t>(v.size());
    const std::int64_t expected = EnteringObservationBySort(v.data(), r.data(), n, tau, b);
    EXPECT_EQ(EnteringObservation(v.data(), r.data(), n, tau, a), expected);
    EXPECT_EQ(EnteringObservation(v.data(), r.data(), n, tau, a, nullptr), expected);
    EXPECT_EQ(EnteringObservation(v.data(), r.data(), n, tau, a, &team), expected);
  };
  struct Case {
    const char* name;
    double v, r;
  };
  // Every weight zero (no observation reaches the median: the largest ratio enters), all
  // ratios equal (ties decided by position), and an infinite ratio.
  const Case cases[] = {{"zero weights", 0.0, 1.0}, {"equal ratios", 2.0, 4.0}, {"equal ratios, negative", -2.0, 4.0}};
  for (const std::int64_t n : {200, 40000}) {
    SCOPED_TRACE(testing::Message() << "n " << n);
    for (const Case& c : cases)
      for (const double tau : {0.5, 0.3}) {
        SCOPED_TRACE(testing::Message() << c.name << " tau " << tau);
        expect_full_order(std::vector<double>(n, c.v), std::vector<double>(n, c.r), tau);
      }
    std::vector<double> v(n, 1e-300), r(n, 1.0);
    for (std::int64_t j = 0; j < n; ++j) r[static_cast<std::size_t>(j)] = static_cast<double>(j % 17) * 1e300;
    expect_full_order(v, r, 0.5);
    // A missing ratio, first or among the others, leaves the choice to the full order.
    for (const std::size_t at : {std::size_t{7}, std::size_t{0}}) {
      std::vector<double> missing = r;
      missing[at] = std::nan("");
      expect_full_order(v, missing, 0.5);
    }
  }
}

}  // namespace
}  // namespace quob::estimation
