// The selection of the entering observation chooses what the full stable order chooses:
// random rows, tied and zero ratios, zero weights, and sums that end right on the median.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "estimation/nonparametric/entering_observation.h"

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
  RatioWorkspace a, b;
  for (const std::int64_t n : {1, 2, 47, 48, 49, 100, 1001, 20000})
    for (int kind = 0; kind < 4; ++kind)
      for (const double tau : {0.5, 0.1, 0.75, 0.9})
        for (int rep = 0; rep < 5; ++rep) {
          SCOPED_TRACE(testing::Message() << "n " << n << " kind " << kind << " tau " << tau << " rep " << rep);
          const Row row = RandomRow(gen, n, kind);
          EXPECT_EQ(EnteringObservation(row.v.data(), row.residual.data(), n, tau, a),
                    EnteringObservationBySort(row.v.data(), row.residual.data(), n, tau, b));
        }
}

TEST(EnteringObservation, EdgeRowsChooseAsTheFullOrder) {
  const std::int64_t n = 200;
  RatioWorkspace a, b;
  struct Case {
    const char* name;
    double v, r;
  };
  // Every weight zero (no observation reaches the median: the largest ratio enters), all
  // ratios equal (ties decided by position), and an infinite ratio.
  const Case cases[] = {{"zero weights", 0.0, 1.0}, {"equal ratios", 2.0, 4.0}, {"equal ratios, negative", -2.0, 4.0}};
  for (const Case& c : cases)
    for (const double tau : {0.5, 0.3}) {
      SCOPED_TRACE(testing::Message() << c.name << " tau " << tau);
      std::vector<double> v(n, c.v), r(n, c.r);
      EXPECT_EQ(EnteringObservation(v.data(), r.data(), n, tau, a), EnteringObservationBySort(v.data(), r.data(), n, tau, b));
    }
  std::vector<double> v(n, 1e-300), r(n, 1.0);
  for (std::int64_t j = 0; j < n; ++j) r[static_cast<std::size_t>(j)] = static_cast<double>(j % 17) * 1e300;
  EXPECT_EQ(EnteringObservation(v.data(), r.data(), n, 0.5, a), EnteringObservationBySort(v.data(), r.data(), n, 0.5, b));
  // A missing ratio leaves the choice to the full order.
  r[7] = std::nan("");
  EXPECT_EQ(EnteringObservation(v.data(), r.data(), n, 0.5, a), EnteringObservationBySort(v.data(), r.data(), n, 0.5, b));
}

}  // namespace
}  // namespace quob::estimation
